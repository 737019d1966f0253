// The pinned automations in the sidebar's Pinned list: the row of each (its project's surface, its
// menu to unpin it or edit its details), the pin and unpin the project tree's menu asks for, and the
// details dialog the rows open. The store's hook comes with the page; the menu's items and the
// dialog load on demand.
import { Workflow } from 'lucide-react';
import { useMemo } from 'react';
import { fixedTexts, onDemandModule, toast } from '../../platform';
import { isUuid } from '../../workspace/contracts';
import { RowMenu, type PinDialogTarget, type PinnedItems, type PinnedRowActionsProps, type PinProject, type PinSource } from '../../workspace';
import type { AutomationSummary } from '../automationsClient';
import { AutomationDetailsDialogOnDemand, updateAutomationDetails } from './automationDetailsOnDemand';
import { usePinnedAutomations, type AutomationDetails, type PinnedAutomation, type PinnedAutomations, type ShownPinnedAutomation } from './pinnedAutomations';

const AUTOMATION_KIND = 'automation';

const automationMenu = onDemandModule(() => import('./AutomationMenuContent'));
export const AutomationMenuContent = automationMenu.view((module) => module.AutomationMenuContent);

/** The error's own message, else the fallback. */
function messageOr(failure: unknown, fallback: string): string {
  return failure instanceof Error && failure.message.trim() !== '' ? failure.message : fallback;
}

type PinChange = Pick<PinnedAutomations, 'setPinned' | 'unpin'>;

/** Unpins an automation from its row's menu, with a toast either way. */
export function unpinAutomation(pins: Pick<PinChange, 'unpin'>, automation: PinnedAutomation): void {
  const t = fixedTexts('sidebar');
  pins.unpin(automation).then(
    () => toast.success(t('automationToasts.unpinned')),
    (failure: unknown) => toast.error(t('automationToasts.notUnpinned'), messageOr(failure, t('automationToasts.tryAgain'))),
  );
}

/** Pins or unpins an automation from a project's tree, with a toast either way. */
export function toggleAutomationPin(pins: Pick<PinChange, 'setPinned'>, automation: PinnedAutomation, pinned: boolean): void {
  const t = fixedTexts('sidebar');
  pins.setPinned(automation, pinned).then(
    () => toast.success(t(pinned ? 'automationToasts.pinned' : 'automationToasts.unpinned')),
    (failure: unknown) => toast.error(t(pinned ? 'automationToasts.notPinned' : 'automationToasts.notUnpinned'), messageOr(failure, t('automationToasts.tryAgain'))),
  );
}

interface ShownAutomation {
  id: string;
  projectId: string;
}

/** Saves the details of the automation the dialog shows, refusing one no longer shown (or another shown now). */
export async function saveShownAutomationDetails(
  shown: ShownAutomation | null,
  id: string,
  details: AutomationDetails,
  update: (projectId: string, automationId: string, details: AutomationDetails) => Promise<unknown>,
): Promise<void> {
  const t = fixedTexts('sidebar');
  if (shown?.id !== id) throw new Error(t('automationToasts.unavailable'));
  await update(shown.projectId, id, details);
  toast.success(t('automationToasts.detailsUpdated'));
}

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
      setPinned: (item, projectId, pinned) => toggleAutomationPin(automations, { ...(item as AutomationSummary), projectId }, pinned),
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
        onTogglePin={() => unpinAutomation(pinned, item)}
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
      onSave={(savedId, details) => saveShownAutomationDetails(automation, savedId, details, updateAutomationDetails)}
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
