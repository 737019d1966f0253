// The card of a connection the agent asks for, below the reply of the message that asks.
import type { ThreadCardDefinition } from '../../chat/contracts';
import { REQUEST_CONNECTION_TOOL } from './connectionRequestTool';

export const connectionRequestThreadCard: ThreadCardDefinition = {
  toolName: REQUEST_CONNECTION_TOOL,
  place: 'below-reply',
  load: () => import('./ConnectionRequestCard').then((module) => module.ConnectionRequestCard),
};
