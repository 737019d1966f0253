// The sessions of each project, grouped in one pass over the sessions list: the sidebar draws a row
// for every project, and each would otherwise walk the whole list (thousands of sessions) on every
// render. The grouping is kept for as long as the list object lives, so a project's sessions are
// the same array from one render to the next.
import type { Chat } from '../../chat/contracts';

const NO_SESSIONS: readonly Chat[] = [];
const groupings = new WeakMap<readonly Chat[], ReadonlyMap<string, readonly Chat[]>>();

function groupByProject(sessions: readonly Chat[]): ReadonlyMap<string, readonly Chat[]> {
  const groups = new Map<string, Chat[]>();
  for (const session of sessions) {
    const projectId = session.projectId;
    if (projectId === undefined || projectId === null) continue;
    const group = groups.get(projectId);
    if (group === undefined) groups.set(projectId, [session]);
    else group.push(session);
  }
  return groups;
}

/** The project's sessions in the list's order; null while the list is not known. */
export function sessionsOfProject(sessions: readonly Chat[] | null, projectId: string): readonly Chat[] | null {
  if (sessions === null) return null;
  let groups = groupings.get(sessions);
  if (groups === undefined) {
    groups = groupByProject(sessions);
    groupings.set(sessions, groups);
  }
  return groups.get(projectId) ?? NO_SESSIONS;
}
