// The connection request card loads on demand: only a message in which the agent asks for a
// connection shows it.
import { onDemandModule } from '../../platform';

export const connectionRequestModule = onDemandModule(() => import('./ConnectionRequestCard'));
export const ConnectionRequestCardOnDemand = connectionRequestModule.view((module) => module.ConnectionRequestCard);
