// The open surfaces of one workspace scope, kept in local storage as JSON under
// "qnt.workspace.tabs.<encoded scope>". Stored values are read leniently: each field is rebuilt on
// its own and an invalid identifier drops only itself, so a damaged or older record keeps whatever
// is still good. The surfaces of kinds that the record has no fields of its own for (kinds added
// since) are kept as references in one list. Nothing here throws.
import type { PlanDocument } from '../../chat/contracts';
import { readLocalStorageItem, setLocalStorageItem, type StorageLike } from '../../platform/storage';
import { uniqueAutomationIds } from './automationTabs';
import {
  isArtifactOrAnnotationId,
  isNodeId,
  isUuid,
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
import { scopedStorageKey, WORKSPACE_TABS_STORAGE_KEY } from './workspaceScopes';

/** An open plan document as its panel stores it (the chat's plan documents). */
export type PlanDocumentEntry = PlanDocument;

type Labels = Readonly<Record<string, string>>;

export interface WorkspaceTabs {
  readonly activeSurface: SurfaceRef | null;
  readonly mapOpen: boolean;
  readonly openAutomationIds: readonly string[];
  readonly openAppIds: readonly string[];
  readonly openAgentIds: readonly string[];
  readonly openParameterTableIds: readonly string[];
  readonly agentLabels: Labels;
  readonly appLabels: Labels;
  readonly openScheduledIds: readonly string[];
  /** Schedules the agent opened in this chat; their tabs show even when the chat's list lacks them. */
  readonly agentScheduledIds: readonly string[];
  readonly scheduledLabels: Labels;
  /** The tabs in the order the user arranged them. */
  readonly openSurfaceOrder: readonly SurfaceRef[];
  readonly openPlanDocuments: readonly PlanDocumentEntry[];
  readonly planDocumentScroll: Readonly<Record<string, number>>;
  readonly sourcesOpen: boolean;
  readonly openSourceIds: readonly string[];
  /** The last known names of the open sources. */
  readonly sourceLabels: Labels;
  readonly documentsOpen: boolean;
  readonly openDocumentIds: readonly string[];
  readonly documentLabels: Labels;
  /** "<automationId>:<nodeId>" of each open reconciliation. */
  readonly openReconciliationIds: readonly string[];
  readonly reconciliationLabels: Labels;
  /** The open surfaces of kinds that have no field of their own here, as references. */
  readonly openOtherSurfaces: readonly SurfaceRef[];
  /** Their names, by reference. */
  readonly otherSurfaceLabels: Labels;
  /** Where to return when the last plan document closes. */
  readonly previousSurface: SurfaceRef | null;
}

export const EMPTY_WORKSPACE_TABS: WorkspaceTabs = Object.freeze({
  activeSurface: null,
  mapOpen: false,
  openAutomationIds: Object.freeze([]),
  openAppIds: Object.freeze([]),
  openAgentIds: Object.freeze([]),
  openParameterTableIds: Object.freeze([]),
  agentLabels: Object.freeze({}),
  appLabels: Object.freeze({}),
  openScheduledIds: Object.freeze([]),
  agentScheduledIds: Object.freeze([]),
  scheduledLabels: Object.freeze({}),
  openSurfaceOrder: Object.freeze([]),
  openPlanDocuments: Object.freeze([]),
  planDocumentScroll: Object.freeze({}),
  sourcesOpen: false,
  openSourceIds: Object.freeze([]),
  sourceLabels: Object.freeze({}),
  documentsOpen: false,
  openDocumentIds: Object.freeze([]),
  documentLabels: Object.freeze({}),
  openReconciliationIds: Object.freeze([]),
  reconciliationLabels: Object.freeze({}),
  openOtherSurfaces: Object.freeze([]),
  otherSurfaceLabels: Object.freeze({}),
  previousSurface: null,
});

type StoredRecord = Readonly<Record<string, unknown>>;

function isRecord(value: unknown): value is StoredRecord {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The list's values that pass the check, de-duplicated in first-seen order. */
function uniqueValid(value: unknown, isValid: (item: unknown) => item is string): string[] {
  return Array.isArray(value) ? [...new Set(value.filter(isValid))] : [];
}

const isNonEmptyText = (value: unknown): value is string => typeof value === 'string' && value.length > 0;
const isReconciliationId = (value: unknown): value is string =>
  typeof value === 'string' && parseReconciliationSurface(`recon:${value}`) !== null;
/** A surface of a kind the record has no field for: a reference no field of the record takes. */
const isOtherSurface = (value: unknown): value is SurfaceRef => isNonEmptyText(value) && !isWorkspaceSurfaceId(value);

/** The map's text entries whose key is one of the ids (built so that no key can reach a prototype). */
function labelsFor(value: unknown, ids: readonly string[]): Labels {
  if (!isRecord(value)) return EMPTY_WORKSPACE_TABS.agentLabels;
  const open = new Set(ids);
  return Object.fromEntries(Object.entries(value).filter(([id, label]) => open.has(id) && typeof label === 'string')) as Labels;
}

function isPlanDocumentEntry(value: unknown): value is PlanDocumentEntry {
  if (!isRecord(value)) return false;
  const { id, planId, title, status, originMessageId, version, type, markdown } = value;
  const hasTexts = [planId, title, status, originMessageId].every((text) => typeof text === 'string');
  const hasType = type === 'plan' || type === 'app_design' || (type === 'app_design_spec' && typeof markdown === 'string');
  return isNonEmptyText(id) && (type === 'plan' || isNodeId(id)) && hasTexts && typeof version === 'number' && hasType;
}

/** One entry per id: a later entry wins only with a greater version, in the first entry's place. */
function uniquePlanDocuments(value: unknown): PlanDocumentEntry[] {
  if (!Array.isArray(value)) return [];
  const byId = new Map<string, PlanDocumentEntry>();
  for (const entry of value) {
    if (!isPlanDocumentEntry(entry)) continue;
    const earlier = byId.get(entry.id);
    if (earlier === undefined || entry.version > earlier.version) byId.set(entry.id, { ...entry });
  }
  return [...byId.values()];
}

function scrollOffsets(value: unknown, documents: readonly PlanDocumentEntry[]): Readonly<Record<string, number>> {
  if (!isRecord(value)) return EMPTY_WORKSPACE_TABS.planDocumentScroll;
  const open = new Set(documents.map((entry) => entry.id));
  return Object.fromEntries(
    Object.entries(value).filter(([id, offset]) => open.has(id) && typeof offset === 'number' && Number.isFinite(offset)),
  ) as Readonly<Record<string, number>>;
}

/** Automation references in their stored form: the id lower-cased. */
function canonicalSurface(ref: SurfaceRef): SurfaceRef {
  const automationId = parseAutomationSurface(ref);
  return automationId === null ? ref : `automation:${automationId}`;
}

type OpenLists = Omit<WorkspaceTabs, 'activeSurface' | 'openSurfaceOrder' | 'previousSurface'>;

/** Whether the reference names a tab that the record has open. */
function isOpenSurface(ref: SurfaceRef, tabs: OpenLists): boolean {
  if (ref === 'map') return tabs.mapOpen;
  if (ref === 'sources') return tabs.sourcesOpen;
  if (ref === 'documents') return tabs.documentsOpen;
  const automationId = parseAutomationSurface(ref);
  if (automationId !== null) return tabs.openAutomationIds.includes(automationId);
  const reconciliation = parseReconciliationSurface(ref);
  if (reconciliation !== null) return tabs.openReconciliationIds.includes(ref.slice('recon:'.length));
  const planId = parsePlanSurface(ref);
  if (planId !== null) return tabs.openPlanDocuments.some((entry) => entry.id === planId);
  if (tabs.openOtherSurfaces.includes(ref)) return true;
  const lists: [string | null, readonly string[]][] = [
    [ref.startsWith('source:') ? ref.slice('source:'.length) : null, tabs.openSourceIds],
    [parseDocumentSurface(ref), tabs.openDocumentIds],
    [parseScheduledSurface(ref), tabs.openScheduledIds],
    [parseAgentSurface(ref), tabs.openAgentIds],
    [parseParameterTableSurface(ref), tabs.openParameterTableIds],
    [parseAppSurface(ref), tabs.openAppIds],
  ];
  return lists.some(([id, open]) => id !== null && open.includes(id));
}

/** The open surfaces in the kind order that new tabs take. "map" is never added this way. */
function openSurfacesInKindOrder(tabs: OpenLists): SurfaceRef[] {
  return [
    ...tabs.openScheduledIds.map((id) => `scheduled:${id}`),
    ...tabs.openAutomationIds.map((id) => `automation:${id}`),
    ...tabs.openPlanDocuments.map((entry) => `plan:${entry.id}`),
    ...(tabs.sourcesOpen ? ['sources'] : []),
    ...tabs.openSourceIds.map((id) => `source:${id}`),
    ...(tabs.documentsOpen ? ['documents'] : []),
    ...tabs.openDocumentIds.map((id) => `document:${id}`),
    ...tabs.openReconciliationIds.map((id) => `recon:${id}`),
    ...tabs.openAppIds.map((id) => `app:${id}`),
    ...tabs.openAgentIds.map((id) => `agent:${id}`),
    ...tabs.openParameterTableIds.map((id) => `parameter-table:${id}`),
    ...tabs.openOtherSurfaces,
  ];
}

/** A reference the record may keep: one of the kinds it knows, or one of its other surfaces. */
function isKeptReference(value: unknown, tabs: OpenLists): value is SurfaceRef {
  return isWorkspaceSurfaceId(value) || (typeof value === 'string' && tabs.openOtherSurfaces.includes(value));
}

function keptSurface(value: unknown, tabs: OpenLists): SurfaceRef | null {
  if (!isKeptReference(value, tabs)) return null;
  const ref = canonicalSurface(value);
  return isOpenSurface(ref, tabs) ? ref : null;
}

/** Any value (usually parsed from storage) as a valid record; what is not an object is empty. */
export function normalizeWorkspaceTabs(value: unknown): WorkspaceTabs {
  if (!isRecord(value)) return EMPTY_WORKSPACE_TABS;
  const openAgentIds = uniqueValid(value.openAgentIds, isNonEmptyText);
  const openParameterTableIds = uniqueValid(value.openParameterTableIds, isUuid);
  // Records written before automation tabs were a list kept the one open automation as active.
  const legacyAutomationId = Object.hasOwn(value, 'openAutomationIds') ? null : parseAutomationSurface(value.activeSurface);
  const storedAutomationIds = uniqueAutomationIds(value.openAutomationIds);
  const openAutomationIds =
    legacyAutomationId === null || storedAutomationIds.includes(legacyAutomationId)
      ? storedAutomationIds
      : [...storedAutomationIds, legacyAutomationId];
  const openAppIds = uniqueValid(value.openAppIds, isNonEmptyText);
  const openScheduledIds = uniqueValid(value.openScheduledIds, isUuid);
  const agentScheduled = new Set(Array.isArray(value.agentScheduledIds) ? value.agentScheduledIds : []);
  const openPlanDocuments = uniquePlanDocuments(value.openPlanDocuments);
  const openSourceIds = uniqueValid(value.openSourceIds, isArtifactOrAnnotationId);
  const openDocumentIds = uniqueValid(value.openDocumentIds, isUuid);
  const openReconciliationIds = uniqueValid(value.openReconciliationIds, isReconciliationId);
  const openOtherSurfaces = uniqueValid(value.openOtherSurfaces, isOtherSurface);

  const lists: OpenLists = {
    mapOpen: value.mapOpen === true && legacyAutomationId === null,
    openAutomationIds,
    openAppIds,
    openAgentIds,
    openParameterTableIds,
    agentLabels: labelsFor(value.agentLabels, openAgentIds),
    appLabels: labelsFor(value.appLabels, openAppIds),
    openScheduledIds,
    agentScheduledIds: openScheduledIds.filter((id) => agentScheduled.has(id)),
    scheduledLabels: labelsFor(value.scheduledLabels, openScheduledIds),
    openPlanDocuments,
    planDocumentScroll: scrollOffsets(value.planDocumentScroll, openPlanDocuments),
    sourcesOpen: value.sourcesOpen === true,
    openSourceIds,
    sourceLabels: labelsFor(value.sourceLabels, openSourceIds),
    documentsOpen: value.documentsOpen === true,
    openDocumentIds,
    documentLabels: labelsFor(value.documentLabels, openDocumentIds),
    openReconciliationIds,
    reconciliationLabels: labelsFor(value.reconciliationLabels, openReconciliationIds),
    openOtherSurfaces,
    otherSurfaceLabels: labelsFor(value.otherSurfaceLabels, openOtherSurfaces),
  };
  const isKept = (ref: unknown): ref is SurfaceRef => isKeptReference(ref, lists);
  const storedOrder = Array.isArray(value.openSurfaceOrder) ? value.openSurfaceOrder.filter(isKept).map(canonicalSurface) : [];
  const openSurfaceOrder = [...new Set([...storedOrder, ...openSurfacesInKindOrder(lists).filter(isKept)])];
  return {
    activeSurface: keptSurface(value.activeSurface, lists),
    mapOpen: lists.mapOpen,
    openAutomationIds: lists.openAutomationIds,
    openAppIds: lists.openAppIds,
    openAgentIds: lists.openAgentIds,
    openParameterTableIds: lists.openParameterTableIds,
    agentLabels: lists.agentLabels,
    appLabels: lists.appLabels,
    openScheduledIds: lists.openScheduledIds,
    agentScheduledIds: lists.agentScheduledIds,
    scheduledLabels: lists.scheduledLabels,
    openSurfaceOrder,
    openPlanDocuments: lists.openPlanDocuments,
    planDocumentScroll: lists.planDocumentScroll,
    sourcesOpen: lists.sourcesOpen,
    openSourceIds: lists.openSourceIds,
    sourceLabels: lists.sourceLabels,
    documentsOpen: lists.documentsOpen,
    openDocumentIds: lists.openDocumentIds,
    documentLabels: lists.documentLabels,
    openReconciliationIds: lists.openReconciliationIds,
    reconciliationLabels: lists.reconciliationLabels,
    openOtherSurfaces: lists.openOtherSurfaces,
    otherSurfaceLabels: lists.otherSurfaceLabels,
    previousSurface: keptSurface(value.previousSurface, lists),
  };
}

export function workspaceTabsStorageKey(scope: string): string {
  return scopedStorageKey(WORKSPACE_TABS_STORAGE_KEY, scope);
}

/** The stored tabs of a scope; the empty record when nothing (readable) is stored. */
export function readWorkspaceTabs(scope: string, storage?: StorageLike | null): WorkspaceTabs {
  const text = readLocalStorageItem(workspaceTabsStorageKey(scope), storage);
  if (text === null) return EMPTY_WORKSPACE_TABS;
  try {
    return normalizeWorkspaceTabs(JSON.parse(text));
  } catch {
    return EMPTY_WORKSPACE_TABS;
  }
}

export function saveWorkspaceTabs(scope: string, tabs: WorkspaceTabs, storage?: StorageLike | null): void {
  setLocalStorageItem(workspaceTabsStorageKey(scope), JSON.stringify(normalizeWorkspaceTabs(tabs)), storage);
}

/** Copies the raw text stored under a scoped prefix from one scope to another, when there is one. */
export function copyScopedStorageValue(prefix: string, fromScope: string, toScope: string, storage?: StorageLike | null): void {
  const text = readLocalStorageItem(scopedStorageKey(prefix, fromScope), storage);
  if (text !== null) setLocalStorageItem(scopedStorageKey(prefix, toScope), text, storage);
}

export function copyWorkspaceTabs(fromScope: string, toScope: string, storage?: StorageLike | null): void {
  copyScopedStorageValue(WORKSPACE_TABS_STORAGE_KEY, fromScope, toScope, storage);
}
