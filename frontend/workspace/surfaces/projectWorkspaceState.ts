// The project workspace's tab state as one reducer: which surfaces are open, which one is active,
// the tab order, and what the location must become. It works over the registry of surface kinds:
// each kind's definition says how its tabs open, close and follow its inventory, so the reducer
// names only the workspace's own kinds (the chat's sources, its schedules, the plan documents and the
// picker, "map"). The reducer never touches the location itself: it records the one write the
// location needs ("push" for what the user did, "replace" for a correction) and the surface the
// location will then name, so that the location's echo of that write changes nothing and no loop or
// doubled history entry can arise.
import { appendSurface, mergeSurfaceOrder, uniqueConcat } from './surfaceOrder';
import { SURFACE_FALLBACK_GROUPS, type AnySurfaceKind, type SurfaceFallbackGroup, type SurfaceKindRegistry } from './surfaceKinds';
import type { SurfaceRef } from './surfaceRefs';
import { WORKSPACE_OWN_KINDS } from './workspaceOwnKinds';
import type { WorkspaceTabs } from './workspaceTabs';

type Labels = Readonly<Record<string, string>>;

const { sources: SOURCES, source: SOURCE, scheduled: SCHEDULED, plan: PLAN } = WORKSPACE_OWN_KINDS;

/** The picker: not a tab, the empty panel that offers what to open. */
const PICKER = 'map';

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
  kinds: SurfaceKindRegistry;
  /** The workspace has a chat (scope "chat:<chatId>"). */
  hasChat: boolean;
  chatId: string | null;
  active: SurfaceRef | null;
  /** The open identifiers of each kind in opening order ("" for the one tab of a kind named alone). */
  open: Readonly<Record<string, readonly string[]>>;
  /** The known names of open tabs, by kind and identifier (the chat's sources' names are never stored). */
  labels: Readonly<Record<string, Labels>>;
  order: readonly SurfaceRef[];
  agentSchedules: Readonly<Record<string, AgentOpenedSchedule>>;
  /** Per kind that opens from its inventory: the identifier waiting for the inventory (the last one asked for). */
  pending: Readonly<Record<string, string>>;
  /** Per kind: what the agent announced before the inventory listed it; each opens once listed. */
  toReveal: Readonly<Record<string, readonly string[]>>;
  /** Per kind: the identifiers its inventory lists while ready; absent while it loads or failed. */
  listed: Readonly<Record<string, readonly string[]>>;
  /** Per kind: the identifiers of its last ready inventory. */
  lastListed: Readonly<Record<string, readonly string[]>>;
  /** The "surface" parameter as the location names it now, or will once `write` is carried out. */
  locationSurface: string | null;
  /** The surface the host gave as the scope's active one (its App); an invalid "surface" closes it. */
  givenSurface: SurfaceRef | null;
  write: LocationWrite | null;
  /** Grows each time the panel must be shown. */
  showPanel: number;
  /** Grows each time the fallback alert must show. */
  fallbackAlert: number;
}

export interface WorkspaceStart {
  kinds: SurfaceKindRegistry;
  hasChat: boolean;
  chatId: string | null;
  /** The "surface" parameter. */
  requested: string | null;
  /** The parameter "workspace" is "code". */
  isCodeWorkspace: boolean;
  stored: WorkspaceTabs;
  /** The chat's own record; in a project scope none. */
  chatStored: WorkspaceTabs | null;
  /** The scope's active surface as the host knows it (the App open in the scope), with its name. */
  given?: { surface: SurfaceRef; label?: string | undefined } | undefined;
  /** The location has a "thread" parameter. */
  hasThread?: boolean | undefined;
}

function isSourceSurface(ref: unknown): boolean {
  return ref === SOURCES || (typeof ref === 'string' && ref.startsWith(`${SOURCE}:`));
}

/** "map" or a reference of a registered kind. */
export function isKnownSurface(kinds: SurfaceKindRegistry, ref: string | null | undefined): ref is SurfaceRef {
  return ref === PICKER || kinds.surfaceOf(ref) !== null;
}

function added(list: readonly string[], id: string | null): readonly string[] {
  return id === null || list.includes(id) ? list : [...list, id];
}

function without(list: readonly string[], id: string): readonly string[] {
  return list.includes(id) ? list.filter((entry) => entry !== id) : list;
}

function unlabelled<Value>(labels: Readonly<Record<string, Value>>, id: string): Readonly<Record<string, Value>> {
  if (!(id in labels)) return labels;
  return Object.fromEntries(Object.entries(labels).filter(([key]) => key !== id));
}

function keyedBy<Value>(record: Readonly<Record<string, Value>>, key: string, value: Value): Record<string, Value> {
  return { ...record, [key]: value };
}

function keyedWithout<Value>(record: Readonly<Record<string, Value>>, key: string): Readonly<Record<string, Value>> {
  return key in record ? unlabelled(record, key) : record;
}

export function openIds(state: ProjectWorkspaceState, kind: string): readonly string[] {
  return state.open[kind] ?? [];
}

function exists(state: ProjectWorkspaceState, definition: AnySurfaceKind): boolean {
  return !definition.chatOnly || state.hasChat;
}

/** The kind's open tabs as references (none of a chat-only kind without a chat). */
function openRefs(state: ProjectWorkspaceState, definition: AnySurfaceKind): SurfaceRef[] {
  return exists(state, definition) ? openIds(state, definition.kind).map(definition.ref) : [];
}

/** The open surfaces in the registry's kind order. */
export function openSurfaceList(state: ProjectWorkspaceState): SurfaceRef[] {
  return state.kinds.list.flatMap((definition) => openRefs(state, definition));
}

/** The tab order: the arranged order of the open surfaces, then the open ones it lacks. */
export function tabOrder(state: ProjectWorkspaceState): SurfaceRef[] {
  return mergeSurfaceOrder(state.order, openSurfaceList(state));
}

/** The first open tab of the kind, or null. */
function firstOpen(state: ProjectWorkspaceState, kind: string): SurfaceRef | null {
  const definition = state.kinds.get(kind);
  return definition === undefined ? null : (openRefs(state, definition)[0] ?? null);
}

/** The first open tab of the first kind of the chain that has one. */
function firstOfChain(state: ProjectWorkspaceState, chain: readonly string[]): SurfaceRef | null {
  for (const kind of chain) {
    const first = firstOpen(state, kind);
    if (first !== null) return first;
  }
  return null;
}

/** The state with one more tab (and its name, when one is given); nothing else changes. */
function withTab(state: ProjectWorkspaceState, definition: AnySurfaceKind, id: string, label?: string): ProjectWorkspaceState {
  const { kind } = definition;
  const list = openIds(state, kind);
  const open = list.includes(id) ? state.open : keyedBy(state.open, kind, [...list, id]);
  const labels = label === undefined || label === '' ? state.labels : keyedBy(state.labels, kind, { ...state.labels[kind], [id]: label });
  return open === state.open && labels === state.labels ? state : { ...state, open, labels };
}

/** The state with an open tab's label replaced by the trimmed name; a blank name or a closed tab changes nothing. */
function renamed(state: ProjectWorkspaceState, ref: SurfaceRef, name: string): ProjectWorkspaceState {
  const surface = state.kinds.surfaceOf(ref);
  const label = name.trim();
  if (surface === null || label === '' || !openIds(state, surface.definition.kind).includes(surface.id)) return state;
  return state.labels[surface.definition.kind]?.[surface.id] === label ? state : withTab(state, surface.definition, surface.id, label);
}

/** The tab of a reference added to its kind's list. */
function withSurfaceTab(state: ProjectWorkspaceState, ref: SurfaceRef | null, label?: string): ProjectWorkspaceState {
  const surface = state.kinds.surfaceOf(ref);
  return surface === null ? state : withTab(state, surface.definition, surface.id, label);
}

/** The stored open tabs of a kind in its record. */
function storedIds(definition: AnySurfaceKind, record: WorkspaceTabs | null): readonly string[] {
  if (record === null) return [];
  const { storage } = definition;
  if (storage === undefined) {
    return record.openOtherSurfaces.flatMap((ref) => {
      const id = definition.parse(ref);
      return id === null ? [] : [id];
    });
  }
  if ('keptElsewhere' in storage) return [];
  if ('flag' in storage) return record[storage.flag] ? [''] : [];
  return record[storage.ids];
}

function storedLabels(definition: AnySurfaceKind, record: WorkspaceTabs | null, ids: readonly string[]): Labels {
  const { storage } = definition;
  if (record === null || storage === undefined) {
    const labels: Record<string, string> = {};
    for (const id of ids) {
      const label = record?.otherSurfaceLabels[definition.ref(id)];
      if (label !== undefined) labels[id] = label;
    }
    return labels;
  }
  return 'ids' in storage && storage.labels !== undefined ? record[storage.labels] : {};
}

/** The surface the workspace shows first, before the location is followed. */
function restoredSurface(start: WorkspaceStart): SurfaceRef | null {
  if (start.isCodeWorkspace && start.requested === null) return null;
  if (isSourceSurface(start.chatStored?.activeSurface)) return start.chatStored?.activeSurface ?? null;
  if (isSourceSurface(start.stored.activeSurface)) return null;
  return start.stored.activeSurface;
}

/** Whether a requested surface may open at start: a chat's source only when it is open in the chat. */
function mayOpenAtStart(start: WorkspaceStart, ref: SurfaceRef): boolean {
  if (!ref.startsWith(`${SOURCE}:`)) return true;
  return start.chatStored?.openSourceIds.includes(ref.slice(SOURCE.length + 1)) ?? false;
}

export function startWorkspace(start: WorkspaceStart): ProjectWorkspaceState {
  const { kinds, stored, chatStored, hasChat } = start;
  const requested = isKnownSurface(kinds, start.requested) ? start.requested : null;
  const restored = restoredSurface(start);
  const requestedMayOpen = requested === null || mayOpenAtStart(start, requested);
  const active = requested !== null && requestedMayOpen ? requested : restored;

  const open: Record<string, readonly string[]> = {};
  const labels: Record<string, Labels> = {};
  for (const definition of kinds.list) {
    const record = definition.chatOnly ? (hasChat ? chatStored : null) : stored;
    const ids = storedIds(definition, record);
    open[definition.kind] = ids;
    labels[definition.kind] = storedLabels(definition, record, ids);
  }
  let state: ProjectWorkspaceState = {
    kinds,
    hasChat,
    chatId: start.chatId,
    active: active === PICKER ? null : active,
    open,
    labels,
    order: uniqueConcat(stored.openSurfaceOrder, chatStored?.openSurfaceOrder ?? []),
    agentSchedules: hasChat && start.chatId !== null ? agentSchedulesOf(stored, start.chatId) : {},
    pending: {},
    toReveal: {},
    listed: {},
    lastListed: {},
    locationSurface: start.requested,
    givenSurface: start.given?.surface ?? null,
    write: null,
    showPanel: restored !== null || requested !== null ? 1 : 0,
    fallbackAlert: start.requested !== null && requested === null ? 1 : 0,
  };
  // What the location and the host name is open, except what others keep (plan documents) and a
  // chat's source, which opens only from the chat's own record.
  for (const ref of [requested, active]) {
    const surface = kinds.surfaceOf(ref);
    if (surface === null || isKeptElsewhere(surface.definition) || surface.definition.kind === SOURCE) continue;
    if (surface.definition.chatOnly && !hasChat) continue;
    state = withTab(state, surface.definition, surface.id);
  }
  if (start.given !== undefined) state = withSurfaceTab(state, start.given.surface, start.given.label);
  const ordered = { ...state, order: tabOrder(state) };
  // The first run's corrections of the location: a bad or closed requested surface goes, a restored
  // one is written in.
  if (start.requested !== null && (requested === null || !requestedMayOpen)) return withWrite(ordered, 'replace', null);
  if (start.requested === null && restored !== null && restored !== PICKER) return withWrite(ordered, 'replace', restored);
  if (start.hasThread === true) return withWrite(ordered, 'replace', requested);
  return ordered;
}

function isKeptElsewhere(definition: AnySurfaceKind): boolean {
  return definition.storage !== undefined && 'keptElsewhere' in definition.storage;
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
  /** Opens a surface's tab and shows it; a kind that opens from its inventory waits for it. */
  | { type: 'open'; surface: SurfaceRef; label?: string | undefined }
  | { type: 'close'; surface: SurfaceRef }
  /** The surface's panel loaded its name: an open tab keeps it as its label. */
  | { type: 'rename'; surface: SurfaceRef; name: string }
  | { type: 'reorder'; order: readonly SurfaceRef[] }
  | { type: 'plans'; planIds: readonly string[] }
  /** The agent opens or closes a surface (already checked by `agentActionSurfaceId`). */
  | { type: 'agentSurface'; verb: 'open' | 'close'; surface: SurfaceRef }
  /** A kind's inventory is ready with these identifiers (null: it loads or failed); `requestedSurface` is the "surface" parameter. */
  | { type: 'inventory'; kind: string; ids: readonly string[] | null; requestedSurface: string | null }
  /** The agent announced a surface its kind's inventory lacks: open it once it is listed. */
  | { type: 'openWhenListed'; surface: SurfaceRef }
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
  if (surface === PICKER) {
    const cleared = { ...state, active: null, showPanel: state.showPanel + 1 };
    return state.locationSurface === null ? cleared : withWrite(cleared, 'replace', null);
  }
  const of = state.kinds.surfaceOf(surface);
  // A kind that opens from its inventory gets its tab here, once the inventory has it.
  const withOwnTab = of?.definition.opensFromInventory === true ? withTab(state, of.definition, of.id) : state;
  const next: ProjectWorkspaceState = { ...withOwnTab, order: appendSurface(state.order, surface), active: surface, showPanel: state.showPanel + 1 };
  return state.locationSurface === surface ? next : withWrite(next, mode, surface);
}

function clear(state: ProjectWorkspaceState): ProjectWorkspaceState {
  const cleared = { ...state, active: null };
  return state.locationSurface === null ? cleared : withWrite(cleared, 'push', null);
}

/** The identifier in the form the kind lists it (an automation's in lower case), or null. */
function canonicalId(definition: AnySurfaceKind, id: string): string | null {
  return definition.parse(definition.ref(id));
}

/** Opens a tab of a kind that opens from its inventory: at once when listed, later while it loads. */
function openListed(state: ProjectWorkspaceState, definition: AnySurfaceKind, id: string): ProjectWorkspaceState {
  const listed = state.listed[definition.kind];
  if (listed === undefined) return { ...state, pending: keyedBy(state.pending, definition.kind, id) };
  const wanted = canonicalId(definition, id);
  const found = listed.find((listedId) => canonicalId(definition, listedId) === wanted);
  if (found === undefined || wanted === null) return state;
  return activate({ ...state, pending: keyedWithout(state.pending, definition.kind) }, definition.ref(wanted));
}

function open(state: ProjectWorkspaceState, surface: SurfaceRef, label?: string): ProjectWorkspaceState {
  const of = state.kinds.surfaceOf(surface);
  if (of === null) return surface === PICKER ? activate(state, PICKER) : state;
  if (of.definition.opensFromInventory === true) return openListed(state, of.definition, of.id);
  return activate(withOrder(withTab(state, of.definition, of.id, label)), surface);
}

/** Follows a change of the "surface" parameter that the workspace did not write itself. */
function followLocation(state: ProjectWorkspaceState, surface: string | null, hasThread: boolean): ProjectWorkspaceState {
  if (surface !== null && !isKnownSurface(state.kinds, surface)) {
    const closed = state.givenSurface === null ? state : withOrder({ ...withoutTab(state, state.givenSurface), givenSurface: null });
    return { ...withWrite(closed, 'replace', null), active: null, fallbackAlert: state.fallbackAlert + 1 };
  }
  if (!hasThread) return followSurface(state, surface);
  // "thread" has no place in the workspace's address: the surface is followed and the entry replaced without it.
  const followed = followSurface(state, surface);
  return withWrite(followed, 'replace', followed.locationSurface);
}

/** Follows a valid or absent "surface" parameter. */
function followSurface(state: ProjectWorkspaceState, surface: SurfaceRef | null): ProjectWorkspaceState {
  if (surface === state.locationSurface) return state;
  const moved = { ...state, locationSurface: surface };
  if (surface === null) return { ...moved, active: null };
  if (surface === PICKER) return activate(moved, PICKER);
  const of = state.kinds.surfaceOf(surface);
  if (of === null) return moved;
  const { definition, id } = of;
  if (definition.opensFromInventory === true) {
    if (state.active === surface) return moved;
    return withOrder({ ...activate(moved, surface), pending: keyedWithout(moved.pending, definition.kind) });
  }
  if (definition.kind === SOURCE && !openIds(state, SOURCE).includes(id)) return withWrite({ ...moved, active: null }, 'replace', null);
  const withItsTab = isKeptElsewhere(definition) ? moved : withTab(moved, definition, id);
  return withOrder({ ...withItsTab, active: surface, showPanel: moved.showPanel + 1 });
}

/** The open tab before the closed one in its kind's list, else the one after it, else null. */
function neighbour(state: ProjectWorkspaceState, definition: AnySurfaceKind, id: string): SurfaceRef | null {
  const list = openIds(state, definition.kind);
  const index = list.indexOf(id);
  if (index < 0) return null;
  const next = list[index - 1] ?? list[index + 1];
  return next === undefined ? null : definition.ref(next);
}

/** The kinds of the groups, by group and then by rank. */
function fallbackKinds(kinds: SurfaceKindRegistry, groups: readonly SurfaceFallbackGroup[], accepts: (definition: AnySurfaceKind) => boolean = () => true): string[] {
  const rank = (definition: AnySurfaceKind) => {
    const fallback = definition.closeFallback;
    return fallback === undefined ? -1 : SURFACE_FALLBACK_GROUPS.indexOf(fallback.group) * 1_000_000 + fallback.order;
  };
  return kinds.list
    .filter((definition) => definition.closeFallback !== undefined && groups.includes(definition.closeFallback.group) && accepts(definition))
    .sort((a, b) => rank(a) - rank(b))
    .map((definition) => definition.kind);
}

/** The kinds after a closed tab of this kind: its own named ones, then its groups'; without any, its own kind. */
function closeChain(kinds: SurfaceKindRegistry, definition: AnySurfaceKind): readonly string[] {
  const { afterClose } = definition;
  if (afterClose === undefined) return [definition.kind];
  return uniqueConcat(afterClose.own ?? [], fallbackKinds(kinds, afterClose.groups ?? []));
}

/** The kinds the agent opens tabs of, in their fallback order. */
function agentOpenedKinds(kinds: SurfaceKindRegistry): string[] {
  return fallbackKinds(kinds, SURFACE_FALLBACK_GROUPS, (definition) => definition.agentOpens !== undefined);
}

/** The surface after a closed one, or null; the chain is the closed tab's kind's. */
function closingChain(before: ProjectWorkspaceState, after: ProjectWorkspaceState, definition: AnySurfaceKind, id: string): SurfaceRef | null {
  const first = definition.closesToNeighbour === true ? neighbour(before, definition, id) : null;
  return first ?? firstOfChain(after, closeChain(after.kinds, definition));
}

/** The state with the surface's tab gone, nothing else changed. */
function withoutTab(state: ProjectWorkspaceState, surface: SurfaceRef): ProjectWorkspaceState {
  const of = state.kinds.surfaceOf(surface);
  if (of === null) return state;
  const { kind } = of.definition;
  return {
    ...state,
    open: keyedBy(state.open, kind, without(openIds(state, kind), of.id)),
    labels: keyedBy(state.labels, kind, unlabelled(state.labels[kind] ?? {}, of.id)),
    agentSchedules: kind === SCHEDULED ? unlabelled(state.agentSchedules, of.id) : state.agentSchedules,
  };
}

/** Whether the surface is the active one: for some kinds, whether the location names it. */
function isActiveSurface(state: ProjectWorkspaceState, definition: AnySurfaceKind, surface: SurfaceRef): boolean {
  return definition.activeWhenNamed === true ? state.locationSurface === surface : state.active === surface;
}

function close(state: ProjectWorkspaceState, surface: SurfaceRef): ProjectWorkspaceState {
  const of = state.kinds.surfaceOf(surface);
  // Plan documents are closed by their own provider.
  if (of === null || isKeptElsewhere(of.definition)) return state;
  const after = withOrder(withoutTab(state, surface));
  if (!isActiveSurface(state, of.definition, surface)) return after;
  const next = closingChain(state, after, of.definition, of.id);
  return next === null ? clear(after) : activate(after, next);
}

export function projectWorkspaceReducer(state: ProjectWorkspaceState, action: ProjectWorkspaceAction): ProjectWorkspaceState {
  switch (action.type) {
    case 'activate':
      return activate(state, action.surface);
    case 'clear':
      return clear(state);
    case 'location':
      return followLocation(state, action.surface, action.hasThread);
    case 'open':
      return open(state, action.surface, action.label);
    case 'close':
      return close(state, action.surface);
    case 'rename':
      return renamed(state, action.surface, action.name);
    case 'reorder':
      return { ...state, order: mergeSurfaceOrder(action.order, openSurfaceList(state)) };
    case 'plans':
      return withOrder({ ...state, open: keyedBy(state.open, PLAN, [...action.planIds]) });
    case 'inventory':
      return inventoryKnown(state, action.kind, action.ids, action.requestedSurface);
    case 'openWhenListed':
      return revealWhenListed(state, action.surface);
    case 'schedulesKnown':
      return schedulesKnown(state, action.schedules);
    case 'agentSurface':
      return action.verb === 'open' ? agentOpens(state, action.surface) : agentCloses(state, action.surface);
    default: {
      const unknown: never = action;
      throw new Error(`Unknown workspace action ${JSON.stringify(unknown)}`);
    }
  }
}

/** What the agent's open_surface does; a plan is opened by the plan documents' provider. */
function agentOpens(state: ProjectWorkspaceState, surface: SurfaceRef): ProjectWorkspaceState {
  if (surface === PICKER) return activate(state, PICKER);
  const of = state.kinds.surfaceOf(surface);
  if (of === null) return state;
  const { definition, id } = of;
  if (definition.agentOpens === 'show') return activate(state, surface);
  if (definition.agentOpens !== 'open') return state;
  if (definition.kind === SCHEDULED && state.hasChat && state.chatId !== null) {
    const title = state.labels[SCHEDULED]?.[id] ?? 'Scheduled';
    return open({ ...state, agentSchedules: { ...state.agentSchedules, [id]: { chatId: state.chatId, title } } }, surface);
  }
  return open(state, surface);
}

/** After the agent closed a surface: the first open tab of the chain's kinds, else none. */
function activateNextOrClear(state: ProjectWorkspaceState, chain: readonly string[]): ProjectWorkspaceState {
  const next = firstOfChain(state, chain);
  return next === null ? clear(state) : activate(state, next);
}

/** What the agent's close_surface does. */
function agentCloses(state: ProjectWorkspaceState, surface: SurfaceRef): ProjectWorkspaceState {
  // When the agent closes the picker while nothing else shows, the first tab of a kind it opens shows.
  if (surface === PICKER) return state.active !== null ? state : activateNextOrClear(state, agentOpenedKinds(state.kinds));
  const of = state.kinds.surfaceOf(surface);
  if (of === null) return state;
  const { definition, id } = of;
  if (definition.kind === SCHEDULED) {
    // The schedule leaves the open tabs; its name and the agent's opening of it stay.
    const after = withOrder({ ...state, open: keyedBy(state.open, SCHEDULED, without(openIds(state, SCHEDULED), id)) });
    return state.active === surface ? clear(after) : after;
  }
  const closes = definition.agentCloses;
  if (closes === undefined) return state;
  if (closes === 'tab') return close(state, surface);
  const after = withOrder(withoutTab(state, surface));
  return isActiveSurface(state, definition, surface) ? activateNextOrClear(after, agentOpenedKinds(state.kinds)) : after;
}

/** How many tabs of a kind show before the rest move to its overflow menu. */
export interface VisibleTabs {
  tabs: SurfaceRef[];
  /** The kinds whose open tabs go on in an overflow menu. */
  overflowing: string[];
}

/**
 * The tabs the strip shows, in tab order: of a kind with an overflow, at most its number (the first
 * ones, or the first ones but one and the active one), and schedules only when they are the chat's
 * or the agent opened them.
 */
export function visibleTabs(state: ProjectWorkspaceState, chatScheduleIds: readonly string[] | null): VisibleTabs {
  const order = tabOrder(state);
  const hidden = new Set<SurfaceRef>();
  const overflowing: string[] = [];
  for (const definition of state.kinds.list) {
    if (definition.overflow === undefined) continue;
    const ofKind = order.filter((ref) => state.kinds.surfaceOf(ref)?.definition === definition);
    const { visible } = definition.overflow;
    if (ofKind.length <= visible) continue;
    overflowing.push(definition.kind);
    const active = state.active;
    const first = ofKind.slice(0, visible);
    const shown = active !== null && ofKind.includes(active) && !first.includes(active) ? [...ofKind.slice(0, visible - 1), active] : first;
    for (const ref of ofKind) if (!shown.includes(ref)) hidden.add(ref);
  }
  const tabs = order.filter((ref) => {
    if (hidden.has(ref)) return false;
    const of = state.kinds.surfaceOf(ref);
    if (of?.definition.kind !== SCHEDULED) return true;
    if (!state.hasChat) return false;
    return of.id in state.agentSchedules || (chatScheduleIds?.includes(of.id) ?? false);
  });
  return { tabs, overflowing };
}

/**
 * Of the open tabs and the active one, what a ready inventory keeps: the open ones it lists; the
 * active one when listed (added when not open); when it is no longer listed, the nearest listed
 * one before it in the old order, else after it, else (when it was not open at all) the first kept.
 */
export function pruneOpen(
  open: readonly string[],
  listed: readonly string[],
  activeId: string | null,
): { kept: string[]; activeId: string | null; isActiveRemoved: boolean } {
  const existing = new Set(listed);
  const kept = open.filter((id) => existing.has(id));
  if (activeId === null) return { kept, activeId: null, isActiveRemoved: false };
  if (existing.has(activeId)) return { kept: kept.includes(activeId) ? kept : [...kept, activeId], activeId, isActiveRemoved: false };
  const index = open.indexOf(activeId);
  if (index < 0) return { kept, activeId: kept[0] ?? null, isActiveRemoved: true };
  const before = open.slice(0, index).reverse().find((id) => existing.has(id));
  const after = open.slice(index + 1).find((id) => existing.has(id));
  return { kept, activeId: before ?? after ?? null, isActiveRemoved: true };
}

/** A kind's inventory changed: ready, it prunes or closes what it follows and opens what waited. */
function inventoryKnown(state: ProjectWorkspaceState, kind: string, ids: readonly string[] | null, requestedSurface: string | null): ProjectWorkspaceState {
  const definition = state.kinds.get(kind);
  if (definition === undefined) return state;
  if (ids === null) return kind in state.listed ? { ...state, listed: keyedWithout(state.listed, kind) } : state;
  const listed = ids.flatMap((id) => {
    const canonical = canonicalId(definition, id);
    return canonical === null ? [] : [canonical];
  });
  const previous = state.lastListed[kind];
  let next: ProjectWorkspaceState = { ...state, listed: keyedBy(state.listed, kind, listed), lastListed: keyedBy(state.lastListed, kind, listed) };
  if (definition.followsInventory === 'prune') next = prune(next, definition, listed, requestedSurface);
  if (definition.followsInventory === 'close-removed' && previous !== undefined) {
    for (const id of openIds(state, kind)) {
      if (previous.includes(id) && !listed.includes(id)) next = close(next, definition.ref(id));
    }
  }
  if (definition.opensFromInventory !== true) return next;
  const waiting = next.toReveal[kind] ?? [];
  for (const id of waiting.filter((id) => listed.includes(id))) next = openListed(next, definition, id);
  next = { ...next, toReveal: keyedBy(next.toReveal, kind, (next.toReveal[kind] ?? []).filter((id) => !listed.includes(id))) };
  const pending = next.pending[kind];
  return pending === undefined ? next : openListed(next, definition, pending);
}

/** The open tabs the inventory no longer lists close; a removed active one falls back with the alert. */
function prune(state: ProjectWorkspaceState, definition: AnySurfaceKind, listed: readonly string[], requestedSurface: string | null): ProjectWorkspaceState {
  const activeRef = state.kinds.surfaceOf(requestedSurface)?.definition === definition ? requestedSurface : state.active;
  const activeOf = state.kinds.surfaceOf(activeRef);
  const activeId = activeOf?.definition === definition ? activeOf.id : null;
  const pruning = pruneOpen(openIds(state, definition.kind), listed, activeId);
  let next: ProjectWorkspaceState = withOrder({ ...state, open: keyedBy(state.open, definition.kind, pruning.kept) });
  if (!pruning.isActiveRemoved) return next;
  next = { ...next, fallbackAlert: next.fallbackAlert + 1 };
  const replacement = (pruning.activeId === null ? null : definition.ref(pruning.activeId)) ?? firstOfChain(next, definition.afterClose === undefined ? [] : closeChain(next.kinds, definition));
  return replacement === null ? withWrite({ ...next, active: null }, 'replace', null) : activate(next, replacement, 'replace');
}

function revealWhenListed(state: ProjectWorkspaceState, surface: SurfaceRef): ProjectWorkspaceState {
  const of = state.kinds.surfaceOf(surface);
  if (of === null) return state;
  const waiting = state.toReveal[of.definition.kind] ?? [];
  return { ...state, toReveal: keyedBy(state.toReveal, of.definition.kind, added(waiting, of.id)) };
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
  let next: ProjectWorkspaceState = {
    ...state,
    open: keyedBy(state.open, SCHEDULED, openIds(state, SCHEDULED).filter(isKept)),
    labels: keyedBy(state.labels, SCHEDULED, labels),
  };
  const requested = state.kinds.surfaceOf(state.locationSurface);
  const requestedId = requested?.definition.kind === SCHEDULED ? requested.id : null;
  if (requestedId !== null && !(requestedId in state.agentSchedules)) {
    if (chatIds.includes(requestedId)) {
      next = { ...next, open: keyedBy(next.open, SCHEDULED, added(openIds(next, SCHEDULED), requestedId)) };
    } else {
      next = withWrite({ ...next, active: null, fallbackAlert: next.fallbackAlert + 1 }, 'replace', null);
    }
  }
  return withOrder(next);
}
