// The failure of a read of the active chat's agent context (plan, task, authorization, autonomy).
// The run controller retries a settlement that failed with a server error (500 or more) or 429.

export const AGENT_CONTEXT_ENDPOINTS = ['agent-plan', 'agent-task', 'agent-authorization', 'autonomy'] as const;
export type AgentContextEndpoint = (typeof AGENT_CONTEXT_ENDPOINTS)[number];

export class AgentContextReadError extends Error {
  override readonly name = 'AgentContextReadError';
  readonly endpoint: AgentContextEndpoint;
  readonly status: number;

  constructor(endpoint: AgentContextEndpoint, status: number) {
    super(`Could not refresh agent context (${endpoint}, HTTP ${String(status)})`);
    this.endpoint = endpoint;
    this.status = status;
  }
}
