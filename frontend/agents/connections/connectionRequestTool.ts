/** The agent's tool that asks the member for a connection; its card and its reader share the name. */
export const REQUEST_CONNECTION_TOOL = 'request_connection';
