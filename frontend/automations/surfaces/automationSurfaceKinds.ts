// The automation studio's kinds of surfaces in the project workspace: an automation (its map,
// nodes and runs) and the manual reconciliation of one node of an automation. Their panels load on
// demand; the automations' provider keeps what the agent changed and announced.
import { GitMerge, Workflow } from 'lucide-react';
import { AUTOMATIONS_CHANGED_EVENT, invalidateProjectAutomations } from '../../platform';
import { parseAutomationSurface, parseReconciliationSurface, type SurfaceKindDefinition } from '../../workspace/contracts';
import { fetchProjectAutomations, projectAutomationsKey, type AutomationSummary } from '../automationsClient';
import { newAutomationHref } from './automationHubModel';
import { AutomationSidebarActions, AutomationSidebarMark } from './automationSidebarRows';
import { AutomationWorkspaceProvider } from './AutomationWorkspaceProvider';

export const AUTOMATION_KIND = 'automation';
export const RECONCILIATION_KIND = 'recon';

const panels = () => import('./automationSurfacePanels');

export const automationSurfaceKind: SurfaceKindDefinition<AutomationSummary> = {
  kind: AUTOMATION_KIND,
  parse: parseAutomationSurface,
  ref: (id) => `${AUTOMATION_KIND}:${id}`,
  icon: Workflow,
  label: (t, known) => known ?? t('surfaces.workspace.automation'),
  labelFromInventory: true,
  storage: { ids: 'openAutomationIds' },
  panel: { load: () => panels().then((module) => module.AutomationSurfacePanel), shared: true, testId: 'contextual-panel-map', annotatable: false },
  inventory: {
    key: projectAutomationsKey,
    load: fetchProjectAutomations,
    freshness: 'reuse-fresh',
    changedBy: { event: AUTOMATIONS_CHANGED_EVENT },
    serverChanges: { kind: 'automations', onChange: (projectId) => invalidateProjectAutomations(projectId) },
    entry: (automation) => ({ id: automation.id.toLowerCase(), itemId: automation.id, name: automation.name, searchText: automation.name }),
  },
  picker: { category: 'automations', order: 10, title: (t) => t('surfaces.picker.automations') },
  menu: {
    title: (t) => t('surfaces.menus.automations'),
    loading: (t) => t('surfaces.menus.loadingAutomations'),
    loadingSkeleton: true,
    failed: (t) => t('surfaces.menus.automationsFailed'),
    retryLabel: (t) => t('surfaces.menus.retryAutomations'),
    empty: (t) => t('surfaces.menus.noAutomations'),
  },
  opensFromInventory: true,
  followsInventory: 'prune',
  closesToNeighbour: true,
  closeFallback: { group: 'primary', order: 10 },
  afterClose: { groups: ['working', 'reference'] },
  agentOpens: 'open',
  agentCloses: 'tab',
  overflow: { visible: 3, label: (t) => t('surfaces.workspace.openAutomationTabs') },
  Provider: AutomationWorkspaceProvider,
  route: {
    label: 'Automation',
    keepsPanelMounted: true,
    projectPath: { segment: 'automations', linked: true },
    panelTestId: 'contextual-map-panel',
  },
  link: { carries: ['node', 'table'] },
  context: { order: 10, openField: 'openAutomationIds' },
  sidebar: {
    order: 10,
    testIds: { section: 'automations', row: 'automation' },
    heading: (t) => t('sections.automations'),
    noun: (t) => t('disclosure.nouns.automations'),
    unavailable: (t) => t('unavailable.automations'),
    retryLabel: (t) => t('automation.retryLoading'),
    row: (automation) => ({ id: automation.id, itemId: automation.id, name: automation.name }),
    Mark: AutomationSidebarMark,
    Actions: AutomationSidebarActions,
  },
  pin: { key: (automation) => `${AUTOMATION_KIND}:${automation.id}` },
  projectsPage: { group: 'automations', order: 10, label: (t) => t('tree.kinds.automations') },
  search: { resultKind: AUTOMATION_KIND, order: 30, label: (t) => t('search.kinds.automation') },
  hub: {
    tab: 'automations',
    order: 10,
    label: (t) => t('hub.tabs.automations'),
    // The overview is about the project's automations: it does not show without them. Their last
    // runs change with the runs, which the server announces apart.
    required: true,
    rereadOn: { announcements: ['automations', 'automation-runs'] },
    searchText: (automation) => `${automation.name} ${automation.description}`,
    create: { id: 'automation', label: (t) => t('hub.create.automation'), permission: 'automation.edit', href: newAutomationHref },
    placeholder: { lastLine: 'mt-auto h-4 w-1/3' },
    load: () => import('./AutomationHubList').then((module) => module.AutomationHubList),
  },
};

export const reconciliationSurfaceKind: SurfaceKindDefinition = {
  kind: RECONCILIATION_KIND,
  parse: (ref) => {
    const surface = parseReconciliationSurface(ref);
    return surface === null ? null : `${surface.automationId}:${surface.nodeId}`;
  },
  ref: (id) => `${RECONCILIATION_KIND}:${id}`,
  icon: GitMerge,
  label: (t, known) => (known ? t('surfaces.workspace.reconciliationOf', { label: known }) : t('surfaces.workspace.reconciliation')),
  storage: { ids: 'openReconciliationIds', labels: 'reconciliationLabels' },
  panel: { load: () => panels().then((module) => module.ReconciliationSurfacePanel) },
  afterClose: { own: [RECONCILIATION_KIND, AUTOMATION_KIND] },
  agentOpens: 'open',
  agentCloses: 'tab',
  route: {
    label: 'Manual reconciliation',
    // Its resource is the automation, with the node beside it.
    resource: {
      kind: 'reconciliation',
      read: (id) => {
        const colon = id.indexOf(':');
        return { id: id.slice(0, colon), nodeId: id.slice(colon + 1) };
      },
      surfaceId: (resource) => `${resource.id}:${resource.nodeId ?? ''}`,
    },
  },
  context: { order: 70 },
};
