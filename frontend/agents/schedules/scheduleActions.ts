// What the actions of one schedule act on, which of them its state allows, and the schedule
// entries of a session record read as targets. Nothing here runs when it is imported.
import { fieldsOf, isText } from '../../platform/records';

export type ScheduleAction = 'rename' | 'edit' | 'pause' | 'resume' | 'run' | 'delete';

/** A schedule as its actions see it: a list item, a session's entry or a loaded schedule. */
export interface ScheduleActionTarget {
  id: string;
  /** May be empty: shown as "Untitled Scheduled". */
  title: string;
  status: string;
}

/** The key, in the `schedules` texts, of why a state refuses an action; null when it allows it. */
export type ScheduleDisabledReason = 'runInactive' | 'pauseInactive' | 'resumeUnavailable' | 'editCancelled';

export function scheduleActionDisabledReason(action: ScheduleAction, status: string): ScheduleDisabledReason | null {
  switch (action) {
    case 'run':
      return status === 'active' ? null : 'runInactive';
    case 'pause':
      return status === 'active' || status === 'provisioning' ? null : 'pauseInactive';
    case 'resume':
      return status === 'paused' || status === 'attention' ? null : 'resumeUnavailable';
    case 'edit':
      return status === 'cancelled' ? 'editCancelled' : null;
    case 'rename':
    case 'delete':
      return null;
  }
}

/** The menu offers "Resume" in place of "Pause" for a schedule waiting to be resumed. */
export function offersResume(status: string): boolean {
  return status === 'paused' || status === 'attention';
}

/** The schedule entries of a session record; entries without an id are left out. */
export function readScheduleTargets(entries: readonly unknown[] | null | undefined): ScheduleActionTarget[] {
  const targets: ScheduleActionTarget[] = [];
  for (const entry of entries ?? []) {
    const fields = fieldsOf(entry);
    if (!isText(fields.id) || fields.id === '') continue;
    targets.push({ id: fields.id, title: isText(fields.title) ? fields.title : '', status: isText(fields.status) ? fields.status : '' });
  }
  return targets;
}
