// The automation details dialog loads when it first opens.
import { onDemandModule } from '../../platform';

const automationDetailsDialog = onDemandModule(() => import('./AutomationDetailsDialog'));
export const AutomationDetailsDialogOnDemand = automationDetailsDialog.view((module) => module.AutomationDetailsDialog);
