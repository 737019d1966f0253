// The connection that the agent asks the user to create inside one of its messages: the request of
// the message's last successful "request_connection" call whose answer is a connection request, the
// organization's connection that already answers it, and when the card sends its follow-up.
import type { DisplayPart } from '../../chat/contracts';
import { fieldsOf, isFilledText, isText } from '../../platform/records';
import { connectionAlias, readConnectorDefinition, type Connection, type ConnectorDefinition } from './connectionRecords';
import { REQUEST_CONNECTION_TOOL } from './connectionRequestTool';

const CONNECTION_REQUEST_TYPE = 'connection-request';

export interface ConnectionRequest {
  connector: ConnectorDefinition;
  reason: string;
  /** The proposed name as the agent wrote it, which the form starts with. */
  proposedName: string;
  /** The proposed name normalised to the alias automations use. */
  name: string;
  /** The proposed method, when the request names one. */
  authenticationId: string | undefined;
  /** The methods a connection may use to answer the request. */
  authenticationIds: string[];
  /** The proposed values by field name, as text. */
  values: Record<string, string>;
}

function readValues(value: unknown): Record<string, string> {
  const values: Record<string, string> = {};
  for (const [name, entry] of Object.entries(fieldsOf(value))) {
    if (isText(entry)) values[name] = entry;
    else if (typeof entry === 'number' || typeof entry === 'boolean') values[name] = String(entry);
  }
  return values;
}

/**
 * The request as the tool answers it. The methods are the request's list, else its one proposed
 * method, else every method of the connector.
 */
export function readConnectionRequest(value: unknown): ConnectionRequest | null {
  const fields = fieldsOf(value);
  const proposedName = isText(fields.name) ? fields.name : '';
  const connector = readConnectorDefinition(fields.connector);
  if (!connector) return null;
  const listed = Array.isArray(fields.authenticationIds) ? fields.authenticationIds.filter(isFilledText) : [];
  const proposed = isFilledText(fields.authenticationId) ? fields.authenticationId : listed[0];
  const authenticationIds =
    listed.length > 0 ? listed : proposed !== undefined ? [proposed] : connector.authentication.map((method) => method.id);
  return {
    connector,
    reason: isText(fields.reason) ? fields.reason : '',
    proposedName,
    name: connectionAlias(proposedName),
    authenticationId: proposed,
    authenticationIds,
    values: readValues(fields.values),
  };
}

/** The answer of one tool call when it is a connection request: the response itself or its structured content. */
function requestOfResponse(response: unknown): unknown {
  for (const candidate of [response, fieldsOf(response).structuredContent]) {
    const fields = fieldsOf(candidate);
    if (fields.type === CONNECTION_REQUEST_TYPE) return fields.request;
  }
  return undefined;
}

/** The request of the message's last successful "request_connection" call that answered one. */
export function connectionRequestOf(parts: readonly DisplayPart[]): ConnectionRequest | null {
  for (let index = parts.length - 1; index >= 0; index -= 1) {
    const part = parts[index];
    if (part?.type !== 'tool-call' || part.toolName !== REQUEST_CONNECTION_TOOL || part.isError || !part.result) continue;
    const request = requestOfResponse(part.result.response);
    if (request !== undefined) return readConnectionRequest(request);
  }
  return null;
}

/** The organization's working connection that answers the request: same name, same connector, one of its methods. */
export function connectedConnection(request: ConnectionRequest, connections: readonly Connection[]): Connection | null {
  if (request.name === '') return null;
  return (
    connections.find(
      (connection) =>
        connection.name === request.name &&
        connection.status === 'ok' &&
        connection.connector === request.connector.id &&
        request.authenticationIds.includes(connection.authenticationId),
    ) ?? null
  );
}

/** The fields the agent proposed, which the form marks: the name and every proposed value. */
export function suggestedFields(request: ConnectionRequest): string[] {
  return ['name', ...Object.keys(request.values)];
}

export interface ConnectionRequestFlow {
  /** The connection the form made, shown as connected. */
  connected: Connection | null;
  followUpSent: boolean;
}

export const CONNECTION_REQUEST_START: ConnectionRequestFlow = { connected: null, followUpSent: false };

/**
 * The form reported a connection: the card shows it, and the follow-up goes out when it has not
 * gone yet and no run is going on (a running thread would take it as a second turn).
 */
export function formConnected(
  flow: ConnectionRequestFlow,
  connection: Connection,
  threadRunning: boolean,
): { flow: ConnectionRequestFlow; sendFollowUp: boolean } {
  const sendFollowUp = !flow.followUpSent && !threadRunning;
  return { flow: { connected: connection, followUpSent: flow.followUpSent || sendFollowUp }, sendFollowUp };
}
