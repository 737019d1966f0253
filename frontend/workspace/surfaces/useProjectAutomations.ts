// A project's automations for the workspace's lists and menus, through the page's resource cache
// (fresh for 30 s). The list loads again on window focus (a fresh value costs no request), on
// retry and when the project's automations change; views of the same project that hear one change
// drop the cached list once and share the next request. Only the latest load's answer is shown.
import { useCallback, useEffect, useRef, useState } from 'react';
import { fetchProjectAutomations, type AutomationSummary } from '../../automations';
import {
  AUTOMATIONS_CHANGED_EVENT,
  RESOURCE_STALE_TIME_MS,
  invalidateCachedResource,
  invalidateOncePer,
  loadCachedResource,
  onWindowEvent,
  peekCachedResource,
} from '../../platform';

export type InventoryStatus = 'loading' | 'ready' | 'error';

export interface AutomationInventory {
  status: InventoryStatus;
  automations: AutomationSummary[] | null;
}

export interface ProjectAutomations {
  inventory: AutomationInventory;
  retry: () => void;
}

export function projectAutomationsKey(projectId: string): string {
  return `project:${projectId}:automations`;
}

interface Shown {
  projectId: string;
  inventory: AutomationInventory;
}

function initialShown(projectId: string): Shown {
  const cached = peekCachedResource<AutomationSummary[]>(projectAutomationsKey(projectId));
  return { projectId, inventory: cached === undefined ? { status: 'loading', automations: null } : { status: 'ready', automations: cached } };
}

export function useProjectAutomations(projectId: string): ProjectAutomations {
  const [shown, setShown] = useState<Shown>(() => initialShown(projectId));
  const [reloads, setReloads] = useState(0);
  const latestRun = useRef(0);

  useEffect(() => {
    const key = projectAutomationsKey(projectId);
    latestRun.current += 1;
    const run = latestRun.current;
    let mounted = true;
    loadCachedResource(key, () => fetchProjectAutomations(projectId), { staleTimeMs: RESOURCE_STALE_TIME_MS }).then(
      (automations) => {
        if (mounted && run === latestRun.current) setShown({ projectId, inventory: { status: 'ready', automations } });
      },
      () => {
        if (!mounted || run !== latestRun.current) return;
        setShown((previous) => ({
          projectId,
          inventory: { status: 'error', automations: previous.projectId === projectId ? previous.inventory.automations : null },
        }));
      },
    );
    return () => {
      mounted = false;
    };
  }, [projectId, reloads]);

  // A reload shows the cached list, else keeps a ready list, else loads with the list it had.
  const reload = useCallback(() => {
    const cached = peekCachedResource<AutomationSummary[]>(projectAutomationsKey(projectId));
    setShown((previous) => {
      if (cached !== undefined) return { projectId, inventory: { status: 'ready', automations: cached } };
      if (previous.projectId !== projectId) return initialShown(projectId);
      if (previous.inventory.status === 'ready') return previous;
      return { projectId, inventory: { status: 'loading', automations: previous.inventory.automations } };
    });
    setReloads((count) => count + 1);
  }, [projectId]);

  useEffect(() => {
    const stopChanges = onWindowEvent(AUTOMATIONS_CHANGED_EVENT, (event) => {
      if (event.detail.projectId !== projectId) return;
      invalidateOncePer(projectAutomationsKey(projectId), event);
      reload();
    });
    window.addEventListener('focus', reload);
    return () => {
      stopChanges();
      window.removeEventListener('focus', reload);
    };
  }, [projectId, reload]);

  const retry = useCallback(() => {
    invalidateCachedResource(projectAutomationsKey(projectId));
    reload();
  }, [projectId, reload]);

  // Until the hook has caught up with a new project, nothing of the previous one is shown.
  const inventory = shown.projectId === projectId ? shown.inventory : initialShown(projectId).inventory;
  return { inventory, retry };
}
