// The filled lists of the sidebar's Pinned, Projects and Sessions sections: the rows with their menus, the
// Pinned list's reordering and the operations the rows run. They load on demand, beside the data
// they show; until then the sections show their loading placeholders.
import { useVirtualizer } from '@tanstack/react-virtual';
import { memo, use, useCallback, useLayoutEffect, useState } from 'react';
import type { Chat } from '../../chat/contracts';
import type { Project } from '../projects/projectRecords';
import { holdIdleWorkUntilDrawn } from '../../platform/routing';
import { measureRowWhenObserved, observeScrollerRect, scrollingAreaOf, useKeptRowsRange, useMeasuredScrollMargin } from '../../platform/ui';
import { isActiveSidebarResource, isActiveSidebarSession } from './currentNavigation';
import { usePinnedList, type PinnedEntry } from './pinnedList';
import { PinnedChatRow, PinnedItemRow, RecentSessionRow, RowListProvider } from './PinnedRows';
import { focusGoToProjects } from './sidebarFocus';
import { SidebarProjectItem } from './SidebarProjectItem';
import { RailListControlContext } from './SidebarRailPopover';
import { useSidebarScroller } from './SidebarCollectionsScroll';
import type { SidebarCollectionsState } from './useSidebarCollections';
import { useSessionRowOperations } from './sidebarOperations';
import type { SessionRowOperations } from './sidebarRowMenus';
import { usePinnedReorder, type PinnedDragProps } from './usePinnedReorder';

export { preloadRowMenusWhenIdle } from './PinnedRows';

interface PinnedEntryRowProps {
  entry: PinnedEntry;
  target: SidebarCollectionsState['target'];
  requests: SidebarCollectionsState['requests'];
  /** For a project's row only, which shows what the project holds: other rows need not render when the sessions change. */
  projectState: SidebarCollectionsState | null;
  drag: PinnedDragProps;
  operations: SessionRowOperations;
}

/**
 * One pinned entry as its row; it renders again only when its own props change, so that a drag
 * that reorders the list moves the rows without drawing them again.
 */
const PinnedEntryRow = memo(function PinnedEntryRow({ entry, target, requests, projectState, drag, operations }: PinnedEntryRowProps) {
  switch (entry.kind) {
    case 'source':
      return (
        <PinnedItemRow
          of={entry.of}
          item={entry.record}
          drag={drag}
          active={isActiveSidebarResource(target, entry.of.source.row(entry.record).surface, { collection: 'pinned' }, true)}
          openDialog={requests.setDialogTarget}
        />
      );
    case 'chat':
      return <PinnedChatRow session={entry.record} pinned drag={drag} active={isActiveSidebarSession(target, entry.record.id, 'pinned', true)} operations={operations} />;
    case 'project':
      return projectState === null ? null : (
        <SidebarProjectItem project={entry.record} canUnpin onRemoved={focusGoToProjects} state={projectState} operations={operations} drag={drag} />
      );
    default: {
      const unknown: never = entry;
      return unknown;
    }
  }
});

/**
 * As a list first commits (hundreds of rows, with the sessions' answer): the idle work that came
 * due meanwhile (preloads asked as the page started) waits until the list is on screen.
 */
function holdIdleWorkWhileDrawn(): void {
  holdIdleWorkUntilDrawn();
}

/** The ordered pinned rows, each with the drag props of its key. */
export function PinnedRowsList({ state }: { state: SidebarCollectionsState }) {
  const pinned = usePinnedList(state.pinned.sources);
  const reorder = usePinnedReorder(pinned.order, pinned.preview, pinned.commit);
  const operations = useSessionRowOperations(state.requests);
  useLayoutEffect(holdIdleWorkWhileDrawn, []);
  return (
    <RowListProvider>
      <ul data-testid="sidebar-pinned-list" data-slot="sidebar-pinned-rows" data-reordering={reorder.isReordering || undefined} className="flex flex-col gap-px">
        {pinned.entries.map((entry) => (
          <PinnedEntryRow
            key={entry.key}
            entry={entry}
            target={state.target}
            requests={state.requests}
            projectState={entry.kind === 'project' ? state : null}
            drag={reorder.getItemDragProps(entry.key)}
            operations={operations}
          />
        ))}
      </ul>
    </RowListProvider>
  );
}

/** The projects that are not pinned, each with its row and, unfolded, its tree. */
export function ProjectRowsList({ state, projects }: { state: SidebarCollectionsState; projects: readonly Project[] }) {
  const operations = useSessionRowOperations(state.requests);
  return (
    <RowListProvider>
      <ul data-testid="sidebar-projects-list" data-slot="sidebar-project-rows" className="flex flex-col gap-px">
        {projects.map((project) => (
          <SidebarProjectItem key={project.id} project={project} canUnpin={false} state={state} operations={operations} />
        ))}
      </ul>
    </RowListProvider>
  );
}

// A session row's height before it is measured (one line and its padding), and the gap between rows.
const SESSION_ROW_ESTIMATE_PX = 32;
const SESSION_ROW_GAP_PX = 1;
const ROWS_BEYOND_VIEW = 10;

// A drawn row reads no layout: its size comes from the observer's first report.
const measureSessionRow = measureRowWhenObserved<HTMLLIElement>(SESSION_ROW_ESTIMATE_PX);

export interface RecentSessionsListProps {
  state: SidebarCollectionsState;
  sessions: readonly Chat[];
  /** The pinned sessions' ids, when the list shows them too (the rail's popover). */
  pinnedIds?: ReadonlySet<string>;
  label?: string;
  testId?: string;
}

const NO_PINNED: ReadonlySet<string> = new Set();

/**
 * The recent sessions' rows, in the sidebar's Sessions section or the rail's Sessions popover. The
 * list holds every session, so only the rows in view of the scrolling area around it (and a few
 * either side) are drawn, and the row that holds the keyboard focus, so that the focus is not lost
 * when it scrolls out of view. In a rail popover the arrow keys reach rows that are not drawn yet.
 */
export function RecentSessionsList({ state, sessions, pinnedIds = NO_PINNED, label, testId = 'sidebar-recent-list' }: RecentSessionsListProps) {
  const operations = useSessionRowOperations(state.requests);
  const [list, setList] = useState<HTMLUListElement | null>(null);
  useLayoutEffect(holdIdleWorkWhileDrawn, []);
  const sidebarScroller = useSidebarScroller();
  const scroller = sidebarScroller ?? (list === null ? null : scrollingAreaOf(list));
  // Where the list starts in the scrolling area: below the Pinned section, whose height changes.
  // Until it is measured, the list draws no rows (the window at the area's top would be wrong).
  const measuredMargin = useMeasuredScrollMargin(list, scroller);
  const scrollMargin = measuredMargin ?? 0;

  // The focused row by its session, so that it stays drawn when the list's order changes.
  const [focusedId, setFocusedId] = useState<string | null>(null);
  const onFocusWithin = useCallback(
    (sessionId: string, within: boolean) => setFocusedId((current) => (within ? sessionId : current === sessionId ? null : current)),
    [],
  );
  // A row the arrow keys asked for: drawn, then focused, which scrolls it into view.
  const [requestedIndex, setRequestedIndex] = useState<number | null>(null);
  const focusedIndex = focusedId === null ? -1 : sessions.findIndex((session) => session.id === focusedId);
  const kept = [focusedIndex, requestedIndex ?? -1].filter((index) => index >= 0 && index < sessions.length);
  const rangeExtractor = useKeptRowsRange(kept);

  // The virtualizer's functions are read afresh on each render, so this component is not memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer<HTMLElement, HTMLLIElement>({
    count: sessions.length,
    getScrollElement: () => scroller,
    estimateSize: () => SESSION_ROW_ESTIMATE_PX,
    gap: SESSION_ROW_GAP_PX,
    overscan: ROWS_BEYOND_VIEW,
    scrollMargin,
    getItemKey: (index) => sessions[index]?.id ?? index,
    rangeExtractor,
    observeElementRect: observeScrollerRect,
    measureElement: measureSessionRow,
  });

  const railControl = use(RailListControlContext);
  const count = sessions.length;
  useLayoutEffect(() => {
    if (railControl === null) return;
    railControl.current = { count, focusRow: setRequestedIndex };
    return () => {
      railControl.current = null;
    };
  }, [railControl, count]);
  useLayoutEffect(() => {
    if (requestedIndex === null || list === null) return;
    list.querySelector<HTMLElement>(`li[data-index="${String(requestedIndex)}"] a[href]`)?.focus();
    setRequestedIndex(null);
  }, [requestedIndex, list]);

  return (
    <RowListProvider>
      <ul ref={setList} aria-label={label} data-testid={testId} className="relative" style={{ height: virtualizer.getTotalSize() }}>
        {(measuredMargin === null ? [] : virtualizer.getVirtualItems()).map((item) => {
          const session = sessions[item.index];
          if (session === undefined) return null;
          const pinned = pinnedIds.has(session.id);
          return (
            <RecentSessionRow
              key={item.key}
              session={session}
              pinned={pinned}
              active={isActiveSidebarSession(state.target, session.id, 'sessions', pinned)}
              operations={operations}
              index={item.index}
              setSize={sessions.length}
              offset={item.start - scrollMargin}
              measure={virtualizer.measureElement}
              onFocusWithin={onFocusWithin}
            />
          );
        })}
      </ul>
    </RowListProvider>
  );
}
