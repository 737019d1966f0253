// The Apps' kinds of surfaces in the project workspace: an App (named by its declaration
// reference, "app:aa:<appId>") and a parameter table. Their panels load on demand.
import { AppWindow, Blocks, LayoutGrid, Table2 } from 'lucide-react';
import { createElement } from 'react';
import {
  APP_DECLARATION_CHANGED_EVENT,
  PARAMETER_TABLES_CHANGED_EVENT,
  PROJECT_APPS_CHANGED_EVENT,
  dispatchWindowEvent,
  invalidateParameterTables,
  invalidateProjectApps,
  routePath,
  toAppDeclarationRef,
} from '../../platform';
import {
  PROJECT_RESOURCES_RETRY_GROUP,
  parameterTableSurfaceId,
  parseAppSurface,
  parseParameterTableSurface,
  type SurfaceKindDefinition,
} from '../../workspace/contracts';
import { fetchProjectApps, type AppSummary } from '../catalog/appsClient';
import { ParameterTablesLoadError, loadProjectParameterTables, type ParameterTableListItem } from '../parameterTables/parameterTablesClient';
import { AppActionsMenuOnDemand } from '../pinning/appActionsMenuOnDemand';
import { ParameterTableWorkspaceProvider } from './ParameterTableWorkspaceProvider';

export const APP_KIND = 'app';
export const PARAMETER_TABLE_KIND = 'parameter-table';

const panels = () => import('./appSurfacePanels');

/** A declaration reference with no App after its prefix. */
const EMPTY_DECLARATION_REF = 'aa:';

/** The new chat that starts an App in the project. */
function newAppHref(projectId: string): string {
  return `${routePath('newChat')}?${new URLSearchParams({ compose: 'app', project: projectId }).toString()}`;
}

/** Apps that can be opened: with a declaration, and not disabled. */
export function isOpenableApp(app: AppSummary): app is AppSummary & { appId: string } {
  return app.appId !== null && app.appId !== '' && app.status !== 'disabled';
}

export const appSurfaceKind: SurfaceKindDefinition<AppSummary> = {
  kind: APP_KIND,
  parse: parseAppSurface,
  ref: (id) => `${APP_KIND}:${id}`,
  icon: LayoutGrid,
  label: (t, known) => known ?? t('surfaces.workspace.app'),
  storage: { ids: 'openAppIds', labels: 'appLabels' },
  panel: { load: () => panels().then((module) => module.AppSurfacePanel), testId: 'contextual-app-panel', annotatable: false },
  inventory: {
    key: (projectId) => `project:${projectId}:apps`,
    load: fetchProjectApps,
    retryGroup: PROJECT_RESOURCES_RETRY_GROUP,
    changedBy: { event: PROJECT_APPS_CHANGED_EVENT, emptyMeansEveryProject: true },
    serverChanges: {
      kind: 'apps',
      onChange: (projectId) => {
        invalidateProjectApps(projectId);
        dispatchWindowEvent(APP_DECLARATION_CHANGED_EVENT);
      },
    },
    entry: (app) => (isOpenableApp(app) ? { id: toAppDeclarationRef(app.appId), itemId: app.id, name: app.name, label: app.name, searchText: app.name } : null),
  },
  picker: { category: 'apps', order: 20, title: (t) => t('surfaces.picker.apps') },
  menu: {
    title: (t) => t('surfaces.menus.apps'),
    loading: (t) => t('surfaces.menus.loadingApps'),
    failed: (t) => t('surfaces.menus.appsFailed'),
    retryLabel: (t) => t('surfaces.menus.retryAppsAndAgents'),
    empty: (t) => t('surfaces.menus.noApps'),
  },
  activeWhenNamed: true,
  closeFallback: { group: 'working', order: 10 },
  afterClose: { groups: ['primary', 'working'] },
  agentOpens: 'open',
  agentCloses: 'to-agent-opened',
  route: {
    label: 'App',
    keepsPanelMounted: true,
    // "/apps/<App>" opens an App without a project, the project chosen afterwards.
    ownPath: { segment: 'apps', id: toAppDeclarationRef, home: '/apps' },
    keptAcrossProjects: true,
    panelCarriesAppId: true,
    resource: { read: (id) => (id === EMPTY_DECLARATION_REF ? null : { id: toAppDeclarationRef(id) }) },
  },
  link: { carries: ['appView', 'appFilters'] },
  context: { order: 20, openField: 'openAppIds', activeField: 'activeAppId' },
  sidebar: {
    order: 30,
    testIds: { section: 'apps', row: 'app' },
    heading: (t) => t('sections.apps'),
    noun: (t) => t('disclosure.nouns.apps'),
    unavailable: (t) => t('unavailable.apps'),
    icon: AppWindow,
    // Every App of the project shows, also those that cannot be opened yet.
    row: (app) => ({ id: toAppDeclarationRef(app.appId ?? app.id), itemId: app.id, name: app.name }),
    Actions: ({ item, optionsClassName }) => createElement(AppActionsMenuOnDemand, { app: item, className: optionsClassName }),
  },
  pin: { key: (app) => `${APP_KIND}:${app.id}` },
  projectsPage: { group: 'apps', order: 20, label: (t) => t('tree.kinds.apps'), icon: Blocks },
  // An App opens on its own page, wherever it lives.
  search: { resultKind: APP_KIND, order: 40, label: (t) => t('search.kinds.app'), icon: AppWindow, href: (result) => routePath('app', { appId: toAppDeclarationRef(result.id) }) },
  hub: {
    tab: 'apps',
    order: 20,
    label: (t) => t('hub.tabs.apps'),
    rereadOn: { change: true },
    searchText: (app) => `${app.name} ${app.description ?? ''}`,
    create: { id: 'app', label: (t) => t('hub.create.app'), permission: 'app.edit', href: newAppHref },
    placeholder: { card: 'h-40' },
    load: () => import('./AppHubList').then((module) => module.AppHubList),
  },
};

export const parameterTableSurfaceKind: SurfaceKindDefinition<ParameterTableListItem> = {
  kind: PARAMETER_TABLE_KIND,
  parse: parseParameterTableSurface,
  ref: parameterTableSurfaceId,
  icon: Table2,
  label: (t, known) => known ?? t('surfaces.workspace.parameterTable'),
  labelFromInventory: true,
  storage: { ids: 'openParameterTableIds' },
  panel: { load: () => panels().then((module) => module.ParameterTableSurfacePanel) },
  inventory: {
    key: (projectId) => `project:${projectId}:parameters-inventory`,
    load: loadProjectParameterTables,
    retryGroup: PROJECT_RESOURCES_RETRY_GROUP,
    changedBy: { event: PARAMETER_TABLES_CHANGED_EVENT },
    serverChanges: { kind: 'parameter-tables', onChange: (projectId) => invalidateParameterTables(projectId) },
    partial: (error) => (error instanceof ParameterTablesLoadError ? { items: error.items, message: error.message } : null),
    entry: (table) => ({ id: table.id, itemId: table.id, name: table.name, secondary: table.slug, searchText: `${table.name} ${table.slug}` }),
  },
  picker: { category: 'parameter-tables', order: 30, title: (t) => t('surfaces.picker.parameterTables') },
  menu: {
    title: (t) => t('surfaces.menus.parameterTables'),
    loading: (t) => t('surfaces.menus.loadingParameterTables'),
    failed: (t) => t('surfaces.menus.parameterTablesFailed'),
    retryLabel: (t) => t('surfaces.menus.retryParameterTables'),
    empty: (t) => t('surfaces.menus.noParameterTables'),
    listsPartial: true,
  },
  followsInventory: 'close-removed',
  closeFallback: { group: 'working', order: 50 },
  afterClose: { groups: ['primary', 'working', 'reference'] },
  agentOpens: 'open',
  agentCloses: 'tab',
  Provider: ParameterTableWorkspaceProvider,
  route: { label: 'Parameter table', keepsPanelMounted: true, projectPath: { segment: 'parameter-tables' } },
  context: { order: 40, openField: 'openParameterTableIds' },
  sidebar: {
    order: 40,
    testIds: { section: 'parameter-tables', row: 'parameter-table' },
    heading: (t) => t('sections.parameterTables'),
    noun: (t) => t('disclosure.nouns.parameterTables'),
    unavailable: (t, failure) => {
      const part = failure instanceof ParameterTablesLoadError ? failure.unavailable : 'all';
      if (part === 'drafts') return t('unavailable.parameterDrafts');
      return part === 'tables' ? t('unavailable.savedParameterTables') : t('unavailable.parameterTables');
    },
    row: (table) => ({ id: table.id, itemId: table.id, name: table.name }),
  },
  projectsPage: { group: 'parameters', order: 50, label: (t) => t('tree.kinds.parameters') },
  search: { resultKind: PARAMETER_TABLE_KIND, order: 60, label: (t) => t('search.kinds.parameter-table') },
  hub: {
    tab: 'parameters',
    order: 40,
    label: (t) => t('hub.tabs.parameters'),
    searchText: (table) => `${table.name} ${table.slug}`,
    create: { id: 'parameterTable', label: (t) => t('hub.create.parameterTable'), permission: 'paramtable.edit', href: (projectId) => routePath('newParameterTable', { id: projectId }) },
    placeholder: { lastLine: 'h-4 w-1/2' },
    load: () => import('../parameterTables/ParameterTableList').then((module) => module.ParameterTableList),
  },
};
