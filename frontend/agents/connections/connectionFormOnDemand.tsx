// The connection form loads on demand: only a chat turn that asks for a connection shows it.
import { onDemandModule } from '../../platform/routing';

export const connectionFormModule = onDemandModule(() => import('./ConnectionForm'));
export const ConnectionFormOnDemand = connectionFormModule.view((module) => module.ConnectionForm);
