// The member's pinned automations: the platform's pinned-items store over "automations/pinned",
// reloaded when a project's automations change, on focus (after 30 s) and on an organization
// change; and the hook that shows only those of the member's listed projects.
import { useMemo, useSyncExternalStore } from 'react';
import { apiRoute, requestApi, requestApiJson } from '../../platform/api';
import { createPinnedItemsStore, invalidateProjectAutomations, type PinnedItemsSnapshot } from '../../platform/cache';
import { AUTOMATIONS_CHANGED_EVENT } from '../../platform/events';
import { fieldsOf, isText, readList } from '../../platform/records';
import { toast } from '../../platform/ui';
import { readAutomationSummary, type AutomationSummary } from '../automationsClient';

export interface PinnedAutomation extends AutomationSummary {
  projectId: string;
}

export interface ShownPinnedAutomation extends PinnedAutomation {
  projectName: string;
}

export const AUTOMATION_PIN_TEXTS = {
  pinFailed: 'Could not pin the automation',
  unpinFailed: 'Could not unpin the automation',
  refreshFailed: 'Pin updated, but the list could not refresh',
  refreshFailedDescription: 'Reload to see the latest automations.',
} as const;

export function readPinnedAutomation(value: unknown): PinnedAutomation | null {
  const summary = readAutomationSummary(value);
  const { projectId } = fieldsOf(value);
  return summary && isText(projectId) && projectId !== '' ? { ...summary, projectId } : null;
}

/** GET automations/pinned: the pinned automations, each with its project. */
export async function fetchPinnedAutomations(): Promise<PinnedAutomation[]> {
  const value = await requestApiJson(apiRoute('automations', 'pinned'), {
    readError: (answer) => new Error(`pinned automations request failed: ${String(answer?.status ?? 0)}`),
    parse: (body) => body,
  });
  if (!Array.isArray(value)) throw new Error('invalid pinned automations response');
  return readList(value, readPinnedAutomation);
}

/** PUT (pin) or DELETE (unpin) projects/{projectId}/automations/{automationId}/pin. */
export function setAutomationPinned(projectId: string, automationId: string, pinned: boolean): Promise<void> {
  return requestApi(apiRoute('projects', projectId, 'automations', automationId, 'pin'), {
    method: pinned ? 'PUT' : 'DELETE',
    readError: () => new Error(pinned ? AUTOMATION_PIN_TEXTS.pinFailed : AUTOMATION_PIN_TEXTS.unpinFailed),
  });
}

export interface AutomationDetails {
  name: string;
  description: string;
}

export const pinnedAutomationsStore = createPinnedItemsStore<PinnedAutomation>({
  load: fetchPinnedAutomations,
  events: [AUTOMATIONS_CHANGED_EVENT],
  staleTimeMs: 30_000,
  onRefreshError: () => toast.error(AUTOMATION_PIN_TEXTS.refreshFailed, AUTOMATION_PIN_TEXTS.refreshFailedDescription),
});

export interface ProjectName {
  id: string;
  name: string;
}

/** The pinned automations of the listed projects, each with its project's name; null while unknown. */
export function shownPinnedAutomations(items: readonly PinnedAutomation[] | null, projects: readonly ProjectName[] | null): ShownPinnedAutomation[] | null {
  if (items === null || projects === null) return null;
  const names = new Map(projects.map((project) => [project.id, project.name]));
  return items.flatMap((item) => {
    const projectName = names.get(item.projectId);
    return projectName === undefined ? [] : [{ ...item, projectName }];
  });
}

export interface PinnedAutomations {
  pinneds: readonly ShownPinnedAutomation[] | null;
  ids: ReadonlySet<string>;
  pinning: ReadonlySet<string>;
  setPinned: (automation: PinnedAutomation | (AutomationSummary & { projectId: string }), pinned: boolean) => Promise<void>;
  unpin: (automation: PinnedAutomation) => Promise<void>;
}

const UNKNOWN: PinnedItemsSnapshot<PinnedAutomation> = { items: null, pending: new Set() };
const noSubscription = () => () => undefined;
const unknownSnapshot = () => UNKNOWN;

const setPinned = (automation: PinnedAutomation, pinned: boolean) =>
  pinnedAutomationsStore.setPinned(
    automation.id,
    pinned,
    () => setAutomationPinned(automation.projectId, automation.id, pinned),
    () => invalidateProjectAutomations(automation.projectId),
  );
const unpin = (automation: PinnedAutomation) => setPinned(automation, false);

/** The pinned automations as the sidebar shows them; the store is not followed until the projects are known. */
export function usePinnedAutomations(projects: readonly ProjectName[] | null): PinnedAutomations {
  const known = projects !== null;
  const snapshot = useSyncExternalStore(
    known ? pinnedAutomationsStore.subscribe : noSubscription,
    known ? pinnedAutomationsStore.getSnapshot : unknownSnapshot,
  );
  return useMemo(() => {
    const pinneds = shownPinnedAutomations(snapshot.items, projects);
    return { pinneds, ids: new Set((pinneds ?? []).map((item) => item.id)), pinning: snapshot.pending, setPinned, unpin };
  }, [snapshot, projects]);
}
