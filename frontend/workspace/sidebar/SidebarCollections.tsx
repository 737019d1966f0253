// The expanded sidebar's Pinned, Projects and Sessions sections. The filled lists load on demand
// (SidebarCollectionLists.tsx): a first paint shows the sections' placeholders, since their data
// is not in yet either.
import { FolderPlus, ListTree } from 'lucide-react';
import { useMemo, type ReactNode } from 'react';
import { Link } from 'react-router';
import type { Chat } from '../../chat/contracts';
import { useTexts } from '../../platform/i18n';
import { onDemandModule, routePath } from '../../platform/routing';
import { Alert, AlertDescription, Button, FOCUS_RING_CLASSES, mergeClassNames, Tooltip, TooltipContent, TooltipTrigger } from '../../platform/ui';
import { useProjects } from '../projects/ProjectsContext';
import { GO_TO_PROJECTS_ID } from './sidebarFocus';
import { SidebarEmptyText, SidebarListSkeleton, SidebarSection } from './SidebarSection';
import type { SidebarCollectionsState } from './useSidebarCollections';

const collectionLists = onDemandModule(() => import('./SidebarCollectionLists'));
/** A section's loading placeholder while its list's code or data is on the way. */
function SectionSkeleton({ testId, section, rows }: { testId: string; section: 'pinned' | 'projects' | 'sessions'; rows?: number }) {
  const { t } = useTexts('common');
  return <SidebarListSkeleton testId={testId} label={t(`shell.sections.${section}`)} rows={rows} />;
}
const PinnedRowsListOnDemand = collectionLists.view(
  (lists) => lists.PinnedRowsList,
  () => <SectionSkeleton testId="sidebar-pinneds-skeleton" section="pinned" rows={2} />,
);
const ProjectRowsListOnDemand = collectionLists.view(
  (lists) => lists.ProjectRowsList,
  () => <SectionSkeleton testId="sidebar-projects-skeleton" section="projects" />,
);
const RecentSessionsListOnDemand = collectionLists.view(
  (lists) => lists.RecentSessionsList,
  () => <SectionSkeleton testId="sidebar-recent-skeleton" section="sessions" />,
);

/**
 * Starts loading the filled lists now, so that they are in by the time their data is, and the
 * rows' menus once the lists are in and the page is idle, so the first menu opens at once.
 * Returns the cancel of what has not started.
 */
export function preloadSidebarLists(): () => void {
  let cancelled = false;
  let cancelMenus: () => void = () => undefined;
  collectionLists.load().then(
    (lists) => {
      if (!cancelled) cancelMenus = lists.preloadRowMenusWhenIdle();
    },
    () => undefined,
  );
  return () => {
    cancelled = true;
    cancelMenus();
  };
}


export function PinnedSection({ state }: { state: SidebarCollectionsState }) {
  const { t } = useTexts('common');
  const label = t('shell.sections.pinned');
  const { pinned } = state;
  let content: ReactNode;
  if (pinned.unknown) content = <SidebarListSkeleton testId="sidebar-pinneds-skeleton" label={label} rows={2} />;
  else if (pinned.empty) content = <SidebarEmptyText testId="sidebar-pinneds-empty">{t('shell.nothingPinned')}</SidebarEmptyText>;
  else content = <PinnedRowsListOnDemand state={state} />;
  return (
    <SidebarSection id="sidebar-pinneds" label={label}>
      {content}
    </SidebarSection>
  );
}

function SectionIconLink({ to, state, label, testId, id, active = false, children }: { to: string; state?: unknown; label: string; testId: string; id?: string; active?: boolean; children: ReactNode }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Link
          id={id}
          to={to}
          state={state}
          aria-label={label}
          aria-current={active ? 'page' : undefined}
          data-testid={testId}
          className={mergeClassNames(
            'inline-flex size-6 items-center justify-center rounded-md text-faint hover:bg-secondary-hover hover:text-foreground aria-[current=page]:text-foreground [&_svg]:size-3.5',
            'opacity-100 pointer-fine:opacity-0 pointer-fine:group-hover/section:opacity-100 pointer-fine:group-focus-within/section:opacity-100',
            FOCUS_RING_CLASSES,
          )}
        >
          {children}
        </Link>
      </TooltipTrigger>
      <TooltipContent side="right">{label}</TooltipContent>
    </Tooltip>
  );
}

/** The projects that are not pinned, each a row that unfolds into its tree. */
export function ProjectsSection({ state }: { state: SidebarCollectionsState }) {
  const { t } = useTexts('common');
  const { projects, isLoading } = useProjects();
  const label = t('shell.sections.projects');
  const unpinned = (projects ?? []).filter((project) => project.pinnedAt === null);
  let content: ReactNode;
  if (projects === null && isLoading) content = <SidebarListSkeleton testId="sidebar-projects-skeleton" label={label} />;
  else if (unpinned.length === 0) content = <SidebarEmptyText testId="sidebar-projects-empty">{t('shell.noProjects')}</SidebarEmptyText>;
  else content = <ProjectRowsListOnDemand state={state} projects={unpinned} />;
  return (
    <SidebarSection
      id="sidebar-projects"
      triggerTestId="sidebar-nav-projects"
      label={label}
      action={
        <div className="flex items-center">
          <SectionIconLink
            to={routePath('projects')}
            id={GO_TO_PROJECTS_ID}
            label={t('shell.goToProjects')}
            testId="sidebar-projects-go"
            active={state.target.kind === 'list' && state.target.list === 'projects'}
          >
            <ListTree aria-hidden="true" />
          </SectionIconLink>
          <SectionIconLink to={routePath('projects')} state={{ openCreateProject: true }} label={t('shell.newProject')} testId="sidebar-projects-new">
            <FolderPlus aria-hidden="true" />
          </SectionIconLink>
        </div>
      }
    >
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
export function unpinnedSessions(sessions: readonly Chat[] | null, pinnedIds: ReadonlySet<string>): readonly Chat[] {
  return (sessions ?? []).filter((session) => !pinnedIds.has(session.id));
}

const NO_SESSIONS: readonly Chat[] = [];

export function SessionsSection({ state }: { state: SidebarCollectionsState }) {
  const { t } = useTexts('common');
  const { sessions, chats } = state;
  const label = t('shell.sections.sessions');
  const known = sessions.sessions !== null && chats.pinneds !== null;
  const hasAny = (sessions.sessions?.length ?? 0) > 0 || (chats.pinneds?.length ?? 0) > 0;
  // Kept while the list and the pinned sessions stay the same objects: a new array would render the
  // whole list again with each change of the sidebar around it.
  const recent = useMemo(() => (known ? unpinnedSessions(sessions.sessions, chats.ids) : NO_SESSIONS), [known, sessions.sessions, chats.ids]);
  if (known && !hasAny && !sessions.error) return null;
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
          <RecentSessionsListOnDemand state={state} sessions={recent} />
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
