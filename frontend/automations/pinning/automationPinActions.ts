// What a pinned automation's menu and details dialog run, with their toasts: unpinning it, pinning
// or unpinning it from a project's tree, and saving its details. Loaded when one first runs.
import { fixedTexts } from '../../platform/i18n';
import { toast } from '../../platform/ui';
import type { AutomationDetails, PinnedAutomation, PinnedAutomations } from './pinnedAutomations';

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
