// A session row's menu ends with a submenu for each of the session's schedules; the row holds the
// dialog of a schedule's action, which outlives the menu.
import { useMemo } from 'react';
import type { Chat } from '../../chat/contracts';
import type { SessionRowMenuAddition, SessionRowSource } from '../../workspace';
import { readScheduleTargets } from './scheduleActions';
import { useScheduledActions } from './useScheduledActions';

function useScheduledSessionMenu(session: Chat): SessionRowMenuAddition {
  const actions = useScheduledActions();
  const schedules = useMemo(() => readScheduleTargets(session.scheduled), [session.scheduled]);
  return { items: actions.sidebarItems(schedules), dialog: actions.dialog };
}

export const scheduledSessionRows: SessionRowSource = { useSessionMenu: useScheduledSessionMenu };
