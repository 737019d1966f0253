// The run notifier draws nothing on the first paint (only a later offer to turn alerts on), so its
// polling engine loads after the page starts; it starts as soon as its code is in.
import { onDemandModule } from '../../platform/routing';

export const AgentNotifier = onDemandModule(() => import('./AgentNotifier')).view((module) => module.AgentNotifier);
