// "/projects/:id": one project's contents at a glance. Its tabs are the documents, the assets and
// one per surface kind with a hub tab, whose cards the kind draws. The open tab and the documents'
// folder live in the query (a tab change replaces the entry, a folder change pushes one); the data
// comes from `ProjectHubStore` through `useProjectHub`; the header renames and re-icons the
// project, the toolbar holds the tabs, the search of each project and tab, the project's actions
// and "New".
import { ChevronDown, MoreHorizontal, Plus } from 'lucide-react';
import { createElement, useState } from 'react';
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
import type { ProjectPermissionChecker } from '../projects/projectPermissions';
import {
  ASSETS_TAB,
  DOCUMENTS_TAB,
  PROJECT_HUB_SEARCH_MAX_LENGTH,
  PROJECT_TITLE_MAX_CHARS,
  createMenuView,
  filterBySearch,
  hubCreateEntries,
  hubSearchKey,
  projectHubFolder,
  projectHubTab,
  projectHubTabs,
  queryWithFolder,
  queryWithTab,
  truncateCodePoints,
  type HubCreateEntry,
  type HubSearches,
  type ProjectHubTab,
} from './projectHubModel';
import {
  HubNoResults,
  ProjectHubBreadcrumb,
  ProjectHubErrorPage,
  ProjectHubLoadingPage,
  ProjectHubTabButton,
  hubListView,
  useHubListsLoaded,
} from './projectHubParts';
import { isProjectHubLoaded, type HubList, type ProjectHubStore } from './projectHubStore';
import type { AnySurfaceKind, SurfaceHubDefinition } from './surfaceKinds';
import { useSurfaceKinds } from './SurfaceKindsProvider';
import { useProjectHub } from './useProjectHub';
import { projectSurfaceHref } from './workspaceLinks';

interface UploadRequest {
  folder: string;
  selection?: FileSelection;
}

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
  const tabs = projectHubTabs(useSurfaceKinds());
  const tab = projectHubTab(query.get('tab'), tabs);
  const folder = projectHubFolder(query);
  const [searches, setSearches] = useState<HubSearches>({});
  const { state, store } = useProjectHub(projectId);
  const listsLoaded = useHubListsLoaded(tabs);

  const chooseTab = (next: string) => void navigate({ search: queryWithTab(location.search, next, tabs) }, { replace: true });
  const openFolder = (path: string) => void navigate({ search: queryWithFolder(location.search, path) });
  const searchOf = (of: string) => searches[hubSearchKey(projectId, of)] ?? '';
  const setSearch = (of: string, value: string) => setSearches((current) => ({ ...current, [hubSearchKey(projectId, of)]: value }));
  useRememberedDocumentFolder(projectId, folder, tab === DOCUMENTS_TAB);

  if (state.pageError !== null) return <ProjectHubErrorPage projectId={projectId} error={state.pageError} onRetry={() => void store.load(true)} />;
  if (!isProjectHubLoaded(state) || !listsLoaded || state.project === null) return <ProjectHubLoadingPage projectId={projectId} tab={tabs.find((of) => of.id === tab)} />;
  return (
    <ProjectHubContent
      key={projectId}
      store={store}
      project={state.project}
      tabs={tabs}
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
  tabs: readonly ProjectHubTab[];
  tab: string;
  /** The query names the tab (the breadcrumb then shows it). */
  tabGiven: boolean;
  folder: string;
  search: HubSearch;
  onChooseTab: (tab: string) => void;
  onOpenFolder: (path: string) => void;
}

interface HubSearch {
  of: (tab: string) => string;
  set: (tab: string, value: string) => void;
}

/** A list's number on its tab: a failed list counts none. */
function countOf(list: HubList | undefined): number {
  return list === undefined || list.failed ? 0 : (list.items?.length ?? 0);
}

function ProjectHubContent({ store, project: detail, tabs, tab, tabGiven, folder, search, onChooseTab, onOpenFolder }: ProjectHubContentProps) {
  const { t } = useTexts('panels');
  const navigate = useNavigate();
  const projects = useProjects();
  const state = store.getState();
  const projectId = store.projectId;
  const entry = projects.projects?.find((project) => project.id === projectId) ?? null;
  const name = entry?.name ?? detail.name;
  const appearance = entry?.appearance ?? detail.appearance ?? null;
  const permissions = useProjectPermissions(projectId);
  const createMenu = createMenuView(permissions, hubCreateEntries(tabs));
  const [upload, setUpload] = useState<UploadRequest | null>(null);
  const [dialog, setDialog] = useState<'share' | 'edit' | 'archive' | null>(null);
  const [memoryOpen, setMemoryOpen] = useState(false);
  const [savingAppearance, setSavingAppearance] = useState(false);
  const reloadAll = () => Promise.all([projects.reload(), store.load(false)]);
  const reload = () => void store.load(false);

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

  const archive = async () => {
    await archiveProjectOrFail(projectId, t('hub.archiveFailed'));
    dispatchWindowEvent(CHATS_CHANGED_EVENT);
    await projects.reload();
    toast.success(t('hub.archived'));
    void navigate('/projects', { replace: true });
  };

  const startCreate = (entry: HubCreateEntry) => {
    if (entry.href === null) {
      setUpload({ folder: tab === DOCUMENTS_TAB ? folder : '' });
      onChooseTab(DOCUMENTS_TAB);
      return;
    }
    void navigate(entry.href(projectId));
  };

  const cutName = truncateCodePoints(name, PROJECT_TITLE_MAX_CHARS);
  const shownName = (
    <span title={cutName.cut ? name : undefined} data-testid="project-hub-name">
      {cutName.text}
    </span>
  );
  const shownTab = tabs.find((of) => of.id === tab);
  const searchLabel = tab === DOCUMENTS_TAB ? t('hub.searchDocuments') : t('hub.searchTab', { tab });
  const panelProps = (of: string) => ({ id: `project-hub-panel-${of}`, role: 'tabpanel', 'aria-labelledby': `project-hub-tab-${of}`, 'data-testid': `project-hub-panel-${of}` });

  return (
    <div data-testid="project-hub" className="flex min-h-0 flex-1 flex-col bg-background text-foreground">
      <ProjectHubBreadcrumb
        projectId={projectId}
        name={name}
        appearance={appearance}
        tab={tabGiven && shownTab !== undefined ? { id: tab, label: shownTab.label(t) } : undefined}
        folder={tab === DOCUMENTS_TAB ? folder : ''}
      />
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
              {tabs
                .filter((of) => of.hasButton)
                .map((of) => (
                  <ProjectHubTabButton
                    key={of.id}
                    tab={of.id}
                    label={of.label(t)}
                    selected={tab === of.id}
                    count={of.kind === undefined ? null : countOf(state.lists[of.kind.kind])}
                    onSelect={() => onChooseTab(of.id)}
                  />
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

          {shownTab?.kind?.hub !== undefined ? (
            <div {...panelProps(tab)}>
              <KindTab
                key={tab}
                definition={shownTab.kind}
                hub={shownTab.kind.hub}
                store={store}
                list={state.lists[shownTab.kind.kind]}
                search={search.of(tab)}
                onClearSearch={() => search.set(tab, '')}
                permissions={permissions}
              />
            </div>
          ) : null}
          <div {...panelProps(DOCUMENTS_TAB)} hidden={tab !== DOCUMENTS_TAB}>
            <DocumentsBrowser
              key={projectId}
              projectId={projectId}
              folderNavigation={{ folder, onNavigate: onOpenFolder }}
              search={{ value: search.of(DOCUMENTS_TAB), onChange: (value) => search.set(DOCUMENTS_TAB, value) }}
              onRequestUpload={(target, selection) => setUpload(selection ? { folder: target, selection } : { folder: target })}
              onOpenDocument={(document) => void navigate(projectSurfaceHref(projectId, `document:${document.id}`))}
              documentHref={(document) => projectSurfaceHref(projectId, `document:${document.id}`)}
              onChanged={reload}
            />
          </div>
          {tab === ASSETS_TAB ? (
            <div {...panelProps(ASSETS_TAB)}>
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

interface KindTabProps {
  definition: AnySurfaceKind;
  hub: SurfaceHubDefinition<unknown>;
  store: ProjectHubStore;
  list: HubList | undefined;
  search: string;
  onClearSearch: () => void;
  permissions: ProjectPermissionChecker;
}

/** A kind's tab: its cards of the items the search leaves, or "No results found." when it leaves none. */
function KindTab({ definition, hub, store, list, search, onClearSearch, permissions }: KindTabProps) {
  const failed = list?.failed === true;
  const items = filterBySearch(list?.items ?? [], search, hub.searchText);
  if (search.trim() !== '' && items.length === 0 && !failed) return <HubNoResults onClear={onClearSearch} />;
  const { projectId } = store;
  // The kind's view is made once per definition and kept, as a panel's is.
  return createElement(hubListView(definition, hub), {
    projectId,
    items,
    failed,
    reload: () => store.load(false),
    update: (change) => store.update(definition.kind, change),
    create: hub.create === undefined ? null : { href: hub.create.href(projectId), deniedReason: permissions.deniedReason(hub.create.permission) },
  });
}

type CheckedEntry = HubCreateEntry & { deniedReason: string | undefined };

interface CreateMenuProps {
  deniedReason: string | undefined;
  entries: readonly CheckedEntry[];
  onCreate: (entry: HubCreateEntry) => void;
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
          <ProjectHubCreateItem key={entry.id} entry={entry} onCreate={onCreate} />
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

function ProjectHubCreateItem({ entry, onCreate }: { entry: CheckedEntry; onCreate: (entry: HubCreateEntry) => void }) {
  const { t } = useTexts('panels');
  const { deniedReason } = entry;
  const item = (
    <DropdownMenuItem disabled={deniedReason !== undefined} onSelect={() => onCreate(entry)} data-testid={`project-hub-create-${entry.id}`}>
      {entry.label(t)}
    </DropdownMenuItem>
  );
  return deniedReason === undefined ? item : <div {...permissionDeniedProps(deniedReason)}>{item}</div>;
}

