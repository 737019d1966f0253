// The form that creates and tests a connection, standing in until it is built: it takes the props
// the chat's connection request card gives it and shows the connector's name.
import type { Connection, ConnectorDefinition } from './connectionRecords';

export interface ConnectionFormProps {
  connector: ConnectorDefinition;
  isCompact?: boolean;
  initialName?: string;
  initialAuthenticationId?: string;
  initialValues?: Readonly<Record<string, string>>;
  /** Names of the fields (and "name") that the agent proposed. */
  suggested?: readonly string[];
  testIdPrefix?: string;
  /** Receives the saved connection. */
  onConnected: (connection: Connection) => void;
}

export function ConnectionForm({ connector, testIdPrefix = 'connection-form' }: ConnectionFormProps) {
  return (
    <div data-testid={testIdPrefix} data-slot="connection-form" className="rounded-lg border border-dashed border-border px-3 py-2 text-sm font-medium">
      {connector.name}
    </div>
  );
}
