// The automation inputs of a project that can receive files, loaded once per project for the life
// of the page. A failed load leaves the project without targets and is not tried again.
import { apiRoute, requestApiAnswer } from '../../platform/api';
import { defineResource, useResource } from '../../platform/cache';

export interface AutomationTarget {
  automationId?: string;
  nodeId: string;
  label: string;
  event?: string;
}

export interface AutomationTargetsState {
  targets: readonly AutomationTarget[];
  /** No target can receive files. */
  unavailable: boolean;
  loading: boolean;
}

export const NO_AUTOMATION_TARGETS: AutomationTargetsState = Object.freeze({ targets: Object.freeze([]), unavailable: true, loading: false });

type Fields = Record<string, unknown>;
const isFields = (value: unknown): value is Fields => typeof value === 'object' && value !== null && !Array.isArray(value);

/** The targets of an answer: a list, or an object with the list in "items" or "integrations". */
export function readAutomationTargets(value: unknown): AutomationTarget[] {
  const list = Array.isArray(value) ? value : isFields(value) ? (Array.isArray(value.items) ? value.items : Array.isArray(value.integrations) ? value.integrations : []) : [];
  return list.flatMap((entry: unknown) => {
    if (!isFields(entry) || typeof entry.nodeId !== 'string' || typeof entry.label !== 'string') return [];
    const target: AutomationTarget = { nodeId: entry.nodeId, label: entry.label };
    if (typeof entry.automationId === 'string') target.automationId = entry.automationId;
    if (typeof entry.event === 'string') target.event = entry.event;
    return [target];
  });
}

/** A project's targets, loaded once for the life of the page (an organization change empties the cache). */
const AUTOMATION_TARGETS = defineResource<string, AutomationTargetsState>({
  key: (projectId) => `project:${projectId}:automation-targets`,
  load: async (projectId, signal, options) => {
    try {
      const answer = await requestApiAnswer(apiRoute('projects', projectId, 'automation-integrations'), { ...options, signal });
      const targets = readAutomationTargets(await answer.json());
      return { targets, unavailable: targets.length === 0, loading: false };
    } catch (failure) {
      // A load dropped because no view waits any more is no answer: the next view asks again.
      if (signal.aborted) throw failure;
      // Any other failure, an error answer included, leaves the project without targets.
      return NO_AUTOMATION_TARGETS;
    }
  },
});

/** The project's targets; none before they are loaded and always without a project. */
export function useAutomationTargets(projectId: string | null): AutomationTargetsState {
  const { state } = useResource(AUTOMATION_TARGETS, projectId);
  return state.status === 'ready' ? state.data : NO_AUTOMATION_TARGETS;
}
