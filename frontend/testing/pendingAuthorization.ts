// A pending approval request of a chat, as the tests of the approvals start from.
import type { AgentAuthorization } from '../chat/decisions/agentAuthorization';

export const PENDING_AUTHORIZATION: AgentAuthorization = {
  id: 'auth-1',
  status: 'pending',
  actionName: 'load_files',
  summary: 'Load the files?',
  risk: 'low',
  reversible: true,
  consequence: '',
  createdAt: '2026-03-01T11:00:00Z',
  expiresAt: '2099-01-01T00:00:00Z',
};
