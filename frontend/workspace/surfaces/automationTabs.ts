// The open automation tabs: lists of lower-cased automation UUIDs. Every function takes lists that
// may hold anything (they come from storage and server answers) and returns new lists.
import { normalizeAutomationId, parseAutomationSurface } from './surfaceRefs';

/** The UUIDs of the list, lower-cased and de-duplicated in first-seen order. */
export function uniqueAutomationIds(list: unknown): string[] {
  if (!Array.isArray(list)) return [];
  const ids = new Set<string>();
  for (const value of list) {
    const id = normalizeAutomationId(value);
    if (id !== null) ids.add(id);
  }
  return [...ids];
}

export function withAutomation(list: unknown, automationId: unknown): string[] {
  const ids = uniqueAutomationIds(list);
  const id = normalizeAutomationId(automationId);
  return id === null || ids.includes(id) ? ids : [...ids, id];
}

export interface AutomationRemoval {
  openAutomationIds: string[];
  /** The tab before the removed one, else the one after it, else null. */
  neighboringAutomationId: string | null;
}

export function withoutAutomation(list: unknown, automationId: unknown): AutomationRemoval {
  const ids = uniqueAutomationIds(list);
  const id = normalizeAutomationId(automationId);
  const index = id === null ? -1 : ids.indexOf(id);
  if (index < 0) return { openAutomationIds: ids, neighboringAutomationId: null };
  return {
    openAutomationIds: ids.filter((_, position) => position !== index),
    neighboringAutomationId: ids[index - 1] ?? ids[index + 1] ?? null,
  };
}

export interface AutomationPruning {
  openAutomationIds: string[];
  activeAutomationId: string | null;
  isActiveAutomationRemoved: boolean;
}

/**
 * Keeps the open tabs whose automation still exists. When the active automation is gone, the
 * nearest existing tab before it takes its place, else the first one after it; an active
 * automation that was not among the tabs falls back to the first kept one.
 */
export function pruneAutomations(open: unknown, existing: unknown, activeSurface: unknown): AutomationPruning {
  const openIds = uniqueAutomationIds(open);
  const existingIds = new Set(uniqueAutomationIds(existing));
  const kept = openIds.filter((id) => existingIds.has(id));
  const activeId = parseAutomationSurface(activeSurface);
  if (activeId === null) return { openAutomationIds: kept, activeAutomationId: null, isActiveAutomationRemoved: false };
  if (existingIds.has(activeId)) {
    return {
      openAutomationIds: kept.includes(activeId) ? kept : [...kept, activeId],
      activeAutomationId: activeId,
      isActiveAutomationRemoved: false,
    };
  }
  const index = openIds.indexOf(activeId);
  let replacement: string | null;
  if (index < 0) {
    replacement = kept[0] ?? null;
  } else {
    const before = openIds.slice(0, index).reverse();
    replacement = before.find((id) => existingIds.has(id)) ?? openIds.slice(index + 1).find((id) => existingIds.has(id)) ?? null;
  }
  return { openAutomationIds: kept, activeAutomationId: replacement, isActiveAutomationRemoved: true };
}

/** The record whose "id" is the same automation (letter case ignored), or null. */
export function findAutomation<Record extends { id: unknown }>(records: readonly Record[], automationId: unknown): Record | null {
  const id = normalizeAutomationId(automationId);
  if (id === null) return null;
  return records.find((record) => normalizeAutomationId(record.id) === id) ?? null;
}
