// The automation inputs of a project that can receive files, loaded once per project for the life
// of the page. A failed load leaves the project without targets and is not tried again.
import { useEffect, useReducer } from 'react';
import { apiRoute, requestApiAnswer } from '../../platform';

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

export const automationTargetsCache = new Map<string, AutomationTargetsState>();
export const uploadTargetListeners = new Set<() => void>();
const running = new Map<string, Promise<AutomationTargetsState>>();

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

async function fetchTargets(projectId: string): Promise<AutomationTargetsState> {
  try {
    // Any failure, an error answer included, leaves the project without targets.
    const answer = await requestApiAnswer(apiRoute('projects', projectId, 'automation-integrations'));
    const targets = readAutomationTargets(await answer.json());
    return { targets, unavailable: targets.length === 0, loading: false };
  } catch {
    return NO_AUTOMATION_TARGETS;
  }
}

export function loadAutomationTargets(projectId: string): Promise<AutomationTargetsState> {
  const stored = automationTargetsCache.get(projectId);
  if (stored) return Promise.resolve(stored);
  let load = running.get(projectId);
  if (!load) {
    load = fetchTargets(projectId).then((state) => {
      running.delete(projectId);
      automationTargetsCache.set(projectId, state);
      for (const listener of [...uploadTargetListeners]) listener();
      return state;
    });
    running.set(projectId, load);
  }
  return load;
}

/** The project's stored targets; none before they are loaded and always without a project. */
export function useAutomationTargets(projectId: string | null): AutomationTargetsState {
  const [, rerender] = useReducer((count: number) => count + 1, 0);
  useEffect(() => {
    uploadTargetListeners.add(rerender);
    if (projectId !== null) void loadAutomationTargets(projectId);
    return () => {
      uploadTargetListeners.delete(rerender);
    };
  }, [projectId]);
  return projectId === null ? NO_AUTOMATION_TARGETS : (automationTargetsCache.get(projectId) ?? NO_AUTOMATION_TARGETS);
}
