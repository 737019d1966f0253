// The pinned automations in the sidebar's Pinned list: the row of each (its project's surface, its
// menu to unpin it or edit its details), the pin and unpin the project tree's menu asks for, and the
// details dialog the rows open. The store's hook comes with the page; the menu's items and the
// dialog load on demand.
import { Workflow } from 'lucide-react';
import { useMemo } from 'react';
import { onDemandModule } from '../../platform/routing';
import { isUuid } from '../../workspace/contracts';
import { RowMenu, type PinDialogTarget, type PinnedItems, type PinnedRowActionsProps, type PinProject, type PinSource } from '../../workspace';
import type { AutomationSummary } from '../automationsClient';
import { AutomationDetailsDialogOnDemand, updateAutomationDetails } from './automationDetailsOnDemand';
import { usePinnedAutomations, type PinnedAutomation, type PinnedAutomations, type ShownPinnedAutomation } from './pinnedAutomations';

const AUTOMATION_KIND = 'automation';

const automationMenu = onDemandModule(() => import('./AutomationMenuContent'));
export const AutomationMenuContent = automationMenu.view((module) => module.AutomationMenuContent);
const pinActions = onDemandModule(() => import('./automationPinActions'));

/** The automation's surface in its project: its own path when its id is a UUID, as the automation's page reads it. */
function automationSurfaceHref(automation: PinnedAutomation): string {
  const surface = `${AUTOMATION_KIND}:${automation.id}`;
  const path = isUuid(automation.id) ? `/automations/${encodeURIComponent(automation.id)}` : '';
  return `/projects/${encodeURIComponent(automation.projectId)}${path}?${new URLSearchParams({ surface }).toString()}`;
}

interface PinnedAutomationItems extends PinnedItems<ShownPinnedAutomation> {
  readonly unpin: PinnedAutomations['unpin'];
}

function usePinnedAutomationItems(projects: readonly PinProject[] | null): PinnedAutomationItems {
  const automations = usePinnedAutomations(projects);
  return useMemo(
    () => ({
      items: automations.pinneds ?? [],
      known: automations.pinneds !== null,
      pinning: automations.pinning,
      unpin: automations.unpin,
      setPinned: (item, projectId, pinned) =>
        void pinActions.load().then((actions) => actions.toggleAutomationPin(automations, { ...(item as AutomationSummary), projectId }, pinned)),
    }),
    [automations],
  );
}

function PinnedAutomationActions({ item, pinned, openDialog }: PinnedRowActionsProps<ShownPinnedAutomation, PinnedAutomationItems>) {
  return (
    <RowMenu name={item.name} testId={`pinned-automation-options-${item.id}`}>
      <AutomationMenuContent
        automationId={item.id}
        pinning={pinned.pinning.has(item.id)}
        onTogglePin={() => void pinActions.load().then((actions) => actions.unpinAutomation(pinned, item))}
        onEditDetails={() => openDialog(item, item.projectId)}
      />
    </RowMenu>
  );
}

function AutomationDetailsPinDialog({ target, onClose }: { target: PinDialogTarget; onClose: () => void }) {
  const { id, name, description } = target.item as AutomationSummary;
  const automation = { id, projectId: target.projectId, name, description };
  return (
    <AutomationDetailsDialogOnDemand
      automation={automation}
      onClose={onClose}
      onSave={async (savedId, details) => (await pinActions.load()).saveShownAutomationDetails(automation, savedId, details, updateAutomationDetails)}
      testIdPrefix="sidebar-automation-edit"
    />
  );
}

export const automationPinSource: PinSource<ShownPinnedAutomation, PinnedAutomationItems> = {
  kind: AUTOMATION_KIND,
  order: 30,
  usePinned: usePinnedAutomationItems,
  row: (automation) => ({
    id: automation.id,
    name: automation.name,
    href: automationSurfaceHref(automation),
    title: `${automation.name} · ${automation.projectName}`,
    surface: `${AUTOMATION_KIND}:${automation.id}`,
  }),
  icon: Workflow,
  Actions: PinnedAutomationActions,
  Dialog: AutomationDetailsPinDialog,
};
