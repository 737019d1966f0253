// The update control, loaded after the page starts. It draws nothing while no update is under way,
// which is all a first paint can show: its first check waits for its code and takes no longer.
import { onDemandModule } from '../routing/onDemandModule';

const updateButton = onDemandModule(() => import('./DesktopUpdateButton'));

export const DesktopUpdateButtonOnDemand = updateButton.view((module) => module.DesktopUpdateButton);
