// The rail's collections: Pinned, Projects and Sessions, each a searchable popover. Pinned shows
// the pinned entries in the member's order as links; Projects the projects that are not pinned;
// Sessions every session, pinned ones included, with their menus (only the rows in view are drawn).
import { FolderPlus, Folders, ListTree, MessageSquare, MessagesSquare, Pin } from 'lucide-react';
import type { ReactNode } from 'react';
import { Link } from 'react-router';
import { useTexts, useUiLanguage } from '../../platform/i18n';
import { routePath } from '../../platform/routing';
import { chromeIconButtonClassName, FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';
import { useProjects } from '../projects/ProjectsContext';
import { isActiveSidebarResource, isActiveSidebarSession } from './currentNavigation';
import { usePinnedList, type PinnedEntry } from './pinnedList';
import { RowListProvider } from './PinnedRows';
import { RecentSessionsList } from './SidebarCollectionLists';
import { PinnedProjectMenuRow, SidebarProjectItem } from './SidebarProjectItem';
import { SessionsAlert } from './SidebarCollections';
import type { SidebarCollectionsState } from './useSidebarCollections';
import { useSessionRowOperations } from './sidebarOperations';
import { SidebarEmptyText, SidebarListSkeleton } from './SidebarSection';
import { matchesRailQuery, SidebarRailPopover } from './SidebarRailPopover';

const POPOVER_LINK_CLASSES = mergeClassNames(
  'flex h-8 min-w-0 flex-1 items-center gap-2 rounded-md px-2 text-sm hover:bg-secondary-hover aria-[current=page]:bg-secondary-hover aria-[current=page]:font-medium [&_svg]:size-4 [&_svg]:shrink-0',
  FOCUS_RING_CLASSES,
);
const POPOVER_LIST_CLASSES = 'flex flex-col gap-px';

function IconLink({ to, label, testId, state, children }: { to: string; label: string; testId: string; state?: unknown; children: ReactNode }) {
  return (
    <Link to={to} state={state} aria-label={label} title={label} data-testid={testId} className={chromeIconButtonClassName('size-7')}>
      {children}
    </Link>
  );
}

function PinnedPopoverRow({ entry, state }: { entry: PinnedEntry; state: SidebarCollectionsState }) {
  const { target } = state;
  let to: string;
  let icon: ReactNode;
  let active: boolean;
  switch (entry.kind) {
    case 'source': {
      const { source } = entry.of;
      const row = source.row(entry.record);
      to = row.href;
      icon = <source.icon aria-hidden="true" />;
      active = isActiveSidebarResource(target, row.surface, { collection: 'pinned' }, true);
      break;
    }
    case 'chat':
      to = routePath('chat', { chatId: entry.record.id });
      icon = <MessageSquare aria-hidden="true" />;
      active = isActiveSidebarSession(target, entry.record.id, 'pinned', true);
      break;
    case 'project':
      return (
        <PinnedProjectMenuRow project={entry.record} active={target.kind === 'project' && target.projectId === entry.record.id} testId={`rail-pinned-${entry.key}`} />
      );
    default: {
      const unknown: never = entry;
      return unknown;
    }
  }
  return (
    <li data-sidebar-row="" className="flex min-w-0">
      <Link to={to} aria-current={active ? 'page' : undefined} data-testid={`rail-pinned-${entry.key}`} className={POPOVER_LINK_CLASSES}>
        {icon}
        <span className="min-w-0 flex-1 truncate">{entry.name}</span>
      </Link>
    </li>
  );
}

export interface RailCollectionsProps {
  state: SidebarCollectionsState;
  /** The test id of the button pressed while this code loaded, whose popover opens at once. */
  openFirst?: string | null;
  /** Asks for a popover while this code loads (the stand-in buttons' press). */
  onStandInPress?: (testId: string) => void;
}

export function RailCollections({ state, openFirst = null }: RailCollectionsProps) {
  const { t } = useTexts('common');
  const locale = useUiLanguage();
  const projectsState = useProjects();
  const { sessions, chats } = state;
  const pinned = usePinnedList(state.pinned.sources);
  const operations = useSessionRowOperations(state.requests);
  const labels = { pinned: t('shell.sections.pinned'), projects: t('shell.sections.projects'), sessions: t('shell.sections.sessions') };

  return (
    <>
      <SidebarRailPopover
        testId="sidebar-pinned-button"
        defaultOpen={openFirst === 'sidebar-pinned-button'}
        label={labels.pinned}
        icon={<Pin aria-hidden="true" />}
      >
        {(query) => {
          if (pinned.unknown) return <SidebarListSkeleton testId="sidebar-pinned-popover-skeleton" label={labels.pinned} rows={2} />;
          const shown = pinned.entries.filter((entry) => matchesRailQuery(entry.name, query, locale));
          if (shown.length === 0) return <SidebarEmptyText>{query === '' ? t('shell.nothingPinned') : t('shell.noMatches')}</SidebarEmptyText>;
          return (
            <RowListProvider>
              <ul aria-label={labels.pinned} className={POPOVER_LIST_CLASSES}>
                {shown.map((entry) => (
                  <PinnedPopoverRow key={entry.key} entry={entry} state={state} />
                ))}
              </ul>
            </RowListProvider>
          );
        }}
      </SidebarRailPopover>
      <SidebarRailPopover
        testId="sidebar-nav-projects"
        defaultOpen={openFirst === 'sidebar-nav-projects'}
        label={labels.projects}
        icon={<Folders aria-hidden="true" />}
        headerAction={
          <IconLink to={routePath('projects')} label={t('shell.goToProjects')} testId="sidebar-projects-popover-go">
            <ListTree aria-hidden="true" />
          </IconLink>
        }
        footerAction={
          <Link to={routePath('projects')} state={{ openCreateProject: true }} className={POPOVER_LINK_CLASSES} data-testid="sidebar-projects-popover-create">
            <FolderPlus aria-hidden="true" />
            {t('shell.createProject')}
          </Link>
        }
      >
        {(query) => {
          const { projects, isLoading } = projectsState;
          if (projects === null && isLoading) return <SidebarListSkeleton testId="sidebar-projects-popover-skeleton" label={labels.projects} />;
          const shown = (projects ?? []).filter((project) => project.pinnedAt === null && matchesRailQuery(project.name, query, locale));
          if (shown.length === 0) return <SidebarEmptyText>{query === '' ? t('shell.noProjects') : t('shell.noMatches')}</SidebarEmptyText>;
          return (
            <RowListProvider>
              <ul aria-label={labels.projects} className={POPOVER_LIST_CLASSES}>
                {shown.map((project) => (
                  <SidebarProjectItem key={project.id} project={project} canUnpin={false} state={state} operations={operations} />
                ))}
              </ul>
            </RowListProvider>
          );
        }}
      </SidebarRailPopover>
      <SidebarRailPopover
        testId="sidebar-sessions-button"
        defaultOpen={openFirst === 'sidebar-sessions-button'}
        label={labels.sessions}
        icon={<MessagesSquare aria-hidden="true" />}
        headerAction={
          <IconLink to={routePath('sessions')} label={t('shell.viewAllSessions')} testId="sidebar-sessions-popover-view-all">
            <ListTree aria-hidden="true" />
          </IconLink>
        }
      >
        {(query) => {
          if (sessions.error) return <SessionsAlert state={state} />;
          if (sessions.sessions === null || chats.pinneds === null) return <SidebarListSkeleton testId="sidebar-sessions-popover-skeleton" label={labels.sessions} />;
          const shown = sessions.sessions.filter((session) => matchesRailQuery(session.title ?? '', query, locale));
          if (shown.length === 0) return <SidebarEmptyText>{t('shell.noMatches')}</SidebarEmptyText>;
          return <RecentSessionsList state={state} sessions={shown} pinnedIds={chats.ids} label={labels.sessions} testId="sidebar-sessions-popover-list" />;
        }}
      </SidebarRailPopover>
    </>
  );
}
