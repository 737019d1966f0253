// Runs one accepted action of a schedule: the request, then the window events by which the views
// that show schedules (and the session lists, which show each session's schedules) reload, and the
// toast. A failure gives its text back; a run, which has no dialog to show it, toasts it as well.
import { CHAT_PINS_CHANGED_EVENT, CHATS_CHANGED_EVENT, SCHEDULED_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { fixedTexts } from '../../platform/i18n';
import { toast } from '../../platform/ui';
import type { ScheduleAction, ScheduleActionTarget } from './scheduleActions';
import { deleteSchedule, pauseSchedule, renameSchedule, resumeSchedule, runScheduleNow, scheduleErrorMessage } from './schedulesClient';

/** The actions that run a request; "edit" has a dialog of its own that saves itself. */
export type ScheduleRequestAction = Exclude<ScheduleAction, 'edit'>;

export type ScheduleActionOutcome = { ok: true } | { ok: false; error: string };

function request(target: ScheduleActionTarget, action: ScheduleRequestAction, title: string | undefined): Promise<void> {
  switch (action) {
    case 'rename':
      return renameSchedule(target.id, title ?? target.title);
    case 'delete':
      return deleteSchedule(target.id);
    case 'pause':
      return pauseSchedule(target.id);
    case 'resume':
      return resumeSchedule(target.id);
    case 'run':
      return runScheduleNow(target.id);
  }
}

export async function performScheduleAction(target: ScheduleActionTarget, action: ScheduleRequestAction, title?: string): Promise<ScheduleActionOutcome> {
  const t = fixedTexts('panels');
  try {
    await request(target, action, title);
  } catch (error) {
    const text = scheduleErrorMessage(error, 'save');
    if (action === 'run') toast.error(t('schedules.failed'), text);
    return { ok: false, error: text };
  }
  dispatchWindowEvent(SCHEDULED_CHANGED_EVENT, { id: target.id, deleted: action === 'delete' });
  dispatchWindowEvent(CHATS_CHANGED_EVENT);
  dispatchWindowEvent(CHAT_PINS_CHANGED_EVENT);
  toast.success(action === 'run' ? t('schedules.runRequested') : action === 'delete' ? t('schedules.deleted') : t('schedules.updated'));
  return { ok: true };
}
