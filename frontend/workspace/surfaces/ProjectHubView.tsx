// "/projects/:id": one project's contents at a glance. The open tab and the documents' folder live
// in the query (a tab change replaces the entry, a folder change pushes one); the data comes from
// `ProjectHubStore` through `useProjectHub`; the header renames and re-icons the project, the
// toolbar holds the tabs, the search of each project and tab, the project's actions and "New".
import { ChevronDown, MoreHorizontal, Plus } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { useLocation, useNavigate, useParams } from 'react-router';
import {
  Button,
  CHATS_CHANGED_EVENT,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  ExpandableSearchField,
  ProjectIcon,
  apiRoute,
  dispatchWindowEvent,
  requestApi,
  toast,
  useTexts,
  type ProjectAppearance,
} from '../../platform';
import type { AutomationSummary, AutomationDetails } from '../../automations/contracts';
import type { FileSelection } from '../documents/droppedFiles';
import { DocumentsBrowser } from '../documents/browser/DocumentsBrowser';
import { useRememberedDocumentFolder } from '../documents/folderMemory';
import { ProjectAssetsPanel } from '../documents/ProjectAssetsPanel';
import { ProjectMemoryPanel } from '../documents/ProjectMemoryPanel';
import { UploadDocumentsDialog } from '../documents/UploadDocumentsDialog';
import { ArchiveProjectDialog } from '../projects/ArchiveProjectDialog';
import { ProjectCloneStatus } from '../projects/CloneStatusViews';
import { EditProjectDialog } from '../projects/EditProjectDialog';
import { ProjectAccessDialog } from '../projects/ProjectAccessDialog';
import { ProjectAppearancePicker } from '../projects/ProjectAppearancePicker';
import { ProjectNameInlineEditor } from '../projects/ProjectNameInlineEditor';
import { permissionDeniedProps } from '../projects/projectPermissions';
import type { Project } from '../projects/projectRecords';
import { updateProject } from '../projects/projectsClient';
import { PROJECT_MENU_TEXTS } from '../projects/projectsTexts';
import { useProjects } from '../projects/ProjectsContext';
import { useProjectPermissions } from '../projects/useProjectPermissions';
import {
  PROJECT_HUB_SEARCH_MAX_LENGTH,
  PROJECT_HUB_TAB_BUTTONS,
  PROJECT_TITLE_MAX_CHARS,
  createMenuView,
  filterBySearch,
  hubSearchKey,
  newComposeHref,
  newParameterTableHref,
  projectHubFolder,
  projectHubTab,
  queryWithFolder,
  queryWithTab,
  truncateCodePoints,
  type CreateEntryId,
  type HubSearches,
  type ProjectHubTabId,
} from './projectHubModel';
import {
  HubNoResults,
  ProjectHubAppList,
  ProjectHubAutomationList,
  ProjectHubBreadcrumb,
  ProjectHubErrorPage,
  ProjectHubLoadingPage,
  ProjectHubTab,
} from './projectHubParts';
import { isProjectHubLoaded, type ProjectHubStore } from './projectHubStore';
import { useProjectHub } from './useProjectHub';
import { projectSurfaceHref } from './workspaceLinks';
import { useWorkspaceParts } from './workspaceParts';

interface UploadRequest {
  folder: string;
  selection?: FileSelection;
}

type AutomationEditing = Pick<AutomationSummary, 'id' | 'name' | 'description'> & { projectId: string };

/** Archives the project; a refusal fails with the text the archive dialog shows. */
async function archiveProjectOrFail(projectId: string, failureText: string): Promise<void> {
  try {
    await requestApi(apiRoute('projects', projectId, 'archive'), { method: 'PUT' });
  } catch {
    throw new Error(failureText);
  }
}

export function ProjectHubView() {
  const { id: projectId = '' } = useParams();
  const location = useLocation();
  const navigate = useNavigate();
  const query = new URLSearchParams(location.search);
  const tab = projectHubTab(query.get('tab'));
  const folder = projectHubFolder(query);
  const [searches, setSearches] = useState<HubSearches>({});
  const { state, store } = useProjectHub(projectId);

  const chooseTab = (next: ProjectHubTabId) => void navigate({ search: queryWithTab(location.search, next) }, { replace: true });
  const openFolder = (path: string) => void navigate({ search: queryWithFolder(location.search, path) });
  const searchOf = (of: ProjectHubTabId) => searches[hubSearchKey(projectId, of)] ?? '';
  const setSearch = (of: ProjectHubTabId, value: string) => setSearches((current) => ({ ...current, [hubSearchKey(projectId, of)]: value }));
  useRememberedDocumentFolder(projectId, folder, tab === 'documents');

  if (state.pageError !== null) return <ProjectHubErrorPage projectId={projectId} error={state.pageError} onRetry={() => void store.load(true)} />;
  if (!isProjectHubLoaded(state) || state.project === null) return <ProjectHubLoadingPage projectId={projectId} tab={tab} />;
  return (
    <ProjectHubContent
      key={projectId}
      store={store}
      project={state.project}
      tab={tab}
      tabGiven={query.has('tab')}
      folder={folder}
      search={{ of: searchOf, set: setSearch }}
      onChooseTab={chooseTab}
      onOpenFolder={openFolder}
    />
  );
}

interface ProjectHubContentProps {
  store: ProjectHubStore;
  project: Project;
  tab: ProjectHubTabId;
  /** The query names the tab (the breadcrumb then shows it). */
  tabGiven: boolean;
  folder: string;
  search: { of: (tab: ProjectHubTabId) => string; set: (tab: ProjectHubTabId, value: string) => void };
  onChooseTab: (tab: ProjectHubTabId) => void;
  onOpenFolder: (path: string) => void;
}

function ProjectHubContent({ store, project: detail, tab, tabGiven, folder, search, onChooseTab, onOpenFolder }: ProjectHubContentProps) {
  const { t } = useTexts('panels');
  const navigate = useNavigate();
  const projects = useProjects();
  const parts = useWorkspaceParts();
  const state = store.getState();
  const projectId = store.projectId;
  const entry = projects.projects?.find((project) => project.id === projectId) ?? null;
  const name = entry?.name ?? detail.name;
  const appearance = entry?.appearance ?? detail.appearance ?? null;
  const permissions = useProjectPermissions(projectId);
  const createMenu = createMenuView(permissions);
  const pinned = parts.sidebar.usePinnedAutomations(projects.projects);
  const [upload, setUpload] = useState<UploadRequest | null>(null);
  const [editingAutomation, setEditingAutomation] = useState<AutomationEditing | null>(null);
  const [dialog, setDialog] = useState<'share' | 'edit' | 'archive' | null>(null);
  const [memoryOpen, setMemoryOpen] = useState(false);
  const [savingAppearance, setSavingAppearance] = useState(false);
  const reloadAll = () => Promise.all([projects.reload(), store.load(false)]);
  const reload = () => void store.load(false);

  const automations = filterBySearch(state.automations ?? [], search.of('automations'), (item) => `${item.name} ${item.description}`);
  const apps = filterBySearch(state.apps ?? [], search.of('apps'), (item) => `${item.name} ${item.description ?? ''}`);
  const tables = filterBySearch(state.tables ?? [], search.of('parameters'), (item) => `${item.name} ${item.slug}`);

  const changeAppearance = async (next: ProjectAppearance | null) => {
    if (savingAppearance) return;
    setSavingAppearance(true);
    try {
      await updateProject(projectId, { appearance: next });
      await reloadAll();
    } catch {
      toast.error(t('hub.iconFailed'), t('hub.tryAgain'));
    } finally {
      setSavingAppearance(false);
    }
  };

  const togglePin = (automation: AutomationSummary) => {
    if (pinned.pinning.has(automation.id)) return;
    const pinning = !pinned.ids.has(automation.id);
    pinned.setPinned({ ...automation, projectId }, pinning).then(
      () => toast.success(pinning ? t('hub.automations.pinned') : t('hub.automations.unpinned')),
      (failure: unknown) => {
        const message = failure instanceof Error && failure.message !== '' ? failure.message : t('hub.tryAgain');
        toast.error(pinning ? t('hub.automations.pinFailed') : t('hub.automations.unpinFailed'), message);
      },
    );
  };

  const saveAutomation = async (automationId: string, details: AutomationDetails) => {
    if (editingAutomation?.id !== automationId) throw new Error(t('hub.automations.gone'));
    await parts.sidebar.updateAutomationDetails(projectId, automationId, details);
    await store.load(false);
    toast.success(t('hub.automations.detailsUpdated'));
  };

  const archive = async () => {
    await archiveProjectOrFail(projectId, t('hub.archiveFailed'));
    dispatchWindowEvent(CHATS_CHANGED_EVENT);
    await projects.reload();
    toast.success(t('hub.archived'));
    void navigate('/projects', { replace: true });
  };

  const startCreate = (id: CreateEntryId) => {
    if (id === 'document') {
      setUpload({ folder: tab === 'documents' ? folder : '' });
      onChooseTab('documents');
      return;
    }
    void navigate(id === 'parameterTable' ? newParameterTableHref(projectId) : newComposeHref(id, projectId));
  };

  const cutName = truncateCodePoints(name, PROJECT_TITLE_MAX_CHARS);
  const shownName = (
    <span title={cutName.cut ? name : undefined} data-testid="project-hub-name">
      {cutName.text}
    </span>
  );
  const counts: Record<ProjectHubTabId, number | null> = {
    automations: state.automations?.length ?? 0,
    apps: state.appsError ? 0 : (state.apps?.length ?? 0),
    documents: null,
    parameters: state.tablesError ? 0 : (state.tables?.length ?? 0),
    assets: null,
  };
  const searchLabel = tab === 'documents' ? t('hub.searchDocuments') : t('hub.searchTab', { tab });
  const panelProps = (of: ProjectHubTabId) => ({ id: `project-hub-panel-${of}`, role: 'tabpanel', 'aria-labelledby': `project-hub-tab-${of}`, 'data-testid': `project-hub-panel-${of}` });
  const noResults = (of: ProjectHubTabId, filteredEmpty: boolean, errorSet: boolean): ReactNode =>
    search.of(of).trim() !== '' && filteredEmpty && !errorSet ? <HubNoResults onClear={() => search.set(of, '')} /> : null;

  return (
    <div data-testid="project-hub" className="flex min-h-0 flex-1 flex-col bg-background text-foreground">
      <ProjectHubBreadcrumb projectId={projectId} name={name} appearance={appearance} tab={tabGiven ? tab : undefined} folder={tab === 'documents' ? folder : ''} />
      <div className="min-h-0 flex-1 overflow-y-auto">
        <div className="mx-auto flex w-full max-w-6xl flex-col gap-6 px-6 py-6">
          <header className="flex flex-col gap-2">
            <h1 aria-label={name} data-testid="project-hub-title" className="flex min-w-0 items-center gap-2 text-2xl font-semibold tracking-tight">
              {entry?.canManageAccess ? (
                <ProjectAppearancePicker isHeader value={appearance} disabled={savingAppearance} onChange={(next) => void changeAppearance(next)} />
              ) : (
                <ProjectIcon appearance={appearance} className="size-6 shrink-0" />
              )}
              {entry?.canManageAccess ? (
                <ProjectNameInlineEditor key={projectId} projectId={projectId} name={name} displayName={shownName} onSaved={() => reloadAll()} />
              ) : (
                shownName
              )}
            </h1>
            <ProjectCloneStatus projectId={projectId} />
          </header>

          <div className="flex flex-wrap items-center justify-between gap-3">
            <div role="tablist" aria-label={t('hub.contents')} className="flex flex-wrap items-center gap-1">
              {PROJECT_HUB_TAB_BUTTONS.map((of) => (
                <ProjectHubTab key={of} tab={of} selected={tab === of} count={counts[of]} onSelect={() => onChooseTab(of)} />
              ))}
            </div>
            <div data-testid="project-hub-create-group" className="ml-auto flex items-center gap-2">
              <ProjectMemoryPanel projectId={projectId} chatId={null} canManage={detail.canManageAccess === true} open={memoryOpen} onOpenChange={setMemoryOpen} />
              <div data-testid="project-hub-search">
                <ExpandableSearchField
                key={hubSearchKey(projectId, tab)}
                compact
                label={searchLabel}
                value={search.of(tab)}
                onChange={(value) => search.set(tab, value)}
                maxLength={PROJECT_HUB_SEARCH_MAX_LENGTH}
                />
              </div>
              {entry !== null ? (
                <DropdownMenu modal={false}>
                  <DropdownMenuTrigger asChild>
                    <Button type="button" variant="outline" size="icon" aria-label={t('hub.actionsFor', { name })} title={t('hub.actionsTooltip')} data-testid="project-hub-actions" className="size-8">
                      <MoreHorizontal aria-hidden="true" />
                    </Button>
                  </DropdownMenuTrigger>
                  <DropdownMenuContent align="end">
                    <DropdownMenuItem onSelect={() => setMemoryOpen(true)}>{t('hub.memory')}</DropdownMenuItem>
                    <DropdownMenuItem
                      disabled={projects.fijando.has(projectId)}
                      title={projects.fijando.has(projectId) ? t('hub.pinBusy') : undefined}
                      onSelect={() => void projects.alternarPin(projectId, entry.pinnedAt === null)}
                    >
                      {entry.pinnedAt === null ? PROJECT_MENU_TEXTS.pin : PROJECT_MENU_TEXTS.unpin}
                    </DropdownMenuItem>
                    {entry.canManageAccess ? (
                      <>
                        <DropdownMenuItem onSelect={() => setDialog('share')}>{PROJECT_MENU_TEXTS.share}</DropdownMenuItem>
                        <DropdownMenuItem onSelect={() => setDialog('edit')}>{PROJECT_MENU_TEXTS.editDetails}</DropdownMenuItem>
                        <DropdownMenuSeparator />
                        <DropdownMenuItem className="text-destructive" onSelect={() => setDialog('archive')}>
                          {PROJECT_MENU_TEXTS.archive}
                        </DropdownMenuItem>
                      </>
                    ) : null}
                  </DropdownMenuContent>
                </DropdownMenu>
              ) : null}
              <CreateMenu deniedReason={createMenu.deniedReason} entries={createMenu.entries} onCreate={startCreate} />
            </div>
          </div>

          {tab === 'automations' ? (
            <div {...panelProps('automations')}>
              {noResults('automations', automations.length === 0, false) ?? (
                <ProjectHubAutomationList
                  projectId={projectId}
                  automations={automations}
                  createHref={newComposeHref('automation', projectId)}
                  createDeniedReason={permissions.deniedReason('automation.edit')}
                  pinnedIds={pinned.ids}
                  pinningIds={pinned.pinning}
                  onTogglePin={togglePin}
                  onEdit={(automation) => setEditingAutomation({ id: automation.id, name: automation.name, description: automation.description, projectId })}
                />
              )}
            </div>
          ) : null}
          {tab === 'apps' ? (
            <div {...panelProps('apps')}>
              {noResults('apps', apps.length === 0, state.appsError) ?? (
                <ProjectHubAppList
                  projectId={projectId}
                  apps={apps}
                  appsError={state.appsError}
                  onRetry={reload}
                  createHref={newComposeHref('app', projectId)}
                  createDeniedReason={permissions.deniedReason('app.edit')}
                  onRenamed={(app) => {
                    store.mergeApp(app);
                    reload();
                  }}
                />
              )}
            </div>
          ) : null}
          {tab === 'parameters' ? (
            <div {...panelProps('parameters')}>
              {noResults('parameters', tables.length === 0, state.tablesError) ?? (
                <parts.ParameterTableList
                  projectId={projectId}
                  tables={tables}
                  hasError={state.tablesError}
                  onRetry={reload}
                  onCreate={() => void navigate(newParameterTableHref(projectId))}
                  isCreateDisabled={!permissions.can('paramtable.edit')}
                />
              )}
            </div>
          ) : null}
          <div {...panelProps('documents')} hidden={tab !== 'documents'}>
            <DocumentsBrowser
              key={projectId}
              projectId={projectId}
              folderNavigation={{ folder, onNavigate: onOpenFolder }}
              search={{ value: search.of('documents'), onChange: (value) => search.set('documents', value) }}
              onRequestUpload={(target, selection) => setUpload(selection ? { folder: target, selection } : { folder: target })}
              onOpenDocument={(document) => void navigate(projectSurfaceHref(projectId, `document:${document.id}`))}
              documentHref={(document) => projectSurfaceHref(projectId, `document:${document.id}`)}
              onChanged={reload}
            />
          </div>
          {tab === 'assets' ? (
            <div {...panelProps('assets')}>
              <ProjectAssetsPanel key={projectId} projectId={projectId} />
            </div>
          ) : null}
        </div>
      </div>

      <UploadDocumentsDialog
        projectId={projectId}
        isOpen={upload !== null}
        initialFolder={upload?.folder ?? folder}
        {...(upload?.selection ? { initialSelection: upload.selection } : {})}
        onClose={() => setUpload(null)}
        onUploadStarted={onOpenFolder}
      />
      {editingAutomation !== null ? (
        <parts.sidebar.AutomationDetailsDialog
          automation={editingAutomation}
          onClose={() => setEditingAutomation(null)}
          onSave={saveAutomation}
          testIdPrefix="project-hub-automation-edit"
        />
      ) : null}
      {dialog === 'share' && entry !== null ? <ProjectAccessDialog project={entry} onClose={() => setDialog(null)} onChanged={() => projects.reload()} /> : null}
      {dialog === 'edit' && entry !== null ? (
        <EditProjectDialog
          project={entry}
          onClose={() => setDialog(null)}
          onSaved={async () => {
            await reloadAll();
            setDialog(null);
            toast.success(t('hub.detailsUpdated'));
          }}
        />
      ) : null}
      <ArchiveProjectDialog project={dialog === 'archive' ? { id: projectId, name } : null} onClose={() => setDialog(null)} onArchive={archive} />
    </div>
  );
}

interface CreateMenuProps {
  deniedReason: string | undefined;
  entries: readonly { id: CreateEntryId; deniedReason: string | undefined }[];
  onCreate: (id: CreateEntryId) => void;
}

/** "New": each entry checks its own permission; a denied one stays visible, disabled, with the reason. */
function CreateMenu({ deniedReason, entries, onCreate }: CreateMenuProps) {
  const { t } = useTexts('panels');
  const label = (
    <>
      <Plus aria-hidden="true" />
      {t('hub.newButton')}
      <ChevronDown aria-hidden="true" />
    </>
  );
  if (deniedReason !== undefined) {
    return (
      <span {...permissionDeniedProps(deniedReason)}>
        <Button type="button" size="sm" disabled data-testid="project-hub-create">
          {label}
        </Button>
      </span>
    );
  }
  return (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger asChild>
        <Button type="button" size="sm" data-testid="project-hub-create">
          {label}
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        {entries.map((entry) => (
          <ProjectHubCreateItem key={entry.id} id={entry.id} deniedReason={entry.deniedReason} onCreate={onCreate} />
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

function ProjectHubCreateItem({ id, deniedReason, onCreate }: { id: CreateEntryId; deniedReason: string | undefined; onCreate: (id: CreateEntryId) => void }) {
  const { t } = useTexts('panels');
  const item = (
    <DropdownMenuItem disabled={deniedReason !== undefined} onSelect={() => onCreate(id)} data-testid={`project-hub-create-${id}`}>
      {t(`hub.create.${id}`)}
    </DropdownMenuItem>
  );
  return deniedReason === undefined ? item : <div {...permissionDeniedProps(deniedReason)}>{item}</div>;
}

