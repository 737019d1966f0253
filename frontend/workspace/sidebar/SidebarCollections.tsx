// The sidebar's Pinned and Sessions collections: what the frame loads for them (the pinned sources
// in the member's order, the sessions list) and the lists drawn in the expanded column's sections
// and in the rail's popovers. The frame holds one `useSidebarCollections` for both, with the
// operations that every row asks for and the dialogs they open.
import { ListTree } from 'lucide-react';
import { useMemo, type ReactNode } from 'react';
import { Link } from 'react-router';
import { usePinnedChats, useSessionsList } from '../../chat';
import type { Chat } from '../../chat/contracts';
import { Alert, AlertDescription, Button, FOCUS_RING_CLASSES, mergeClassNames, routePath, Tooltip, TooltipContent, TooltipTrigger, useTexts } from '../../platform';
import { useProjects } from '../projects/ProjectsContext';
import { useWorkspaceParts } from '../surfaces/workspaceParts';
import { isActiveSidebarResource, isActiveSidebarSession, type CurrentNavigationTarget } from './currentNavigation';
import { usePinnedList, type PinnedEntry } from './pinnedList';
import { appReference, PinnedAppRow, PinnedAutomationRow, PinnedChatRow, PlainProjectRow, RecentSessionRow } from './PinnedRows';
import { SidebarEmptyText, SidebarListSkeleton, SidebarSection } from './SidebarSection';
import { useSidebarOperations } from './sidebarOperations';
import { usePinnedReorder, type PinnedDragProps } from './usePinnedReorder';

export function useSidebarCollections(target: CurrentNavigationTarget) {
  const parts = useWorkspaceParts().sidebar;
  const projectsState = useProjects();
  const { projects } = projectsState;
  const apps = parts.usePinnedApps();
  const chats = usePinnedChats();
  const automations = parts.usePinnedAutomations(projects);
  const sessions = useSessionsList();
  const sources = useMemo(
    () => ({
      apps: apps.apps,
      appsLoading: apps.loading,
      chats: chats.pinneds,
      automations: automations.pinneds,
      projects,
      projectsLoading: projectsState.isLoading,
    }),
    [apps, chats.pinneds, automations.pinneds, projects, projectsState.isLoading],
  );
  const pinned = usePinnedList(sources);
  const reorder = usePinnedReorder(pinned.order, pinned.preview, pinned.commit);
  const operations = useSidebarOperations({
    openSessionId: target.kind === 'session' ? target.sessionId : null,
    projects,
    projectsError: projectsState.error && projects === null,
    automations,
    updateAutomationDetails: parts.updateAutomationDetails,
  });
  return { pinned, reorder, chats, automations, sessions, operations, target, parts };
}

export type SidebarCollectionsState = ReturnType<typeof useSidebarCollections>;

/** One pinned entry as its row. */
function PinnedEntryRow({ entry, state, drag }: { entry: PinnedEntry; state: SidebarCollectionsState; drag: PinnedDragProps }) {
  const { target, automations, operations } = state;
  switch (entry.kind) {
    case 'app':
      return <PinnedAppRow app={entry.record} drag={drag} active={isActiveSidebarResource(target, `app:${appReference(entry.record)}`, { collection: 'pinned' }, true)} />;
    case 'chat':
      return (
        <PinnedChatRow
          session={entry.record}
          pinned
          drag={drag}
          active={isActiveSidebarSession(target, entry.record.id, 'pinned', true)}
          operations={operations.sessionOperations}
        />
      );
    case 'automation': {
      const automation = entry.record;
      return (
        <PinnedAutomationRow
          automation={automation}
          drag={drag}
          active={target.kind === 'resource' && target.surface === `automation:${automation.id}`}
          pinning={automations.pinning.has(automation.id)}
          onUnpin={() => operations.unpinAutomation(automation)}
          onEditDetails={() =>
            operations.editAutomationDetails({ id: automation.id, projectId: automation.projectId, name: automation.name, description: automation.description })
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
export function PinnedRowsList({ state, entries }: { state: SidebarCollectionsState; entries: readonly PinnedEntry[] }) {
  return (
    <ul data-testid="sidebar-pinned-list" className="flex flex-col gap-px">
      {entries.map((entry) => (
        <PinnedEntryRow key={entry.key} entry={entry} state={state} drag={state.reorder.getItemDragProps(entry.key)} />
      ))}
    </ul>
  );
}

export function PinnedSection({ state }: { state: SidebarCollectionsState }) {
  const { t } = useTexts('common');
  const label = t('shell.sections.pinned');
  const { pinned } = state;
  let content: ReactNode;
  if (pinned.unknown) content = <SidebarListSkeleton testId="sidebar-pinneds-skeleton" label={label} rows={2} />;
  else if (pinned.entries.length === 0) content = <SidebarEmptyText testId="sidebar-pinneds-empty">{t('shell.nothingPinned')}</SidebarEmptyText>;
  else content = <PinnedRowsList state={state} entries={pinned.entries} />;
  return (
    <SidebarSection id="sidebar-pinneds" label={label}>
      {content}
    </SidebarSection>
  );
}

export function SessionsAlert({ state }: { state: SidebarCollectionsState }) {
  const { t } = useTexts('common');
  const { sessions } = state;
  return (
    <Alert variant="destructive" data-testid="sidebar-sessions-error" className="my-1 flex flex-col items-start gap-1 px-2 py-1.5 text-xs">
      <AlertDescription>{t('shell.sessionsLoadError')}</AlertDescription>
      <Button size="sm" variant="outline" disabled={sessions.isLoading} onClick={() => void sessions.refresh()} data-testid="sidebar-sessions-retry">
        {sessions.isLoading ? t('shell.retrying') : t('shell.retry')}
      </Button>
    </Alert>
  );
}

/** The recent sessions: every session that is not pinned, in the list's order. */
export function unpinnedSessions(sessions: readonly Chat[] | null, pinnedIds: ReadonlySet<string>): Chat[] {
  return (sessions ?? []).filter((session) => !pinnedIds.has(session.id));
}

export function SessionsSection({ state }: { state: SidebarCollectionsState }) {
  const { t } = useTexts('common');
  const { sessions, chats, target, operations } = state;
  const label = t('shell.sections.sessions');
  const known = sessions.sessions !== null && chats.pinneds !== null;
  const hasAny = (sessions.sessions?.length ?? 0) > 0 || (chats.pinneds?.length ?? 0) > 0;
  if (known && !hasAny && !sessions.error) return null;
  const recent = known ? unpinnedSessions(sessions.sessions, chats.ids) : [];
  const viewAllLabel = t('shell.viewAllSessions');
  return (
    <SidebarSection
      id="sidebar-recent"
      label={label}
      action={
        <Tooltip>
          <TooltipTrigger asChild>
            <Link
              to={routePath('sessions')}
              aria-label={viewAllLabel}
              data-testid="sidebar-recent-view-all-icon"
              className={mergeClassNames(
                'inline-flex size-6 items-center justify-center rounded-md text-faint hover:bg-secondary-hover hover:text-foreground [&_svg]:size-3.5',
                'opacity-100 pointer-fine:opacity-0 pointer-fine:group-hover/section:opacity-100 pointer-fine:group-focus-within/section:opacity-100',
                FOCUS_RING_CLASSES,
              )}
            >
              <ListTree aria-hidden="true" />
            </Link>
          </TooltipTrigger>
          <TooltipContent side="right">{t('shell.viewAll')}</TooltipContent>
        </Tooltip>
      }
    >
      {sessions.error ? <SessionsAlert state={state} /> : null}
      {!known && !sessions.error ? (
        <SidebarListSkeleton testId="sidebar-recent-skeleton" label={label} />
      ) : (
        <>
          <ul data-testid="sidebar-recent-list" className="flex flex-col gap-px">
            {recent.map((session) => (
              <RecentSessionRow
                key={session.id}
                session={session}
                pinned={false}
                active={isActiveSidebarSession(target, session.id, 'sessions', false)}
                operations={operations.sessionOperations}
              />
            ))}
          </ul>
          {known ? (
            <Link
              to={routePath('sessions')}
              aria-label={viewAllLabel}
              data-testid="sidebar-recent-view-all"
              className={mergeClassNames('mt-1 flex h-7 items-center rounded-md px-2 text-xs text-faint hover:text-foreground', FOCUS_RING_CLASSES)}
            >
              {t('shell.viewAll')}
            </Link>
          ) : null}
        </>
      )}
    </SidebarSection>
  );
}
