// The composer's parts that no first paint needs (the attachment tray) load on demand, so the
// start route does not carry them; the composer preloads them once the page is idle, so the
// first attached file shows at once.
import { onDemandModule } from '../../platform';

export const composerParts = onDemandModule(() => import('./composerParts'));

export const ComposerAttachmentTrayOnDemand = composerParts.view((parts) => parts.ComposerAttachmentTray);
