// The automation details dialog, and the request that saves its details, load when first needed.
import { onDemandModule } from '../../platform/routing';
import type { AutomationDetails } from './pinnedAutomations';

const automationDetailsDialog = onDemandModule(() => import('./AutomationDetailsDialog'));
export const AutomationDetailsDialogOnDemand = automationDetailsDialog.view((module) => module.AutomationDetailsDialog);

/** PATCH projects/{projectId}/automations/{automationId}, once its code is in. */
export async function updateAutomationDetails(projectId: string, automationId: string, details: AutomationDetails) {
  const module = await automationDetailsDialog.load();
  return module.updateAutomationDetails(projectId, automationId, details);
}
