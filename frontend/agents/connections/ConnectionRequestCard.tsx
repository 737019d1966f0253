// The card of a connection the agent asked for, inside its message: the organization's connection
// that already answers the request, shown as connected, or the connector, the agent's reason and the
// compact connection form filled with what the agent proposed. When the form connects, the card
// shows the new connection and asks the agent once to go on, unless a run is going on.
import { CheckCircle2, ShieldCheck } from 'lucide-react';
import { useMemo, useRef, useState } from 'react';
import { Link } from 'react-router';
import type { ThreadCardProps } from '../../chat/contracts';
import { NO_ARGUMENTS, useResource } from '../../platform/cache';
import { useTexts } from '../../platform/i18n';
import { TEXT_LINK_CLASSES } from '../../platform/ui';
import { ConnectionFormOnDemand } from './connectionFormOnDemand';
import type { Connection } from './connectionRecords';
import {
  CONNECTION_REQUEST_START,
  connectedConnection,
  connectionRequestOf,
  formConnected,
  suggestedFields,
  type ConnectionRequest,
} from './connectionRequest';
import { organizationConnections } from './connectionsApi';

export interface ConnectionRequestCardViewProps {
  request: ConnectionRequest;
  /** The organization's connections; null while they load. */
  connections: readonly Connection[] | null;
  /** Read when the form connects. */
  isThreadRunning: () => boolean;
  onFollowUp: (text: string) => void;
}

function ConnectedLine({ connection }: { connection: Connection }) {
  const { t } = useTexts('panels');
  return (
    <div className="flex flex-wrap items-center gap-x-2 gap-y-1" data-testid="connection-request-connected">
      <CheckCircle2 aria-hidden="true" className="size-4 shrink-0 text-success" />
      <span className="font-medium">{connection.name}</span>
      <span className="text-muted-foreground">{t('connectionRequest.connected')}</span>
      <Link to={`/connections/mine?id=${encodeURIComponent(connection.id)}`} className={`ml-auto ${TEXT_LINK_CLASSES}`}>
        {t('connectionRequest.see')}
      </Link>
    </div>
  );
}

export function ConnectionRequestCardView({ request, connections, isThreadRunning, onFollowUp }: ConnectionRequestCardViewProps) {
  const { t } = useTexts('panels');
  // The ref holds the flow between renders, so that two reports in one tick send one follow-up.
  const flowRef = useRef(CONNECTION_REQUEST_START);
  const [flow, setFlow] = useState(CONNECTION_REQUEST_START);
  const connected = flow.connected ?? (connections ? connectedConnection(request, connections) : null);
  if (connected === null && connections === null) return null;

  const onConnected = (connection: Connection) => {
    const next = formConnected(flowRef.current, connection, isThreadRunning());
    flowRef.current = next.flow;
    setFlow(next.flow);
    if (next.sendFollowUp) onFollowUp(t('connectionRequest.followUp', { name: connection.name }));
  };

  return (
    <section
      aria-label={t('connectionRequest.label')}
      data-testid="connection-request-card"
      className="flex flex-col gap-3 rounded-xl border border-border bg-card p-4 text-sm text-card-foreground"
    >
      {connected ? (
        <ConnectedLine connection={connected} />
      ) : (
        <>
          <div className="flex flex-col gap-1">
            <span className="font-medium">{request.connector.name}</span>
            {request.reason !== '' ? <p className="whitespace-pre-wrap text-muted-foreground">{request.reason}</p> : null}
          </div>
          <p className="flex items-center gap-1.5 text-xs text-muted-foreground">
            <ShieldCheck aria-hidden="true" className="size-3.5" />
            {t('connectionRequest.secure')}
          </p>
          <ConnectionFormOnDemand
            connector={request.connector}
            isCompact
            initialName={request.proposedName}
            initialAuthenticationId={request.authenticationId}
            initialValues={request.values}
            suggested={suggestedFields(request)}
            testIdPrefix="connection-request-form"
            onConnected={onConnected}
          />
        </>
      )}
    </section>
  );
}

/** The thread card of a message's connection request, with the organization's connections. */
export function ConnectionRequestCard({ calls, thread }: ThreadCardProps) {
  const request = useMemo(() => connectionRequestOf(calls), [calls]);
  const { state } = useResource(organizationConnections, request ? NO_ARGUMENTS : null);
  if (!request) return null;
  // A list that cannot be read counts as empty: the form still lets the user connect.
  const connections = state.status === 'ready' ? state.data : state.status === 'error' ? [] : null;
  return (
    <ConnectionRequestCardView
      request={request}
      connections={connections}
      isThreadRunning={thread.isRunning}
      onFollowUp={thread.send}
    />
  );
}
