// "/projects": the organization's projects as cards or as a list, the archived ones, a search over
// both, and the dialogs that create, edit, share and archive a project. The workflow lives in
// `ProjectsPageStore`; what the body shows is `projectsBody`.
import { LayoutGrid, List, Plus } from 'lucide-react';
import { useEffect, useState, useSyncExternalStore } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { notifyChatsChanged } from '../../chat';
import { useAuthSession } from '../../identity';
import { useApiErrorText } from '../../platform/api';
import { useTexts } from '../../platform/i18n';
import { usePageShown } from '../../platform/routing';
import {
  Alert,
  AlertDescription,
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  ExpandableSearchField,
  toast,
  ToggleGroup,
  ToggleGroupItem,
} from '../../platform/ui';
import { ArchiveProjectDialog } from '../projects/ArchiveProjectDialog';
import { CreateProjectDialog } from '../projects/CreateProjectDialog';
import { EditProjectDialog } from '../projects/EditProjectDialog';
import { ProjectAccessDialog } from '../projects/ProjectAccessDialog';
import {
  ArchivedProjectCards,
  ArchivedProjectsList,
  PROJECT_GRID_CLASSES,
  ProjectCard,
  ProjectMenuTrigger,
  ProjectsEmptyState,
  ProjectsHeader,
  ProjectsSkeleton,
} from './ProjectCards';
import type { Project } from '../projects/projectRecords';
import { useProjects } from '../projects/ProjectsContext';
import { projectsBody, ProjectsPageStore, type ProjectsBody } from './projectsPageStore';
import { PROJECT_MENU_TEXTS } from '../projects/projectsTexts';
import { ProjectsTreeTable } from './ProjectsTreeTable';
import { useDialogMenuFocus } from './useDialogMenuFocus';

export const PROJECT_SEARCH_MAX_LENGTH = 200;

/** The navigation state with which the sidebar's create links open the create dialog. */
export interface ProjectsNavigationState {
  openCreateProject?: boolean;
}

function useProjectsPageStore(reloadProjects: () => Promise<void>): ProjectsPageStore {
  const [store] = useState(() => new ProjectsPageStore({ reloadProjects, notifyChatsChanged }));
  useEffect(() => store.start(), [store]);
  return store;
}

/**
 * The entry effects: the sidebar's create request, and "?access=<id>" once the list has loaded and the
 * page is shown (a dialog opened under the loading screen would hold no focus when the screen goes).
 */
function useEntryEffects(projects: readonly Project[] | null, openCreate: () => void, openShare: (project: Project) => void): void {
  const location = useLocation();
  const navigate = useNavigate();
  const state = location.state as ProjectsNavigationState | null;
  useEffect(() => {
    if (!state?.openCreateProject) return;
    openCreate();
    const rest: Record<string, unknown> = { ...state };
    delete rest.openCreateProject;
    void navigate({ pathname: location.pathname, search: location.search, hash: location.hash }, { replace: true, state: Object.keys(rest).length > 0 ? rest : null });
  }, [state, openCreate, navigate, location.pathname, location.search, location.hash]);

  const accessId = new URLSearchParams(location.search).get('access');
  const shown = usePageShown();
  useEffect(() => {
    if (accessId === null || projects === null || !shown) return;
    const project = projects.find((entry) => entry.id === accessId);
    if (project) openShare(project);
    const query = new URLSearchParams(location.search);
    query.delete('access');
    const search = query.toString();
    void navigate({ pathname: location.pathname, search: search === '' ? '' : `?${search}`, hash: location.hash }, { replace: true, state: location.state as unknown });
  }, [accessId, projects, shown, openShare, navigate, location.pathname, location.search, location.hash, location.state]);
}

export function ProjectsPage() {
  const { t } = useTexts('projects');
  const errorText = useApiErrorText();
  const { projects, error, isLoading, reload, fijando, alternarPin } = useProjects();
  const { data: session } = useAuthSession();
  const currentUserId = session?.user.id ?? null;
  const store = useProjectsPageStore(reload);
  const state = useSyncExternalStore(store.subscribe, store.getState);
  const [creating, setCreating] = useState(false);
  const [editing, setEditing] = useState<Project | null>(null);
  const [sharing, setSharing] = useState<Project | null>(null);
  const [archiving, setArchiving] = useState<Project | null>(null);
  const [openCreate] = useState(() => () => setCreating(true));
  useEntryEffects(projects, openCreate, setSharing);

  const saved = async () => {
    await reload();
    setEditing(null);
    toast.success(t('edit.saved'));
  };
  const archive = async (projectId: string) => {
    if (!(await store.archive(projectId))) throw new Error(t('archive.failed'));
    toast.success(t('archive.archived'));
  };
  const restore = async (project: Project) => {
    if (await store.restore(project.id)) toast.success(t('restored'));
  };
  const togglePin = (project: Project) => void alternarPin(project.id, project.pinnedAt === null);

  const body = projectsBody(state, { projects, error });
  const firstLoad = projects === null && isLoading;
  const pageError =
    state.pageError !== null && body.kind !== 'load-failed' ? (
      <Alert variant="destructive" data-testid="projects-page-error">
        <AlertDescription>{errorText(state.pageError)}</AlertDescription>
      </Alert>
    ) : null;

  const menuFocus = useDialogMenuFocus();
  const activeMenu = (project: Project) => {
    const pinning = fijando.has(project.id);
    return (
      <DropdownMenu>
        <ProjectMenuTrigger name={project.name} />
        <DropdownMenuContent align="end" onCloseAutoFocus={menuFocus.onCloseAutoFocus}>
          <DropdownMenuItem disabled={pinning} onSelect={() => togglePin(project)}>
            {project.pinnedAt ? PROJECT_MENU_TEXTS.unpin : PROJECT_MENU_TEXTS.pin}
          </DropdownMenuItem>
          {project.canManageAccess && (
            <>
              <DropdownMenuItem onSelect={() => menuFocus.openDialog(() => setSharing(project))}>{PROJECT_MENU_TEXTS.share}</DropdownMenuItem>
              <DropdownMenuItem onSelect={() => menuFocus.openDialog(() => setEditing(project))}>{PROJECT_MENU_TEXTS.editDetails}</DropdownMenuItem>
              <DropdownMenuSeparator />
              <DropdownMenuItem className="text-destructive" onSelect={() => menuFocus.openDialog(() => setArchiving(project))}>
                {PROJECT_MENU_TEXTS.archive}
              </DropdownMenuItem>
            </>
          )}
        </DropdownMenuContent>
      </DropdownMenu>
    );
  };
  const archivedMenu = (project: Project) => {
    const restoring = state.inFlight.has(project.id);
    return (
      <DropdownMenu>
        <ProjectMenuTrigger name={project.name} />
        <DropdownMenuContent align="end">
          <DropdownMenuItem disabled={restoring} aria-label={t('menu.restoreProject', { name: project.name })} onSelect={() => void restore(project)}>
            {restoring ? t('menu.restoring') : t('menu.restore')}
          </DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
    );
  };
  const cards = (list: readonly Project[]) => (
    <div className={PROJECT_GRID_CLASSES}>
      {list.map((project) => (
        <ProjectCard
          key={project.id}
          project={project}
          currentUserId={currentUserId}
          pinning={fijando.has(project.id)}
          actionInFlight={state.inFlight.has(project.id)}
          onTogglePin={togglePin}
          onArchive={setArchiving}
          onShare={setSharing}
          onEdit={setEditing}
        />
      ))}
    </div>
  );
  const archivedHeading = <h2 className="text-sm font-medium text-muted-foreground">{t('archivedHeading')}</h2>;

  const content = (shown: ProjectsBody) => {
    switch (shown.kind) {
      case 'load-failed':
        return (
          <Alert variant="destructive" className="flex items-center justify-between gap-3">
            <AlertDescription>{t('loadFailed')}</AlertDescription>
            <Button type="button" variant="outline" size="sm" onClick={() => void reload()}>
              {t('retry')}
            </Button>
          </Alert>
        );
      case 'loading':
        return <ProjectsSkeleton />;
      case 'searching':
        return <ProjectsSkeleton label={t('loading.searching')} />;
      case 'list':
        return (
          <>
            {shown.active.length > 0 && <ProjectsTreeTable projects={shown.active} archived={false} actions={activeMenu} aria-label={t('title')} />}
            {shown.archived === null ? (
              <ProjectsSkeleton label={t('loading.archived')} />
            ) : (
              shown.archived.length > 0 && (
                <section className="flex flex-col gap-2">
                  {archivedHeading}
                  <ProjectsTreeTable projects={shown.archived} archived actions={archivedMenu} aria-label={t('archivedHeading')} />
                </section>
              )
            )}
            {shown.archivedFailed ? (
              <Alert variant="destructive" className="flex items-center justify-between gap-3">
                <AlertDescription>{t('loadFailed')}</AlertDescription>
                <Button type="button" variant="outline" size="sm" onClick={() => void store.loadArchived()}>
                  {t('retry')}
                </Button>
              </Alert>
            ) : shown.empty === 'no-matches' ? (
              <p className="text-sm text-muted-foreground">{t('noMatches')}</p>
            ) : shown.empty === 'empty-state' ? (
              <ProjectsEmptyState onCreate={openCreate} />
            ) : null}
          </>
        );
      case 'search-cards':
        if (shown.active.length === 0 && shown.archived.length === 0) return <p className="text-sm text-muted-foreground">{t('noMatches')}</p>;
        return (
          <>
            {shown.active.length > 0 && cards(shown.active)}
            {shown.archived.length > 0 && (
              <section className="flex flex-col gap-3">
                {archivedHeading}
                <ArchivedProjectCards archived={shown.archived} currentUserId={currentUserId} actionsInFlight={state.inFlight} onRestore={(project) => void restore(project)} />
              </section>
            )}
          </>
        );
      case 'archived-cards':
        return (
          <ArchivedProjectsList
            archived={state.archived}
            error={state.archivedError}
            currentUserId={currentUserId}
            actionsInFlight={state.inFlight}
            onRetry={() => void store.loadArchived()}
            onRestore={(project) => void restore(project)}
          />
        );
      case 'empty':
        return <ProjectsEmptyState onCreate={openCreate} />;
      case 'cards':
        return cards(shown.active);
      default: {
        const unknown: never = shown;
        return unknown;
      }
    }
  };

  return (
    <div data-slot="projects-page" data-testid="projects-page" className="flex min-h-0 flex-1 flex-col overflow-y-auto bg-background text-foreground">
      <div className="mx-auto flex w-full max-w-6xl flex-col gap-6 px-6 py-8">
        <header className="flex flex-wrap items-start justify-between gap-4">
          <ProjectsHeader count={projects === null ? null : projects.length} />
          <Button type="button" onClick={openCreate} disabled={firstLoad} className={firstLoad ? 'invisible' : undefined}>
            <Plus aria-hidden="true" />
            {t('newProject')}
          </Button>
        </header>
        <div className="flex flex-wrap items-center gap-3">
          <ToggleGroup aria-label={t('tabs.group')} density="compact">
            <ToggleGroupItem isSelected={state.tab === 'all'} onClick={() => store.setTab('all')}>
              {t('tabs.all')}
            </ToggleGroupItem>
            <ToggleGroupItem isSelected={state.tab === 'archived'} onClick={() => store.setTab('archived')}>
              {t('tabs.archived')}
            </ToggleGroupItem>
          </ToggleGroup>
          <div className="ml-auto flex items-center gap-2">
            <ExpandableSearchField label={t('searchLabel')} value={state.rawSearch} onChange={store.setSearch} compact collapseWhenClosed maxLength={PROJECT_SEARCH_MAX_LENGTH} />
            <ToggleGroup aria-label={t('views.group')} density="compact">
              <ToggleGroupItem isIconOnly isSelected={state.view === 'cards'} aria-label={t('views.cards')} title={t('views.cards')} onClick={() => store.setView('cards')}>
                <LayoutGrid aria-hidden="true" />
              </ToggleGroupItem>
              <ToggleGroupItem isIconOnly isSelected={state.view === 'list'} aria-label={t('views.list')} title={t('views.list')} onClick={() => store.setView('list')}>
                <List aria-hidden="true" />
              </ToggleGroupItem>
            </ToggleGroup>
          </div>
        </div>
        {pageError}
        {content(body)}
      </div>
      <CreateProjectDialog open={creating} onClose={() => setCreating(false)} />
      {editing && <EditProjectDialog key={editing.id} project={editing} onClose={() => setEditing(null)} onSaved={saved} />}
      {sharing && (
        <ProjectAccessDialog
          project={projects?.find((entry) => entry.id === sharing.id) ?? sharing}
          onClose={() => setSharing(null)}
          onChanged={reload}
        />
      )}
      <ArchiveProjectDialog project={archiving} onClose={() => setArchiving(null)} onArchive={archive} />
    </div>
  );
}
