// The project's Apps, agents, documents (the first 100) and parameter tables that the contextual
// picker and the "Open tab" menus list. Each list is shown from the resource cache at once and
// always read again (one shared request per key); every project change, retry or change event
// starts a load generation, and an answer of an older generation is dropped. A failure keeps the
// items shown; the parameter tables keep what loaded of a partial failure, with its message.
import { useCallback, useEffect, useRef, useState } from 'react';
import { fetchProjectAgents, type AgentSummary } from '../../agents';
import { ParameterTablesLoadError, fetchProjectApps, loadProjectParameterTables, type AppSummary, type ParameterTableListItem } from '../../apps';
import {
  PARAMETER_TABLES_CHANGED_EVENT,
  PROJECT_APPS_CHANGED_EVENT,
  PROJECT_DOCUMENTS_CHANGED_EVENT,
  RESOURCE_STALE_TIME_MS,
  invalidateOncePer,
  loadCachedResource,
  onWindowEvent,
  peekCachedResource,
} from '../../platform';
import type { Document } from '../documents/documentRecords';
import { fetchProjectDocuments } from '../documents/documentsClient';
import type { InventoryStatus } from './useProjectAutomations';

export interface Inventory<Item> {
  status: InventoryStatus;
  items: Item[] | null;
  /** Only for the parameter tables, when part of them could not be loaded. */
  message?: string;
}

export interface SurfaceInventories {
  apps: Inventory<AppSummary>;
  agents: Inventory<AgentSummary>;
  documents: Inventory<Document>;
  parameterTables: Inventory<ParameterTableListItem>;
}

export interface ProjectSurfaceInventory extends SurfaceInventories {
  retry: () => void;
}

type ListName = keyof SurfaceInventories;
type ItemOf<Name extends ListName> = SurfaceInventories[Name] extends Inventory<infer Item> ? Item : never;

/** How many documents the picker offers. */
export const INVENTORY_DOCUMENT_LIMIT = 100;

const LIST_NAMES: readonly ListName[] = ['apps', 'agents', 'documents', 'parameterTables'];

const CACHE_SUFFIXES: Record<ListName, string> = {
  apps: 'apps',
  agents: 'agents',
  documents: 'documents',
  parameterTables: 'parameters-inventory',
};

export function surfaceInventoryKey(projectId: string, list: ListName): string {
  return `project:${projectId}:${CACHE_SUFFIXES[list]}`;
}

const LOADERS: { [Name in ListName]: (projectId: string) => Promise<ItemOf<Name>[]> } = {
  apps: (projectId) => fetchProjectApps(projectId),
  agents: (projectId) => fetchProjectAgents(projectId),
  documents: (projectId) => fetchProjectDocuments(projectId, { limit: INVENTORY_DOCUMENT_LIMIT }).then((page) => page.items),
  parameterTables: (projectId) => loadProjectParameterTables(projectId),
};

const LOADING_WITHOUT_ITEMS = Object.freeze({ status: 'loading', items: null }) as Inventory<never>;

function cachedInventory<Item>(key: string): Inventory<Item> {
  const cached = peekCachedResource<Item[]>(key);
  return cached === undefined ? LOADING_WITHOUT_ITEMS : { status: 'ready', items: cached };
}

function cachedInventories(projectId: string): SurfaceInventories {
  return {
    apps: cachedInventory(surfaceInventoryKey(projectId, 'apps')),
    agents: cachedInventory(surfaceInventoryKey(projectId, 'agents')),
    documents: cachedInventory(surfaceInventoryKey(projectId, 'documents')),
    parameterTables: cachedInventory(surfaceInventoryKey(projectId, 'parameterTables')),
  };
}

interface Shown {
  projectId: string;
  lists: SurfaceInventories;
}

/** What a failed load leaves in the list: its items, or what loaded of the parameter tables. */
function failedInventory<Item>(previous: Inventory<Item>, error: unknown): Inventory<Item> {
  if (error instanceof ParameterTablesLoadError) return { status: 'error', items: error.items as Item[], message: error.message };
  return { status: 'error', items: previous.items };
}

export function useProjectSurfaceInventory(projectId: string): ProjectSurfaceInventory {
  const [shown, setShown] = useState<Shown>(() => ({ projectId, lists: cachedInventories(projectId) }));
  const [reloads, setReloads] = useState(0);
  const generation = useRef(0);

  useEffect(() => {
    generation.current += 1;
    const current = generation.current;
    let mounted = true;
    const update = <Name extends ListName>(name: Name, next: (previous: SurfaceInventories[Name]) => SurfaceInventories[Name]) => {
      if (!mounted || current !== generation.current) return;
      setShown((previous) => {
        const lists = previous.projectId === projectId ? previous.lists : cachedInventories(projectId);
        return { projectId, lists: { ...lists, [name]: next(lists[name]) } };
      });
    };
    for (const name of LIST_NAMES) {
      const load = LOADERS[name] as (projectId: string) => Promise<unknown[]>;
      loadCachedResource(surfaceInventoryKey(projectId, name), () => load(projectId), { staleTimeMs: RESOURCE_STALE_TIME_MS, revalidate: true }).then(
        (items) => update(name, () => ({ status: 'ready', items }) as SurfaceInventories[typeof name]),
        (error: unknown) => update(name, (previous) => failedInventory(previous as Inventory<unknown>, error) as SurfaceInventories[typeof name]),
      );
    }
    return () => {
      mounted = false;
    };
  }, [projectId, reloads]);

  // A new generation: each list shows its cached value, else loads with the items it had.
  const reload = useCallback(() => {
    setShown((previous) => {
      if (previous.projectId !== projectId) return { projectId, lists: cachedInventories(projectId) };
      const lists = { ...previous.lists };
      for (const name of LIST_NAMES) {
        const cached = cachedInventory(surfaceInventoryKey(projectId, name));
        (lists[name] as Inventory<unknown>) = cached.status === 'ready' ? cached : { status: 'loading', items: previous.lists[name].items };
      }
      return { projectId, lists };
    });
    setReloads((count) => count + 1);
  }, [projectId]);

  useEffect(() => {
    const reloadAfterDropping = (list: ListName, event: Event) => {
      invalidateOncePer(surfaceInventoryKey(projectId, list), event);
      reload();
    };
    const stops = [
      onWindowEvent(PROJECT_APPS_CHANGED_EVENT, (event) => {
        if (event.detail.projectId === '' || event.detail.projectId === projectId) reloadAfterDropping('apps', event);
      }),
      onWindowEvent(PARAMETER_TABLES_CHANGED_EVENT, (event) => {
        if (event.detail.projectId === projectId) reloadAfterDropping('parameterTables', event);
      }),
      onWindowEvent(PROJECT_DOCUMENTS_CHANGED_EVENT, (event) => {
        if (event.detail.projectId === projectId) reloadAfterDropping('documents', event);
      }),
    ];
    return () => {
      for (const stop of stops) stop();
    };
  }, [projectId, reload]);


  // A project the hook has not caught up with yet shows only what the cache holds for it.
  const lists = shown.projectId === projectId ? shown.lists : cachedInventories(projectId);
  return { ...lists, retry: reload };
}
