// The actions of schedules at one place that offers them (a menu, a session row): at most one runs
// at a time. "Run now" runs at once; every other action opens its dialog, which the caller places.
// The entries, the dialogs and the requests load on demand, so a row that only shows a schedule
// carries nothing of them.
import { useCallback, useRef, useState, type ReactNode } from 'react';
import { onDemandModule } from '../../platform/routing';
import type { ScheduleAction, ScheduleActionTarget } from './scheduleActions';
import type { ScheduleRequestAction } from './scheduleActionWork';

const actionViews = onDemandModule(() => import('./ScheduleActionViews'));
const ScheduleActionItems = actionViews.view((views) => views.ScheduleActionItems);
const ScheduleSidebarItems = actionViews.view((views) => views.ScheduleSidebarItems);
const ScheduleActionDialog = actionViews.view((views) => views.ScheduleActionDialog);
const ScheduleEditDialog = actionViews.view((views) => views.ScheduleEditDialog);

export interface ScheduledActions {
  /** Ignored while an action runs. */
  onAction: (target: ScheduleActionTarget, action: ScheduleAction) => void;
  busy: boolean;
  /** The menu entries of one schedule. */
  items: (target: ScheduleActionTarget) => ReactNode;
  /** A separator and one submenu per schedule of a session; nothing for none. */
  sidebarItems: (schedules: readonly ScheduleActionTarget[]) => ReactNode;
  /** The open dialog, for the caller to place; null when none is open. */
  dialog: ReactNode;
}

interface OpenDialog {
  target: ScheduleActionTarget;
  action: Exclude<ScheduleAction, 'run'>;
}

export function useScheduledActions(): ScheduledActions {
  const [opened, setOpened] = useState<OpenDialog | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // The guard reads a ref, so two requests in one event cannot both start.
  const running = useRef(false);

  const perform = useCallback(async (target: ScheduleActionTarget, action: ScheduleRequestAction, title?: string) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    setError(null);
    try {
      const { performScheduleAction } = await actionViews.load();
      const outcome = await performScheduleAction(target, action, title);
      if (outcome.ok) setOpened(null);
      else setError(outcome.error);
    } catch {
      // The actions' code did not load: the views that need it show the notice with a reload.
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, []);

  const onAction = useCallback(
    (target: ScheduleActionTarget, action: ScheduleAction) => {
      if (running.current) return;
      if (action === 'run') {
        void perform(target, 'run');
        return;
      }
      setError(null);
      setOpened({ target, action });
    },
    [perform],
  );

  const close = useCallback(() => {
    if (!running.current) setOpened(null);
  }, []);

  let dialog: ReactNode = null;
  if (opened?.action === 'edit') {
    dialog = <ScheduleEditDialog target={opened.target} onClose={close} />;
  } else if (opened !== null) {
    const { target, action } = opened;
    dialog = (
      <ScheduleActionDialog
        key={`${action}:${target.id}`}
        target={target}
        action={action}
        busy={busy}
        error={error}
        onConfirm={(title?: string) => void perform(target, action, title)}
        onClose={close}
      />
    );
  }

  return {
    onAction,
    busy,
    items: (target) => <ScheduleActionItems target={target} busy={busy} onAction={onAction} />,
    sidebarItems: (schedules) => (schedules.length === 0 ? null : <ScheduleSidebarItems schedules={schedules} busy={busy} onAction={onAction} />),
    dialog,
  };
}
