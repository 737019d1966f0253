// The project workspace's tab state as one reducer: which surfaces are open, which one is active,
// the tab order, and what the location must become. The reducer never touches the location itself:
// it records the one write the location needs ("push" for what the user did, "replace" for a
// correction) and the surface the location will then name, so that the location's echo of that
// write changes nothing and no loop or doubled history entry can arise.
import { findAutomation, pruneAutomations, uniqueAutomationIds, withAutomation, withoutAutomation } from './automationTabs';
import { appendSurface, mergeSurfaceOrder, nextActiveSurface, uniqueConcat, type ClosingSurface } from './surfaceOrder';
import {
  isWorkspaceSurfaceId,
  parseAgentSurface,
  parseAppSurface,
  parseAutomationSurface,
  parseDocumentSurface,
  parseParameterTableSurface,
  parsePlanSurface,
  parseReconciliationSurface,
  parseScheduledSurface,
  type SurfaceRef,
} from './surfaceRefs';
import type { WorkspaceTabs } from './workspaceTabs';

type Labels = Readonly<Record<string, string>>;

export interface AgentOpenedSchedule {
  chatId: string;
  title: string;
}

/** How the location must change: set "surface" (null: remove it), pushing or replacing. */
export interface LocationWrite {
  mode: 'push' | 'replace';
  surface: SurfaceRef | null;
  /** Counts writes, so that two equal writes in a row are both carried out. */
  sequence: number;
}

export interface ProjectWorkspaceState {
  /** The workspace has a chat (scope "chat:<chatId>"). */
  hasChat: boolean;
  chatId: string | null;
  active: SurfaceRef | null;
  automations: readonly string[];
  apps: readonly string[];
  agents: readonly string[];
  tables: readonly string[];
  schedules: readonly string[];
  documents: readonly string[];
  reconciliations: readonly string[];
  sources: readonly string[];
  documentsOpen: boolean;
  sourcesOpen: boolean;
  appLabels: Labels;
  agentLabels: Labels;
  scheduleLabels: Labels;
  documentLabels: Labels;
  reconciliationLabels: Labels;
  /** Source names are never stored. */
  sourceLabels: Labels;
  plans: readonly string[];
  order: readonly SurfaceRef[];
  agentSchedules: Readonly<Record<string, AgentOpenedSchedule>>;
  pendingAutomation: string | null;
  /** Automations the agent announced before the inventory had them: each opens once it appears. */
  automationsToReveal: readonly string[];
  /** The parameter tables of the last ready inventory, or null before one was ready. */
  readyTables: readonly string[] | null;
  /** The "surface" parameter as the location names it now, or will once `write` is carried out. */
  locationSurface: string | null;
  write: LocationWrite | null;
  /** Grows each time the panel must be shown. */
  showPanel: number;
  /** Grows each time the fallback alert must show. */
  fallbackAlert: number;
}

export interface WorkspaceStart {
  hasChat: boolean;
  chatId: string | null;
  /** The "surface" parameter. */
  requested: string | null;
  /** The parameter "workspace" is "code". */
  isCodeWorkspace: boolean;
  stored: WorkspaceTabs;
  /** The chat's own record; in a project scope none. */
  chatStored: WorkspaceTabs | null;
  appId?: string | undefined;
  appName?: string | undefined;
  /** The agent name the navigation state gives for the agent opened first. */
  agentName?: string | undefined;
}

function isSourceSurface(ref: unknown): boolean {
  return ref === 'sources' || (typeof ref === 'string' && ref.startsWith('source:'));
}

function sourceIdOf(ref: unknown): string | null {
  return typeof ref === 'string' && ref.startsWith('source:') ? ref.slice('source:'.length) : null;
}

function added(list: readonly string[], id: string | null): readonly string[] {
  return id === null || list.includes(id) ? list : [...list, id];
}

function labelled(labels: Labels, id: string | null, label: string | undefined): Labels {
  return id === null || label === undefined || label === '' ? labels : { ...labels, [id]: label };
}

function unlabelled<Value>(labels: Readonly<Record<string, Value>>, id: string): Readonly<Record<string, Value>> {
  if (!(id in labels)) return labels;
  return Object.fromEntries(Object.entries(labels).filter(([key]) => key !== id));
}

/** The open surfaces in the panel's kind order. */
export function openSurfaceList(state: ProjectWorkspaceState): SurfaceRef[] {
  return [
    ...state.schedules.map((id) => `scheduled:${id}`),
    ...state.automations.map((id) => `automation:${id}`),
    ...state.plans.map((id) => `plan:${id}`),
    ...(state.hasChat && state.sourcesOpen ? ['sources'] : []),
    ...(state.hasChat ? state.sources.map((id) => `source:${id}`) : []),
    ...(state.documentsOpen ? ['documents'] : []),
    ...state.documents.map((id) => `document:${id}`),
    ...state.reconciliations.map((id) => `recon:${id}`),
    ...state.apps.map((id) => `app:${id}`),
    ...state.tables.map((id) => `parameter-table:${id}`),
    ...state.agents.map((id) => `agent:${id}`),
  ];
}

/** The tab order: the arranged order of the open surfaces, then the open ones it lacks. */
export function tabOrder(state: ProjectWorkspaceState): SurfaceRef[] {
  return mergeSurfaceOrder(state.order, openSurfaceList(state));
}

/** The surface the workspace shows first, before the location is followed. */
function restoredSurface(start: WorkspaceStart): SurfaceRef | null {
  if (start.isCodeWorkspace && start.requested === null) return null;
  if (isSourceSurface(start.chatStored?.activeSurface)) return start.chatStored?.activeSurface ?? null;
  if (isSourceSurface(start.stored.activeSurface)) return null;
  return start.stored.activeSurface;
}

export function startWorkspace(start: WorkspaceStart): ProjectWorkspaceState {
  const { stored, chatStored, hasChat } = start;
  const requested = isWorkspaceSurfaceId(start.requested) ? start.requested : null;
  const restored = restoredSurface(start);
  const requestedAutomation = parseAutomationSurface(requested ?? restored);
  const chatSources = chatStored?.openSourceIds ?? [];
  const requestedSource = sourceIdOf(requested);
  const sourceIsOpen = requestedSource === null || chatSources.includes(requestedSource);
  const active = requested !== null && sourceIsOpen ? requested : restored;
  const requestedApp = start.appId ?? parseAppSurface(requested);
  const initialAgent = parseAgentSurface(active);
  const reconciliation = parseReconciliationSurface(requested);
  const reconciliationId = reconciliation === null ? null : `${reconciliation.automationId}:${reconciliation.nodeId}`;

  const state: ProjectWorkspaceState = {
    hasChat,
    chatId: start.chatId,
    active: active === 'map' ? null : active,
    automations: withAutomation(stored.openAutomationIds, requestedAutomation),
    apps: added(stored.openAppIds, requestedApp),
    agents: added(stored.openAgentIds, initialAgent),
    tables: added(stored.openParameterTableIds, parseParameterTableSurface(requested)),
    schedules: added(stored.openScheduledIds, parseScheduledSurface(requested)),
    documents: added(stored.openDocumentIds, parseDocumentSurface(requested)),
    reconciliations: added(stored.openReconciliationIds, reconciliationId),
    sources: hasChat ? chatSources : [],
    documentsOpen: requested === 'documents' || stored.documentsOpen,
    sourcesOpen: hasChat && (requested === 'sources' || chatStored?.sourcesOpen === true),
    appLabels: labelled(stored.appLabels, start.appId ?? null, start.appName),
    agentLabels: labelled(stored.agentLabels, initialAgent, start.agentName),
    scheduleLabels: stored.scheduledLabels,
    documentLabels: stored.documentLabels,
    reconciliationLabels: stored.reconciliationLabels,
    sourceLabels: {},
    plans: [],
    order: uniqueConcat(stored.openSurfaceOrder, chatStored?.openSurfaceOrder ?? []),
    agentSchedules: hasChat && start.chatId !== null ? agentSchedulesOf(stored, start.chatId) : {},
    pendingAutomation: null,
    automationsToReveal: [],
    readyTables: null,
    locationSurface: start.requested,
    write: null,
    showPanel: restored !== null || requested !== null ? 1 : 0,
    fallbackAlert: start.requested !== null && requested === null ? 1 : 0,
  };
  const ordered = { ...state, order: tabOrder(state) };
  // The first run's corrections of the location: a bad or closed requested surface goes, a restored
  // one is written in.
  if (start.requested !== null && (requested === null || !sourceIsOpen)) return withWrite(ordered, 'replace', null);
  if (start.requested === null && restored !== null && restored !== 'map') return withWrite(ordered, 'replace', restored);
  return ordered;
}

function agentSchedulesOf(stored: WorkspaceTabs, chatId: string): Record<string, AgentOpenedSchedule> {
  const schedules: Record<string, AgentOpenedSchedule> = {};
  for (const id of stored.agentScheduledIds) schedules[id] = { chatId, title: stored.scheduledLabels[id] ?? 'Scheduled' };
  return schedules;
}

export type ProjectWorkspaceAction =
  | { type: 'activate'; surface: SurfaceRef }
  | { type: 'clear' }
  | { type: 'location'; surface: string | null; hasThread: boolean }
  /** `inventory`: the ready automation list's ids, or null while it loads. */
  | { type: 'openAutomation'; automationId: string; inventory: readonly string[] | null }
  | { type: 'openApp'; reference: string; label?: string }
  | { type: 'openAgent'; agentId: string; label?: string }
  | { type: 'openParameterTable'; tableId: string }
  | { type: 'openSchedule'; scheduleId: string; label?: string }
  | { type: 'openSources' }
  | { type: 'openSource'; sourceId: string; label?: string }
  | { type: 'openDocuments' }
  | { type: 'openDocument'; documentId: string; label?: string }
  | { type: 'openReconciliation'; automationId: string; nodeId: string; label?: string }
  | { type: 'close'; surface: SurfaceRef }
  | { type: 'reorder'; order: readonly SurfaceRef[] }
  | { type: 'plans'; planIds: readonly string[] }
  /** The agent opens or closes a surface (already checked by `agentActionSurfaceId`). */
  | { type: 'agentSurface'; verb: 'open' | 'close'; surface: SurfaceRef; inventory: readonly string[] | null }
  /** The automation inventory is ready with these ids; `requestedSurface` is the "surface" parameter. */
  | { type: 'automationsReady'; inventory: readonly string[]; requestedSurface: string | null }
  /** The parameter-table inventory is ready with these ids. */
  | { type: 'tablesReady'; tableIds: readonly string[] }
  /** A table was deleted elsewhere. */
  | { type: 'tableRemoved'; tableId: string }
  /** The agent announced an automation the ready inventory lacks: open it once it is listed. */
  | { type: 'revealAutomation'; automationId: string }
  /** The chat's schedule list is known. */
  | { type: 'schedulesKnown'; schedules: readonly { id: string; title: string }[] };

function withWrite(state: ProjectWorkspaceState, mode: LocationWrite['mode'], surface: SurfaceRef | null): ProjectWorkspaceState {
  const sequence = (state.write?.sequence ?? 0) + 1;
  return { ...state, locationSurface: surface, write: { mode, surface, sequence } };
}

function withOrder(state: ProjectWorkspaceState): ProjectWorkspaceState {
  return { ...state, order: tabOrder(state) };
}

/** Makes the surface active; `mode` is how a changed "surface" parameter is written. */
function activate(state: ProjectWorkspaceState, surface: SurfaceRef, mode: LocationWrite['mode'] = 'push'): ProjectWorkspaceState {
  if (surface === 'map') {
    const cleared = { ...state, active: null, showPanel: state.showPanel + 1 };
    return state.locationSurface === null ? cleared : withWrite(cleared, 'replace', null);
  }
  const automationId = parseAutomationSurface(surface);
  const next: ProjectWorkspaceState = {
    ...state,
    automations: automationId === null ? state.automations : withAutomation(state.automations, automationId),
    order: appendSurface(state.order, surface),
    active: surface,
    showPanel: state.showPanel + 1,
  };
  return state.locationSurface === surface ? next : withWrite(next, mode, surface);
}

function clear(state: ProjectWorkspaceState): ProjectWorkspaceState {
  const cleared = { ...state, active: null };
  return state.locationSurface === null ? cleared : withWrite(cleared, 'push', null);
}

function openAutomation(state: ProjectWorkspaceState, automationId: string, inventory: readonly string[] | null): ProjectWorkspaceState {
  if (inventory === null) return { ...state, pendingAutomation: automationId };
  const found = findAutomation(inventory.map((id) => ({ id })), automationId);
  if (found === null) return state;
  return activate({ ...state, pendingAutomation: null }, `automation:${found.id.toLowerCase()}`);
}

/** Follows a change of the "surface" parameter that the workspace did not write itself. */
function followLocation(state: ProjectWorkspaceState, surface: string | null, hasThread: boolean): ProjectWorkspaceState {
  if (surface === state.locationSurface && !hasThread) return state;
  if (hasThread || (surface !== null && !isWorkspaceSurfaceId(surface))) {
    const isInvalid = surface !== null && !isWorkspaceSurfaceId(surface);
    const corrected = withWrite(state, 'replace', isInvalid ? null : surface);
    if (!isInvalid) return corrected;
    return { ...corrected, active: null, fallbackAlert: state.fallbackAlert + 1 };
  }
  const moved = { ...state, locationSurface: surface };
  if (surface === null) return { ...moved, active: null };
  if (surface === 'map') return activate(moved, 'map');
  const automationId = parseAutomationSurface(surface);
  if (automationId !== null) {
    if (state.active === surface) return moved;
    return withOrder({ ...activate(moved, surface), pendingAutomation: null });
  }
  const sourceId = sourceIdOf(surface);
  if (sourceId !== null && !state.sources.includes(sourceId)) return withWrite({ ...moved, active: null }, 'replace', null);
  const reconciliation = parseReconciliationSurface(surface);
  const next: ProjectWorkspaceState = {
    ...moved,
    active: surface,
    sourcesOpen: moved.sourcesOpen || surface === 'sources',
    documentsOpen: moved.documentsOpen || surface === 'documents',
    documents: added(moved.documents, parseDocumentSurface(surface)),
    reconciliations: added(moved.reconciliations, reconciliation === null ? null : `${reconciliation.automationId}:${reconciliation.nodeId}`),
    apps: added(moved.apps, parseAppSurface(surface)),
    agents: added(moved.agents, parseAgentSurface(surface)),
    tables: added(moved.tables, parseParameterTableSurface(surface)),
    schedules: added(moved.schedules, parseScheduledSurface(surface)),
    showPanel: moved.showPanel + 1,
  };
  return withOrder(next);
}

function firstOf(prefix: string, list: readonly string[]): SurfaceRef | null {
  const first = list[0];
  return first === undefined ? null : `${prefix}${first}`;
}

/** The surface after a closed one, or null; the chain depends on the closed tab's kind. */
function closingChain(before: ProjectWorkspaceState, after: ProjectWorkspaceState, surface: SurfaceRef): SurfaceRef | null {
  const firstAutomation = firstOf('automation:', after.automations);
  const common = {
    openAppIds: after.apps,
    openPlanIds: after.plans,
    openScheduledIds: after.schedules,
    openParameterTableIds: after.tables,
  };
  const automationId = parseAutomationSurface(surface);
  if (automationId !== null) {
    const neighbor = withoutAutomation(before.automations, automationId).neighboringAutomationId;
    return (
      (neighbor === null ? null : `automation:${neighbor}`) ??
      firstOf('app:', after.apps) ??
      firstOf('plan:', after.plans) ??
      (after.sourcesOpen && after.hasChat ? 'sources' : null) ??
      (after.documentsOpen ? 'documents' : null)
    );
  }
  const appId = parseAppSurface(surface);
  if (appId !== null) return nextActiveSurface({ closing: { appId }, ...common, openAutomationIds: after.automations, openAgentIds: after.agents });
  const agentId = parseAgentSurface(surface);
  if (agentId !== null) return nextActiveSurface({ closing: { agentId }, ...common, openAgentIds: after.agents });
  const tableId = parseParameterTableSurface(surface);
  if (tableId !== null) {
    return nextActiveSurface({
      closing: { parameterTableId: tableId },
      ...common,
      openAutomationIds: after.automations,
      openAgentIds: after.agents,
      hasSourcesOpen: after.hasChat && after.sourcesOpen,
      openSourceIds: after.hasChat ? after.sources : [],
      hasDocumentsOpen: after.documentsOpen,
      openDocumentIds: after.documents,
    });
  }
  const scheduleId = parseScheduledSurface(surface);
  if (scheduleId !== null) return nextActiveSurface({ closing: { scheduledId: scheduleId }, ...common, openAutomationIds: after.automations });
  if (surface === 'sources') return firstOf('source:', after.sources) ?? firstAutomation;
  if (sourceIdOf(surface) !== null) return (after.sourcesOpen ? 'sources' : null) ?? firstOf('source:', after.sources) ?? firstAutomation;
  if (surface === 'documents') return firstOf('document:', after.documents) ?? firstAutomation;
  if (parseDocumentSurface(surface) !== null) return (after.documentsOpen ? 'documents' : null) ?? firstOf('document:', after.documents) ?? firstAutomation;
  if (surface.startsWith('recon:')) return firstOf('recon:', after.reconciliations) ?? firstAutomation;
  return null;
}

function without(list: readonly string[], id: string | null): readonly string[] {
  return id === null ? list : list.filter((entry) => entry !== id);
}

/** The state with the surface's tab gone, nothing else changed. */
function withoutTab(state: ProjectWorkspaceState, surface: SurfaceRef): ProjectWorkspaceState {
  const appId = parseAppSurface(surface);
  const agentId = parseAgentSurface(surface);
  const scheduleId = parseScheduledSurface(surface);
  const documentId = parseDocumentSurface(surface);
  const sourceId = sourceIdOf(surface);
  const reconciliation = parseReconciliationSurface(surface);
  const reconciliationId = reconciliation === null ? null : `${reconciliation.automationId}:${reconciliation.nodeId}`;
  const agentSchedules = scheduleId === null ? state.agentSchedules : unlabelled(state.agentSchedules, scheduleId);
  return {
    ...state,
    automations: withoutAutomation(state.automations, parseAutomationSurface(surface)).openAutomationIds,
    apps: without(state.apps, appId),
    appLabels: appId === null ? state.appLabels : unlabelled(state.appLabels, appId),
    agents: without(state.agents, agentId),
    agentLabels: agentId === null ? state.agentLabels : unlabelled(state.agentLabels, agentId),
    tables: without(state.tables, parseParameterTableSurface(surface)),
    schedules: without(state.schedules, scheduleId),
    scheduleLabels: scheduleId === null ? state.scheduleLabels : unlabelled(state.scheduleLabels, scheduleId),
    agentSchedules,
    documents: without(state.documents, documentId),
    documentLabels: documentId === null ? state.documentLabels : unlabelled(state.documentLabels, documentId),
    documentsOpen: state.documentsOpen && surface !== 'documents',
    sources: without(state.sources, sourceId),
    sourceLabels: sourceId === null ? state.sourceLabels : unlabelled(state.sourceLabels, sourceId),
    sourcesOpen: state.sourcesOpen && surface !== 'sources',
    reconciliations: without(state.reconciliations, reconciliationId),
    reconciliationLabels: reconciliationId === null ? state.reconciliationLabels : unlabelled(state.reconciliationLabels, reconciliationId),
  };
}

function close(state: ProjectWorkspaceState, surface: SurfaceRef): ProjectWorkspaceState {
  // Plan documents are closed by their own provider.
  if (parsePlanSurface(surface) !== null) return state;
  const after = withOrder(withoutTab(state, surface));
  // An App or agent tab is the active one when the location names it.
  const isByLocation = parseAppSurface(surface) !== null || parseAgentSurface(surface) !== null;
  const wasActive = isByLocation ? state.locationSurface === surface : state.active === surface;
  if (!wasActive) return after;
  const next = closingChain(state, after, surface);
  return next === null ? clear(after) : activate(after, next);
}

function open(state: ProjectWorkspaceState, surface: SurfaceRef): ProjectWorkspaceState {
  return activate(withOrder(state), surface);
}

export function projectWorkspaceReducer(state: ProjectWorkspaceState, action: ProjectWorkspaceAction): ProjectWorkspaceState {
  switch (action.type) {
    case 'activate':
      return activate(state, action.surface);
    case 'clear':
      return clear(state);
    case 'location':
      return followLocation(state, action.surface, action.hasThread);
    case 'openAutomation':
      return openAutomation(state, action.automationId, action.inventory);
    case 'openApp':
      return open({ ...state, apps: added(state.apps, action.reference), appLabels: labelled(state.appLabels, action.reference, action.label) }, `app:${action.reference}`);
    case 'openAgent':
      return open({ ...state, agents: added(state.agents, action.agentId), agentLabels: labelled(state.agentLabels, action.agentId, action.label) }, `agent:${action.agentId}`);
    case 'openParameterTable':
      return open({ ...state, tables: added(state.tables, action.tableId) }, `parameter-table:${action.tableId}`);
    case 'openSchedule':
      return open(
        { ...state, schedules: added(state.schedules, action.scheduleId), scheduleLabels: labelled(state.scheduleLabels, action.scheduleId, action.label) },
        `scheduled:${action.scheduleId}`,
      );
    case 'openSources':
      return open({ ...state, sourcesOpen: true }, 'sources');
    case 'openSource':
      return open({ ...state, sources: added(state.sources, action.sourceId), sourceLabels: labelled(state.sourceLabels, action.sourceId, action.label) }, `source:${action.sourceId}`);
    case 'openDocuments':
      return open({ ...state, documentsOpen: true }, 'documents');
    case 'openDocument':
      return open(
        { ...state, documents: added(state.documents, action.documentId), documentLabels: labelled(state.documentLabels, action.documentId, action.label) },
        `document:${action.documentId}`,
      );
    case 'openReconciliation': {
      const id = `${action.automationId}:${action.nodeId}`;
      return open(
        { ...state, reconciliations: added(state.reconciliations, id), reconciliationLabels: labelled(state.reconciliationLabels, id, action.label) },
        `recon:${id}`,
      );
    }
    case 'close':
      return close(state, action.surface);
    case 'reorder':
      return { ...state, order: mergeSurfaceOrder(action.order, openSurfaceList(state)) };
    case 'plans':
      return withOrder({ ...state, plans: [...action.planIds] });
    case 'automationsReady':
      return automationsReady(state, action.inventory, action.requestedSurface);
    case 'tablesReady':
      return tablesReady(state, action.tableIds);
    case 'tableRemoved':
      return state.tables.includes(action.tableId) ? close(state, `parameter-table:${action.tableId}`) : state;
    case 'revealAutomation':
      return { ...state, automationsToReveal: added(state.automationsToReveal, action.automationId.toLowerCase()) };
    case 'schedulesKnown':
      return schedulesKnown(state, action.schedules);
    case 'agentSurface':
      return action.verb === 'open' ? agentOpens(state, action.surface, action.inventory) : agentCloses(state, action.surface);
    default: {
      const unknown: never = action;
      throw new Error(`Unknown workspace action ${JSON.stringify(unknown)}`);
    }
  }
}

/** What the agent's open_surface does; a plan is opened by the plan documents' provider. */
function agentOpens(state: ProjectWorkspaceState, surface: SurfaceRef, inventory: readonly string[] | null): ProjectWorkspaceState {
  if (surface === 'map') return activate(state, 'map');
  const automationId = parseAutomationSurface(surface);
  if (automationId !== null) return openAutomation(state, automationId, inventory);
  const reconciliation = parseReconciliationSurface(surface);
  if (reconciliation !== null) return projectWorkspaceReducer(state, { type: 'openReconciliation', ...reconciliation });
  const tableId = parseParameterTableSurface(surface);
  if (tableId !== null) return open({ ...state, tables: added(state.tables, tableId) }, surface);
  const scheduleId = parseScheduledSurface(surface);
  if (scheduleId !== null) {
    const agentSchedules =
      state.hasChat && state.chatId !== null
        ? { ...state.agentSchedules, [scheduleId]: { chatId: state.chatId, title: state.scheduleLabels[scheduleId] ?? 'Scheduled' } }
        : state.agentSchedules;
    return open({ ...state, agentSchedules, schedules: added(state.schedules, scheduleId) }, surface);
  }
  const appId = parseAppSurface(surface);
  if (appId !== null) return open({ ...state, apps: added(state.apps, appId) }, surface);
  if (parsePlanSurface(surface) !== null) return activate(state, surface);
  return state;
}

/** After the agent closed a surface: the next of automations, Apps, plans, schedules and tables, else none. */
function activateNextOrClear(state: ProjectWorkspaceState, closing: ClosingSurface): ProjectWorkspaceState {
  const next = nextActiveSurface({
    closing,
    openAutomationIds: state.automations,
    openAppIds: state.apps,
    openPlanIds: state.plans,
    openScheduledIds: state.schedules,
    openParameterTableIds: state.tables,
  });
  return next === null ? clear(state) : activate(state, next);
}

/** What the agent's close_surface does. */
function agentCloses(state: ProjectWorkspaceState, surface: SurfaceRef): ProjectWorkspaceState {
  if (surface === 'map') {
    if (state.active !== null) return state;
    return activateNextOrClear(state, 'map');
  }
  const appId = parseAppSurface(surface);
  if (appId !== null) {
    const after = withOrder(withoutTab(state, surface));
    if (state.locationSurface !== surface) return after;
    return activateNextOrClear(after, { appId });
  }
  const scheduleId = parseScheduledSurface(surface);
  if (scheduleId !== null) {
    const after = withOrder({ ...state, schedules: without(state.schedules, scheduleId) });
    return state.active === surface ? clear(after) : after;
  }
  if (parsePlanSurface(surface) !== null) return state;
  return close(state, surface);
}

/** How many automation tabs show before the rest move to the overflow menu. */
export const VISIBLE_AUTOMATION_TABS = 3;

export interface VisibleTabs {
  tabs: SurfaceRef[];
  /** The open automations go on in the overflow menu. */
  hasAutomationOverflow: boolean;
}

/**
 * The tabs the strip shows, in tab order: at most three automations (the first three, or the first
 * two and the active one), and schedules only when they are the chat's or the agent opened them.
 */
export function visibleTabs(state: ProjectWorkspaceState, chatScheduleIds: readonly string[] | null): VisibleTabs {
  const order = tabOrder(state);
  const automationTabs = order.filter((ref) => parseAutomationSurface(ref) !== null);
  let shownAutomations = new Set(automationTabs);
  const hasAutomationOverflow = automationTabs.length > VISIBLE_AUTOMATION_TABS;
  if (hasAutomationOverflow) {
    const first = automationTabs.slice(0, VISIBLE_AUTOMATION_TABS);
    const active = state.active;
    shownAutomations =
      active !== null && automationTabs.includes(active) && !first.includes(active)
        ? new Set([...automationTabs.slice(0, VISIBLE_AUTOMATION_TABS - 1), active])
        : new Set(first);
  }
  const tabs = order.filter((ref) => {
    if (parseAutomationSurface(ref) !== null) return shownAutomations.has(ref);
    const scheduleId = parseScheduledSurface(ref);
    if (scheduleId === null) return true;
    if (!state.hasChat) return false;
    return scheduleId in state.agentSchedules || (chatScheduleIds?.includes(scheduleId) ?? false);
  });
  return { tabs, hasAutomationOverflow };
}

/** The open automation ids, for the overflow menu. */
export function openAutomationIds(state: ProjectWorkspaceState): string[] {
  return uniqueAutomationIds(state.automations);
}

/** After the automation inventory became ready: prune gone tabs and open what waited. */
function automationsReady(state: ProjectWorkspaceState, inventory: readonly string[], requestedSurface: string | null): ProjectWorkspaceState {
  const pruning = pruneAutomations(state.automations, inventory, parseAutomationSurface(requestedSurface) !== null ? requestedSurface : state.active);
  let next: ProjectWorkspaceState = withOrder({ ...state, automations: pruning.openAutomationIds });
  if (pruning.isActiveAutomationRemoved) {
    next = { ...next, fallbackAlert: next.fallbackAlert + 1 };
    const replacement =
      (pruning.activeAutomationId === null ? null : `automation:${pruning.activeAutomationId}`) ??
      firstOf('app:', next.apps) ??
      firstOf('plan:', next.plans) ??
      (next.hasChat && next.sourcesOpen ? 'sources' : null) ??
      (next.documentsOpen ? 'documents' : null);
    next = replacement === null ? withWrite({ ...next, active: null }, 'replace', null) : activate(next, replacement, 'replace');
  }
  const listed = new Set(inventory.map((id) => id.toLowerCase()));
  for (const automationId of state.automationsToReveal.filter((id) => listed.has(id))) next = openAutomation(next, automationId, inventory);
  next = { ...next, automationsToReveal: next.automationsToReveal.filter((id) => !listed.has(id)) };
  if (next.pendingAutomation !== null) next = openAutomation(next, next.pendingAutomation, inventory);
  return next;
}

/** A ready table list: open tables that were listed before and are gone now close as by their tab. */
function tablesReady(state: ProjectWorkspaceState, tableIds: readonly string[]): ProjectWorkspaceState {
  const previous = state.readyTables;
  let next: ProjectWorkspaceState = { ...state, readyTables: tableIds };
  if (previous === null) return next;
  for (const tableId of state.tables) {
    if (previous.includes(tableId) && !tableIds.includes(tableId)) next = close(next, `parameter-table:${tableId}`);
  }
  return next;
}

/**
 * Once the chat's schedules are known: tabs of schedules neither the chat's nor agent-opened go,
 * the titles become the labels, and a schedule the location names is kept when it is the chat's,
 * else it falls back (the alert, no active surface, "surface" removed while it still names it).
 */
function schedulesKnown(state: ProjectWorkspaceState, schedules: readonly { id: string; title: string }[]): ProjectWorkspaceState {
  const chatIds = schedules.map((schedule) => schedule.id);
  const isKept = (id: string) => chatIds.includes(id) || id in state.agentSchedules;
  const labels: Record<string, string> = {};
  for (const [id, schedule] of Object.entries(state.agentSchedules)) labels[id] = schedule.title;
  for (const schedule of schedules) if (schedule.title !== '') labels[schedule.id] = schedule.title;
  let next: ProjectWorkspaceState = { ...state, schedules: state.schedules.filter(isKept), scheduleLabels: labels };
  const requestedId = parseScheduledSurface(state.locationSurface);
  if (requestedId !== null && !(requestedId in state.agentSchedules)) {
    if (chatIds.includes(requestedId)) {
      next = { ...next, schedules: added(next.schedules, requestedId) };
    } else {
      next = withWrite({ ...next, active: null, fallbackAlert: next.fallbackAlert + 1 }, 'replace', null);
    }
  }
  return withOrder(next);
}
