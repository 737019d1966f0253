// The composer's parts that no first paint needs (the attachment tray, the model and effort menu,
// the context ring, which shows nothing before its first measurement) load on demand, so the start
// route does not carry them; the composer preloads them once the page is idle, so the first
// attached file shows at once.
import { onDemandModule } from '../../platform/routing';
import { ContextBudgetSpace } from './ContextBudgetSpace';

export const composerParts = onDemandModule(() => import('./composerParts'));

export const ComposerAttachmentTrayOnDemand = composerParts.view((parts) => parts.ComposerAttachmentTray);
export const ModelEffortMenuOnDemand = composerParts.view((parts) => parts.ModelEffortMenu);
export const ContextBudgetIndicatorOnDemand = composerParts.view((parts) => parts.ContextBudgetIndicator, () => <ContextBudgetSpace />);

