// The order of a panel's tabs and the tab that becomes active when one closes.
import type { SurfaceRef } from './surfaceRefs';

/** The lists joined and de-duplicated in first-seen order. */
export function uniqueConcat<Item>(...lists: readonly (readonly Item[])[]): Item[] {
  return [...new Set(lists.flat())];
}

export function appendSurface(order: readonly SurfaceRef[], ref: SurfaceRef): SurfaceRef[] {
  return order.includes(ref) ? [...order] : [...order, ref];
}

/** The ordered entries that are open, then the open ones not yet in the order. */
export function mergeSurfaceOrder(order: readonly SurfaceRef[], open: readonly SurfaceRef[]): SurfaceRef[] {
  const openSet = new Set(open);
  return uniqueConcat(
    order.filter((ref) => openSet.has(ref)),
    open,
  );
}

/** The tab being closed: the map, or one tab named by its kind's identifier. */
export type ClosingSurface =
  | 'map'
  | { appId: string }
  | { agentId: string }
  | { planId: string }
  | { scheduledId: string }
  | { parameterTableId: string };

export interface NextActiveSurfaceInput {
  closing: ClosingSurface;
  mapOpen?: boolean;
  openAutomationIds?: readonly string[];
  openAppIds?: readonly string[];
  openAgentIds?: readonly string[];
  openPlanIds?: readonly string[];
  openScheduledIds?: readonly string[];
  openParameterTableIds?: readonly string[];
  hasSourcesOpen?: boolean;
  openSourceIds?: readonly string[];
  hasDocumentsOpen?: boolean;
  openDocumentIds?: readonly string[];
}

function firstExcept(list: readonly string[] | undefined, closingId: string | undefined): string | undefined {
  return (list ?? []).find((id) => id !== closingId);
}

/** The surface to activate after a tab closes, in the panel's kind order; null when none is left. */
export function nextActiveSurface(input: NextActiveSurfaceInput): SurfaceRef | null {
  const { closing } = input;
  const closingOf = (key: string): string | undefined =>
    typeof closing === 'object' && key in closing ? (closing as Record<string, string>)[key] : undefined;
  if (input.mapOpen === true && closing !== 'map') return 'map';
  const candidates: [prefix: string, id: string | undefined][] = [
    ['automation:', firstExcept(input.openAutomationIds, undefined)],
    ['app:', firstExcept(input.openAppIds, closingOf('appId'))],
    ['agent:', firstExcept(input.openAgentIds, closingOf('agentId'))],
    ['plan:', firstExcept(input.openPlanIds, closingOf('planId'))],
    ['scheduled:', firstExcept(input.openScheduledIds, closingOf('scheduledId'))],
    ['parameter-table:', firstExcept(input.openParameterTableIds, closingOf('parameterTableId'))],
  ];
  for (const [prefix, id] of candidates) {
    if (id !== undefined) return prefix + id;
  }
  if (input.hasSourcesOpen === true) return 'sources';
  const source = input.openSourceIds?.[0];
  if (source !== undefined) return `source:${source}`;
  if (input.hasDocumentsOpen === true) return 'documents';
  const document = input.openDocumentIds?.[0];
  return document !== undefined ? `document:${document}` : null;
}
