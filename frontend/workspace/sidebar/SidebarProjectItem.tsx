// A project in the sidebar: its row (toggle, open link, options menu, new-session button), the
// clone's progress under it, and the tree of what it holds while unfolded. The tree's code loads
// when a project first unfolds, and nothing of a folded project's tree exists, requests included.
import { ChevronRight, FolderClosed, Loader2, Plus } from 'lucide-react';
import { memo, useEffect, useMemo, useRef, useState, type CSSProperties, type MouseEvent, type ReactNode } from 'react';
import { Link, useNavigate } from 'react-router';
import { usePrefersReducedMotion } from '../../platform/appearance';
import { useTexts } from '../../platform/i18n';
import { onDemandModule, ROUTE_PATHS, routePath } from '../../platform/routing';
import { DropdownMenuItem, FOCUS_RING_CLASSES, mergeClassNames, ProjectIcon, Tooltip, TooltipContent, TooltipTrigger } from '../../platform/ui';
import { SidebarCloneProgress } from '../projects/CloneStatusViews';
import type { Project } from '../projects/projectRecords';
import type { SurfaceSidebarRequests } from '../surfaces/surfaceKinds';
import { useProjects } from '../projects/ProjectsContext';
import { cloneProjectAndOpen, useSingleRun } from '../projects/useCloneProjectAction';
import { isBrowserHandledClick, RowLink } from './RowLink';
import { DragHandle, dragItemProps, ROW_LINK_CLASSES } from './PinnedRows';
import { OPTIONS_BUTTON_CLASSES, RowMenu } from './RowMenu';
import { defaultPinnedEntries } from './pinnedSources';
import { sessionsOfProject } from './sessionsByProject';
import { projectTreeId } from './SidebarProjectTree';
import { SidebarOverflowText } from './SidebarOverflowText';
import type { SessionRowOperations } from './sidebarRowMenus';
import type { SidebarCollectionsState } from './useSidebarCollections';
import type { PinnedDragProps } from './usePinnedReorder';
import type { ProjectDialog } from './projectRowMenu';

const projectTree = onDemandModule(() => import('./projectTreeSections'));
const ProjectTreeContent = projectTree.view((module) => module.ProjectTreeContent);
const projectMenu = onDemandModule(() => import('./projectRowMenu'));
const ProjectMenuContent = projectMenu.view((module) => module.ProjectMenuContent);
const ProjectRowDialogs = projectMenu.view((module) => module.ProjectRowDialogs);

/** How long a folding tree stays mounted while its closing animation plays. */
export const PROJECT_TREE_DURATION_MS = 280;

/** Mounts the tree at once when unfolding, keeps it while it closes, and hides it from everyone while folded. */
export function SidebarProjectTreeTransition({ isExpanded, children }: { isExpanded: boolean; children: ReactNode }) {
  const reducedMotion = usePrefersReducedMotion();
  const [present, setPresent] = useState(isExpanded);
  if (isExpanded && !present) setPresent(true);
  if (!isExpanded && present && reducedMotion) setPresent(false);
  useEffect(() => {
    if (isExpanded || !present) return undefined;
    const timer = setTimeout(() => setPresent(false), PROJECT_TREE_DURATION_MS);
    return () => clearTimeout(timer);
  }, [isExpanded, present]);
  if (!present) return null;
  return (
    <div
      data-slot="project-tree"
      data-state={isExpanded ? 'open' : 'closed'}
      style={{ '--project-tree-duration': `${String(PROJECT_TREE_DURATION_MS)}ms` } as CSSProperties}
      inert={!isExpanded || undefined}
      aria-hidden={!isExpanded || undefined}
    >
      <div>{children}</div>
    </div>
  );
}

export interface ProjectNewSessionButtonProps {
  project: Pick<Project, 'id' | 'name'>;
  inMenu?: boolean;
  isUnifiedHover?: boolean;
}

const NEW_SESSION_CLASSES = mergeClassNames(
  OPTIONS_BUTTON_CLASSES,
  'pointer-fine:pointer-events-none pointer-fine:group-hover/row:pointer-events-auto pointer-fine:group-focus-within/row:pointer-events-auto',
);
const UNIFIED_NEW_SESSION_CLASSES = mergeClassNames(NEW_SESSION_CLASSES, 'hover:bg-transparent');

/** The link that starts a session in the project; shown while its row is hovered or focused. */
export function ProjectNewSessionButton({ project, inMenu = false, isUnifiedHover = false }: ProjectNewSessionButtonProps) {
  const { t } = useTexts('sidebar');
  const to = `${ROUTE_PATHS.newChat}?project=${encodeURIComponent(project.id)}`;
  const label = t('project.newSessionIn', { name: project.name });
  const className = isUnifiedHover ? UNIFIED_NEW_SESSION_CLASSES : NEW_SESSION_CLASSES;
  const link = (
    <Link
      to={to}
      draggable={false}
      aria-label={label}
      data-testid={`sidebar-project-new-session-${project.id}`}
      onClick={(event) => event.stopPropagation()}
      className={inMenu ? undefined : className}
    >
      <Plus aria-hidden="true" className="size-4" />
    </Link>
  );
  if (inMenu) {
    return (
      <DropdownMenuItem asChild className={className}>
        {link}
      </DropdownMenuItem>
    );
  }
  return (
    <Tooltip delayDuration={300}>
      <TooltipTrigger asChild>{link}</TooltipTrigger>
      <TooltipContent side="right">{t('project.newSession')}</TooltipContent>
    </Tooltip>
  );
}

/** The mark of a clone this row started, while it runs. */
function CloningMark() {
  const { t } = useTexts('projects');
  return (
    <span role="status" aria-label={t('menu.cloning')}>
      <Loader2 aria-hidden="true" className="size-3.5 animate-spin text-faint" />
    </span>
  );
}

/** Whether the project's clone has not finished, or finished with issues. */
function cloneUnsettled(project: Project): boolean {
  return project.clone !== undefined && (project.clone.phase !== 'complete' || project.clone.issues > 0);
}

// The row's classes for each of its states, merged once rather than by each row as it renders.
const PROJECT_ITEM_CLASSES = Array.from({ length: 4 }, (_, state) =>
  mergeClassNames('flex min-w-0 flex-col', (state & 1) !== 0 && 'touch-none select-none', (state & 2) !== 0 && 'opacity-35 shadow-md'),
);
const PROJECT_ROW_CLASSES = Array.from({ length: 4 }, (_, state) =>
  mergeClassNames('group/row relative flex min-w-0 items-center rounded-md hover:bg-secondary-hover', (state & 1) !== 0 && 'bg-secondary-hover', (state & 2) !== 0 && 'cursor-grab'),
);
const PROJECT_TOGGLE_CLASSES = mergeClassNames(
  'group/toggle ml-1 inline-flex size-6 shrink-0 items-center justify-center rounded-md text-muted-foreground hover:text-foreground [&_svg]:size-4',
  FOCUS_RING_CLASSES,
);
const CHEVRON_CLASSES = 'hidden transition-transform group-hover/row:inline group-focus-visible/toggle:inline';
const CHEVRON_OPEN_CLASSES = mergeClassNames(CHEVRON_CLASSES, 'rotate-90');
const PROJECT_LINK_CLASSES = mergeClassNames(ROW_LINK_CLASSES, 'pl-1');

export interface SidebarProjectItemProps {
  project: Project;
  /** The row stands in the Pinned list (its menu unpins). */
  canUnpin?: boolean;
  /** Runs when a row unpinned from its own menu has left the list. */
  onRemoved?: () => void;
  state: SidebarCollectionsState;
  operations: SessionRowOperations;
  drag?: PinnedDragProps;
}

/** A project's row; it renders again only when its own props change (a list of hundreds of projects). */
export const SidebarProjectItem = memo(function SidebarProjectItem({ project, canUnpin = true, onRemoved, state, operations, drag }: SidebarProjectItemProps) {
  const { t } = useTexts('sidebar');
  const navigate = useNavigate();
  const projectsState = useProjects();
  // The clone starts from the menu, and its progress shows on the row once the menu has closed.
  const clone = useSingleRun();
  const { target, sessions, chats, requests } = state;
  const id = project.id;
  const current = target.kind === 'project' && target.projectId === id;
  const projectSessions = sessionsOfProject(sessions.sessions, id);
  const [expanded, setExpanded] = useState(false);
  const toggleRef = useRef<HTMLButtonElement>(null);

  // The open session's project unfolds by itself, checked again whenever that session or the
  // sessions change; it folds only through its own controls.
  const openSessionId = target.kind === 'session' ? target.sessionId : null;
  const [checked, setChecked] = useState<{ sessionId: string | null; sessions: unknown } | null>(null);
  if (checked === null || checked.sessionId !== openSessionId || checked.sessions !== sessions.sessions) {
    setChecked({ sessionId: openSessionId, sessions: sessions.sessions });
    if (openSessionId !== null && (projectSessions ?? []).some((session) => session.id === openSessionId)) setExpanded(true);
  }

  // Unpinned from this row: once the row leaves the Pinned list, the frame places the focus.
  const removing = useRef(false);
  const onRemovedRef = useRef(onRemoved);
  useEffect(() => {
    onRemovedRef.current = onRemoved;
  });
  useEffect(
    () => () => {
      if (removing.current) onRemovedRef.current?.();
    },
    [],
  );

  const [dialog, setDialog] = useState<ProjectDialog | null>(null);
  const archive = useSingleRun();
  const onArchive = (projectId: string) =>
    archive.run(async () => {
      await (await projectMenu.load()).archiveSidebarProject(projectId, projectsState.reload);
    });

  const onLinkClick = (event: MouseEvent<HTMLAnchorElement>) => {
    if (isBrowserHandledClick(event, undefined)) return;
    if (current) {
      event.preventDefault();
      setExpanded((open) => !open);
    } else {
      setExpanded(false);
    }
  };

  const toggleLabel = expanded ? t('project.collapse', { name: project.name }) : t('project.expand', { name: project.name });
  const treeId = projectTreeId(id);
  const reorderable = drag?.reorderable === true;
  const pinnedSources = state.pinned.sources;
  // The tree's rows ask the sidebar to pin an item or open its kind's dialog; the Pinned list's keys mark the pinned rows.
  const treeRequests = useMemo<SurfaceSidebarRequests>(() => {
    const kindOf = (kind: string) => pinnedSources.kinds.find((pinned) => pinned.source.kind === kind);
    return {
      pinned: new Set(defaultPinnedEntries(pinnedSources).map((entry) => entry.key)),
      pinning: new Set(pinnedSources.kinds.flatMap(({ source, pinned }) => [...pinned.pinning].map((id) => `${source.kind}:${id}`))),
      togglePin: (kind, item, projectId, pinned) => kindOf(kind)?.pinned.setPinned?.(item, projectId, pinned),
      editDetails: (kind, item, projectId) => requests.setDialogTarget({ kind, item, projectId }),
    };
  }, [pinnedSources, requests]);

  return (
    <li
      data-testid={`sidebar-project-${id}`}
      {...dragItemProps(drag)}
      className={PROJECT_ITEM_CLASSES[(reorderable ? 1 : 0) | (drag?.dragging === true ? 2 : 0)]}
    >
      <div
        data-sidebar-row=""
        data-active={current || undefined}
        className={PROJECT_ROW_CLASSES[(current ? 1 : 0) | (reorderable ? 2 : 0)]}
      >
        {drag?.reorderable ? <DragHandle drag={drag} /> : null}
        <button
          ref={toggleRef}
          type="button"
          aria-label={toggleLabel}
          aria-expanded={expanded}
          aria-controls={treeId}
          data-testid={`sidebar-project-toggle-${id}`}
          onClick={() => setExpanded((open) => !open)}
          className={PROJECT_TOGGLE_CLASSES}
        >
          <span className="inline-flex group-hover/row:hidden group-focus-visible/toggle:hidden">
            {project.appearance ? <ProjectIcon appearance={project.appearance} className="size-4" /> : <FolderClosed aria-hidden="true" />}
          </span>
          <ChevronRight
            aria-hidden="true"
            className={expanded ? CHEVRON_OPEN_CLASSES : CHEVRON_CLASSES}
          />
        </button>
        <RowLink
          to={routePath('project', { id })}
          draggable={false}
          data-drag-source=""
          aria-label={current ? toggleLabel : t('project.open', { name: project.name })}
          aria-expanded={current ? expanded : undefined}
          aria-controls={current ? treeId : undefined}
          aria-current={current ? 'page' : undefined}
          onClick={onLinkClick}
          data-testid={`sidebar-project-link-${id}`}
          className={PROJECT_LINK_CLASSES}
        >
          <SidebarOverflowText>{project.name}</SidebarOverflowText>
          {clone.running ? <CloningMark /> : null}
        </RowLink>
        <RowMenu name={project.name} testId={`sidebar-project-options-${id}`}>
          <ProjectMenuContent
            project={project}
            canUnpin={canUnpin}
            pinBusy={projectsState.fijando.has(id)}
            onTogglePin={() => {
              if (canUnpin) removing.current = true;
              void projectsState.alternarPin(id, !canUnpin);
            }}
            clone={{
              cloning: clone.running,
              run: () => void clone.run(() => cloneProjectAndOpen(id, { insertProject: projectsState.insertProject, navigate })),
            }}
            archiving={archive.running}
            onOpenDialog={setDialog}
          />
        </RowMenu>
        <ProjectNewSessionButton project={project} />
      </div>
      <SidebarCloneProgress
        projectId={id}
        projectName={project.name}
        cloning={cloneUnsettled(project)}
        onDiscarded={current ? () => void navigate(ROUTE_PATHS.projects) : undefined}
      />
      <SidebarProjectTreeTransition isExpanded={expanded}>
        <ProjectTreeContent
          projectId={id}
          projectName={project.name}
          hasDragHandle={reorderable}
          toggleRef={toggleRef}
          target={target}
          sessions={projectSessions}
          sessionsError={sessions.error}
          sessionsLoading={sessions.isLoading}
          onRetrySessions={() => void sessions.refresh()}
          pinnedChatIds={chats.ids}
          operations={operations}
          requests={treeRequests}
        />
      </SidebarProjectTreeTransition>
      {dialog === null ? null : (
        <ProjectRowDialogs project={project} dialog={dialog} onClose={() => setDialog(null)} reloadProjects={projectsState.reload} onArchive={onArchive} />
      )}
    </li>
  );
});

export interface PinnedProjectMenuRowProps {
  project: Project;
  active: boolean;
  testId: string;
  isUnifiedHover?: boolean;
  showNewSession?: boolean;
}

/** A pinned project in the rail's Pinned popover: its link and, when asked, its new-session button. */
export function PinnedProjectMenuRow({ project, active, testId, isUnifiedHover = false, showNewSession = true }: PinnedProjectMenuRowProps) {
  return (
    <li data-sidebar-row="" className={mergeClassNames('group/row flex min-w-0 items-center rounded-md', isUnifiedHover && 'hover:bg-secondary-hover', isUnifiedHover && active && 'bg-secondary-hover')}>
      <Link
        to={routePath('project', { id: project.id })}
        aria-current={active ? 'page' : undefined}
        data-testid={testId}
        className={mergeClassNames(
          'flex h-8 min-w-0 flex-1 items-center gap-2 rounded-md px-2 text-sm aria-[current=page]:font-medium [&_svg]:size-4 [&_svg]:shrink-0',
          !isUnifiedHover && 'hover:bg-secondary-hover aria-[current=page]:bg-secondary-hover',
          FOCUS_RING_CLASSES,
        )}
      >
        {project.appearance ? <ProjectIcon appearance={project.appearance} className="size-4" /> : <FolderClosed aria-hidden="true" />}
        <span className="min-w-0 flex-1 truncate">{project.name}</span>
      </Link>
      {showNewSession ? <ProjectNewSessionButton project={project} isUnifiedHover={isUnifiedHover} /> : null}
    </li>
  );
}
