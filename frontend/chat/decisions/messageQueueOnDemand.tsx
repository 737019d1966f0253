// The message queue loads on demand, so the start of the page does not carry it; an open chat
// preloads it once the page is idle. Until the code is in, its place shows nothing.
import { onDemandModule } from '../../platform/routing';

export const messageQueueViews = onDemandModule(() => import('./ChatMessageQueue'));

export const ChatMessageQueueOnDemand = messageQueueViews.view((views) => views.ChatMessageQueue);
