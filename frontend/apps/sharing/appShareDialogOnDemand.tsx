// The sharing panel loads on demand: it shows only when someone opens a share dialog.
import { onDemandModule } from '../../platform/routing';

export const appShareDialogModule = onDemandModule(() => import('./AppShareDialog'));
export const AppShareDialogOnDemand = appShareDialogModule.view((module) => module.AppShareDialog);
