// The text that names one surface (a tab of the contextual panel or of the resource workspace): a
// kind alone ("map", "sources", "documents") or a kind and an identifier joined by ":". Each entry
// point accepts its own subset, so each has its own validator here.

/** A surface reference such as "map", "automation:<id>" or "app:aa:<appId>". */
export type SurfaceRef = string;

// Either letter case; the kind prefixes around it are matched exactly.
const UUID_SOURCE = '[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}';
const NODE_ID_SOURCE = '[A-Za-z0-9_-]{1,128}';

const UUID = new RegExp(`^${UUID_SOURCE}$`);
const NODE_ID = new RegExp(`^${NODE_ID_SOURCE}$`);
const SOURCE_ID = new RegExp(`^(?:artifact:|annotation:)?${UUID_SOURCE}$`);
const RECONCILIATION_SURFACE = new RegExp(`^recon:(${UUID_SOURCE}):(${NODE_ID_SOURCE})$`);
const AGENT_ACTION_PLAN = new RegExp(`^plan:${NODE_ID_SOURCE}(?::v[0-9]{1,8})?$`);
const RESOURCE_PANEL_KEY = /^(?:app|automation|recon|documents|document|parameter-table|agent):[^\s/?#]+$/;
const RESOURCE_PANEL_KEY_MAX_LENGTH = 256;

export function isUuid(value: unknown): value is string {
  return typeof value === 'string' && UUID.test(value);
}

/** A node id of a reconciliation: 1 to 128 letters, digits, "_" or "-". */
export function isNodeId(value: unknown): value is string {
  return typeof value === 'string' && NODE_ID.test(value);
}

/** A source id: a UUID, optionally after "artifact:" or "annotation:". */
export function isArtifactOrAnnotationId(value: unknown): value is string {
  return typeof value === 'string' && SOURCE_ID.test(value);
}

/** The lower-cased automation id, or null when the value is not a UUID. */
export function normalizeAutomationId(value: unknown): string | null {
  return isUuid(value) ? value.toLowerCase() : null;
}

/** The text after a kind prefix when at least one character follows it, else null. */
function identifierAfter(ref: unknown, prefix: string): string | null {
  return typeof ref === 'string' && ref.length > prefix.length && ref.startsWith(prefix) ? ref.slice(prefix.length) : null;
}

export function parseAppSurface(ref: unknown): string | null {
  return identifierAfter(ref, 'app:');
}

export function parseAgentSurface(ref: unknown): string | null {
  return identifierAfter(ref, 'agent:');
}

export function parseDocumentSurface(ref: unknown): string | null {
  return identifierAfter(ref, 'document:');
}

export function parsePlanSurface(ref: unknown): string | null {
  return identifierAfter(ref, 'plan:');
}

/** The text after "scheduled:" (the surface check is the caller's). */
export function parseScheduledSurface(ref: unknown): string | null {
  return typeof ref === 'string' && ref.startsWith('scheduled:') ? ref.slice('scheduled:'.length) : null;
}

/** The table id of "parameter-table:<UUID>", unchanged. */
export function parseParameterTableSurface(ref: unknown): string | null {
  const id = identifierAfter(ref, 'parameter-table:');
  return isUuid(id) ? id : null;
}

/** The lower-cased automation id of "automation:<UUID>". */
export function parseAutomationSurface(ref: unknown): string | null {
  return normalizeAutomationId(identifierAfter(ref, 'automation:'));
}

export interface ReconciliationSurface {
  automationId: string;
  nodeId: string;
}

export function parseReconciliationSurface(ref: unknown): ReconciliationSurface | null {
  if (typeof ref !== 'string') return null;
  const match = RECONCILIATION_SURFACE.exec(ref);
  return match?.[1] && match[2] ? { automationId: match[1], nodeId: match[2] } : null;
}

export function isPlanSurface(ref: unknown): boolean {
  return parsePlanSurface(ref) !== null;
}

/** "map" or "automation:<UUID>". */
export function isAutomationSurface(ref: unknown): boolean {
  return ref === 'map' || parseAutomationSurface(ref) !== null;
}

export function automationSurfaceId(automationId: string): SurfaceRef | null {
  const id = normalizeAutomationId(automationId);
  return id === null ? null : `automation:${id}`;
}

export function documentSurfaceId(documentId: string): SurfaceRef {
  return `document:${documentId}`;
}

export function parameterTableSurfaceId(tableId: string): SurfaceRef {
  return `parameter-table:${tableId}`;
}

export function reconciliationSurfaceRef(automationId: string, nodeId: string): SurfaceRef {
  return `recon:${automationId}:${nodeId}`;
}

export function planSurfaceId(planDocumentId: string): SurfaceRef {
  return `plan:${planDocumentId}`;
}

/**
 * Every surface kind in its exact form: what "?surface=" and the stored tabs accept.
 */
export function isWorkspaceSurfaceId(ref: unknown): ref is SurfaceRef {
  if (typeof ref !== 'string') return false;
  if (ref === 'map' || ref === 'sources' || ref === 'documents') return true;
  const colon = ref.indexOf(':');
  if (colon < 0) return false;
  const rest = ref.slice(colon + 1);
  switch (ref.slice(0, colon)) {
    case 'automation':
    case 'parameter-table':
    case 'agent':
    case 'scheduled':
    case 'document':
      return isUuid(rest);
    case 'app':
    case 'plan':
      return rest.length > 0;
    case 'source':
      return isArtifactOrAnnotationId(rest);
    case 'recon':
      return RECONCILIATION_SURFACE.test(ref);
    default:
      return false;
  }
}

/** The surfaces an agent's client action may open: the text unchanged, or null. */
export function agentActionSurfaceId(ref: unknown): SurfaceRef | null {
  if (typeof ref !== 'string') return null;
  const isAccepted =
    ref === 'map' ||
    parseAppSurface(ref) !== null ||
    parseAutomationSurface(ref) !== null ||
    parseParameterTableSurface(ref) !== null ||
    AGENT_ACTION_PLAN.test(ref) ||
    RECONCILIATION_SURFACE.test(ref) ||
    isUuid(parseScheduledSurface(ref));
  return isAccepted ? ref : null;
}

const TURN_CONTEXT_PREFIXES = ['app:', 'plan:', 'parameter-table:', 'automation:', 'document:', 'recon:', 'scheduled:'];

/** The surfaces a chat turn tells the agent about (a prefix test only). */
export function isTurnContextSurface(ref: unknown): ref is SurfaceRef {
  if (typeof ref !== 'string') return false;
  return ref === 'map' || ref === 'documents' || TURN_CONTEXT_PREFIXES.some((prefix) => ref.startsWith(prefix));
}

/** A key that names one resource workspace instance ("resourcePanel" query parameter). */
export function isResourcePanelKey(key: unknown): key is string {
  return typeof key === 'string' && key.length <= RESOURCE_PANEL_KEY_MAX_LENGTH && RESOURCE_PANEL_KEY.test(key);
}
