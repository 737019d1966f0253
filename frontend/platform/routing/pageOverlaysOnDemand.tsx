// The toast area and the truncation tooltip, mounted once at the application root, load just after
// the page starts: neither draws anything on a first paint. Each starts its load at its first
// render; a toast told before its code is in waits in the page-wide list and shows when it comes.
import { onDemandModule } from './onDemandModule';

const toaster = onDemandModule(() => import('../ui/overlays/Toaster'));
const truncationTooltip = onDemandModule(() => import('../ui/overlays/GlobalTruncationTooltip'));

// A failed load leaves the page as it is: neither part is worth a notice in the page's place.
const nothing = () => null;

export const Toaster = toaster.view((module) => module.Toaster, nothing, nothing);
export const GlobalTruncationTooltip = truncationTooltip.view((module) => module.GlobalTruncationTooltip, nothing, nothing);
