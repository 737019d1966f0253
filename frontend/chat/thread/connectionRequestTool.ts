// Whether a message may hold a connection request: the start of the page carries only this check,
// and the card that reads the request loads on demand.
import type { DisplayPart } from '../messages/displayMessage';

export const REQUEST_CONNECTION_TOOL = 'request_connection';

/** The message has a finished, successful "request_connection" call. */
export function asksForConnection(parts: readonly DisplayPart[]): boolean {
  return parts.some((part) => part.type === 'tool-call' && part.toolName === REQUEST_CONNECTION_TOOL && !part.isError && part.result !== undefined);
}
