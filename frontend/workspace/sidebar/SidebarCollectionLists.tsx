// The filled lists of the sidebar's Pinned and Sessions sections: the rows with their menus, the
// Pinned list's reordering and the operations the rows run. They load on demand, beside the data
// they show; until then the sections show their loading placeholders.
import type { Chat } from '../../chat/contracts';
import { isActiveSidebarResource, isActiveSidebarSession } from './currentNavigation';
import { usePinnedList, type PinnedEntry } from './pinnedList';
import { appReference, PinnedAppRow, PinnedAutomationRow, PinnedChatRow, PlainProjectRow, RecentSessionRow } from './PinnedRows';
import type { SidebarCollectionsState } from './useSidebarCollections';
import { unpinAutomation, useSessionRowOperations } from './sidebarOperations';
import type { SessionRowOperations } from './sidebarRowMenus';
import { usePinnedReorder, type PinnedDragProps } from './usePinnedReorder';

export { preloadRowMenusWhenIdle } from './PinnedRows';

interface PinnedEntryRowProps {
  entry: PinnedEntry;
  state: SidebarCollectionsState;
  drag: PinnedDragProps;
  operations: SessionRowOperations;
}

/** One pinned entry as its row. */
function PinnedEntryRow({ entry, state, drag, operations }: PinnedEntryRowProps) {
  const { target, automations, requests } = state;
  switch (entry.kind) {
    case 'app':
      return <PinnedAppRow app={entry.record} drag={drag} active={isActiveSidebarResource(target, `app:${appReference(entry.record)}`, { collection: 'pinned' }, true)} />;
    case 'chat':
      return <PinnedChatRow session={entry.record} pinned drag={drag} active={isActiveSidebarSession(target, entry.record.id, 'pinned', true)} operations={operations} />;
    case 'automation': {
      const automation = entry.record;
      return (
        <PinnedAutomationRow
          automation={automation}
          drag={drag}
          active={target.kind === 'resource' && target.surface === `automation:${automation.id}`}
          pinning={automations.pinning.has(automation.id)}
          onUnpin={() => unpinAutomation(requests, automation)}
          onEditDetails={() =>
            requests.setDetailsTarget({ id: automation.id, projectId: automation.projectId, name: automation.name, description: automation.description })
          }
        />
      );
    }
    case 'project':
      return <PlainProjectRow project={entry.record} drag={drag} active={target.kind === 'project' && target.projectId === entry.record.id} />;
    default: {
      const unknown: never = entry;
      return unknown;
    }
  }
}

/** The ordered pinned rows, each with the drag props of its key. */
export function PinnedRowsList({ state }: { state: SidebarCollectionsState }) {
  const pinned = usePinnedList(state.pinned.sources);
  const reorder = usePinnedReorder(pinned.order, pinned.preview, pinned.commit);
  const operations = useSessionRowOperations(state.requests);
  return (
    <ul data-testid="sidebar-pinned-list" className="flex flex-col gap-px">
      {pinned.entries.map((entry) => (
        <PinnedEntryRow key={entry.key} entry={entry} state={state} drag={reorder.getItemDragProps(entry.key)} operations={operations} />
      ))}
    </ul>
  );
}

/** The recent sessions' rows. */
export function RecentSessionsList({ state, sessions }: { state: SidebarCollectionsState; sessions: readonly Chat[] }) {
  const operations = useSessionRowOperations(state.requests);
  return (
    <ul data-testid="sidebar-recent-list" className="flex flex-col gap-px">
      {sessions.map((session) => (
        <RecentSessionRow
          key={session.id}
          session={session}
          pinned={false}
          active={isActiveSidebarSession(state.target, session.id, 'sessions', false)}
          operations={operations}
        />
      ))}
    </ul>
  );
}
