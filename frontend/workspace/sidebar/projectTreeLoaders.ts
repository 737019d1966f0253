// The lists an unfolded project shows in the sidebar, each read through the resource cache: a
// fresh cached list costs no request, window focus reloads only stale lists, a change event drops
// the key once per event object (so every unfolded tree hearing it shares one request), and a
// Retry drops the key first. Only the latest run's answer is applied, none after unmount.
import { useCallback, useEffect, useRef, useState } from 'react';
import { fetchProjectApps, loadProjectParameterTables, ParameterTablesLoadError, type AppSummary, type ParameterTableListItem, type ParameterTablesUnavailable } from '../../apps/contracts';
import { fetchProjectAutomations, projectAutomationsKey, type AutomationSummary } from '../../automations/contracts';
import {
  AUTOMATIONS_CHANGED_EVENT,
  cachedResourceStoredAt,
  fieldsOf,
  followPageReloads,
  invalidateCachedResource,
  invalidateOncePer,
  isCachedResourceInvalidated,
  isText,
  loadCachedResource,
  PARAMETER_TABLES_CHANGED_EVENT,
  peekCachedResource,
  PROJECT_APPS_CHANGED_EVENT,
  PROJECT_DOCUMENTS_CHANGED_EVENT,
  type WindowEventName,
} from '../../platform';
import { fetchDocumentFolders, fetchProjectDocuments } from '../documents/documentsClient';
import type { Document, DocumentFolder } from '../documents/documentRecords';

/** How long a cached list serves without a request. */
export const TREE_LIST_STALE_TIME_MS = 30_000;
/** How many documents the tree reads: one page. */
export const TREE_DOCUMENTS_LIMIT = 100;

export type SectionStatus = 'loading' | 'ready' | 'error';

export interface SectionInventory<Value> {
  status: SectionStatus;
  /** The list (null while none is known for this project). */
  value: Value | null;
  /** The failure of the last finished load, null after a success. */
  failure: unknown;
}

interface SectionSource<Value> {
  /** The cache keys the value is made of; a change event or a Retry drops them. */
  keys: readonly string[];
  /** The value when every key is cached. */
  peek: () => Value | undefined;
  load: () => Promise<Value>;
  /** The event that announces a change of the list, and whether one concerns this project. */
  event: WindowEventName;
  concerns: (detail: Record<string, unknown>) => boolean;
  /** What a failed load still offers (a partial answer), else nothing. */
  salvage?: (failure: unknown) => Value | undefined;
}

interface RunState<Value> extends SectionInventory<Value> {
  projectId: string;
  /** When the shown list was stored in the cache (its oldest key), null while none is shown ready. */
  heldSince: number | null;
}

/**
 * When the cache stored the keys' values, the oldest of them; now when it holds none of them. The
 * section keeps this with its list, since the cache may drop a key it still shows.
 */
function storedSince(keys: readonly string[]): number {
  const times = keys.map(cachedResourceStoredAt).filter((time) => time !== undefined);
  return times.length === 0 ? Date.now() : Math.min(...times);
}

function readyState<Value>(projectId: string, value: Value, keys: readonly string[]): RunState<Value> {
  return { projectId, status: 'ready', value, failure: null, heldSince: storedSince(keys) };
}

/** Whether the state already shows this value, ready, for this project. */
function isReadyWith<Value>(state: RunState<Value>, projectId: string, value: Value): boolean {
  return state.projectId === projectId && state.status === 'ready' && state.value === value;
}

/** Whether an event's detail names this project. */
const namesProject = (projectId: string) => (detail: Record<string, unknown>) => detail.projectId === projectId;

function useSectionList<Value>(projectId: string, source: SectionSource<Value>): { inventory: SectionInventory<Value>; retry: () => void } {
  const [reloads, setReloads] = useState(0);
  const [state, setState] = useState<RunState<Value>>(() => {
    const cached = source.peek();
    return cached === undefined ? { projectId, status: 'loading', value: null, failure: null, heldSince: null } : readyState(projectId, cached, source.keys);
  });
  const { keys, peek, load, event, concerns, salvage } = source;
  const keysId = keys.join('\n');

  // Each run starts from the cached value, else keeps a ready list of the same project while it
  // reloads, else shows loading (with the previous list of the same project, none of another).
  const run = `${projectId}\n${keysId}\n${String(reloads)}`;
  const [startedRun, setStartedRun] = useState(run);
  if (startedRun !== run) {
    setStartedRun(run);
    const cached = peek();
    setState((previous) => {
      if (cached !== undefined) return isReadyWith(previous, projectId, cached) ? previous : readyState(projectId, cached, keys);
      if (previous.projectId === projectId) return previous.status === 'ready' ? previous : { ...previous, status: 'loading' };
      return { projectId, status: 'loading', value: null, failure: null, heldSince: null };
    });
  }

  useEffect(() => {
    let live = true;
    load().then(
      (value) => {
        // A fresh cached value is the same list: keeping the state spares the section a render.
        if (live) setState((previous) => (isReadyWith(previous, projectId, value) ? previous : readyState(projectId, value, keys)));
      },
      (failure: unknown) => {
        if (!live) return;
        const partial = salvage?.(failure);
        setState((previous) => ({
          projectId,
          status: 'error',
          value: partial ?? (previous.projectId === projectId ? previous.value : null),
          failure,
          heldSince: null,
        }));
      },
    );
    return () => {
      live = false;
    };
    // The source's functions follow the project and its keys; a new object each render changes nothing.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [projectId, keysId, reloads]);

  // A window focus reloads only a stale list. While the shown list is fresh and the cache holds
  // no other value for it, nothing runs: no request, and no render of the section. A key the cache
  // dropped to stay within its bounds does not make a fresh list stale; an invalidated key does.
  const shown = useRef({ state, peek });
  useEffect(() => {
    shown.current = { state, peek };
  });
  useEffect(() => {
    const reload = () => setReloads((count) => count + 1);
    const onFocus = () => {
      const { state: current, peek: peekNow } = shown.current;
      const fresh = current.status === 'ready' && current.heldSince !== null && Date.now() - current.heldSince < TREE_LIST_STALE_TIME_MS;
      if (fresh && !keys.some(isCachedResourceInvalidated)) {
        const cached = peekNow();
        if (cached === undefined || cached === current.value) return;
      }
      reload();
    };
    const changed = (heard: Event) => {
      const detail = fieldsOf(heard instanceof CustomEvent ? heard.detail : undefined);
      if (!concerns(detail)) return;
      for (const key of keys) invalidateOncePer(key, heard);
      reload();
    };
    return followPageReloads({ focus: onFocus, events: [event], changed });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [keysId, event]);

  const retry = useCallback(() => {
    for (const key of keysId.split('\n')) invalidateCachedResource(key);
    setReloads((count) => count + 1);
  }, [keysId]);

  // A change of project shows no list of the previous one, even for the render before the effect.
  const inventory: SectionInventory<Value> = state.projectId === projectId ? state : { status: 'loading', value: null, failure: null };
  return { inventory, retry };
}

function cachedList<Value>(key: string, loader: () => Promise<Value>): Promise<Value> {
  return loadCachedResource(key, loader, { staleTimeMs: TREE_LIST_STALE_TIME_MS });
}

export function projectAppsKey(projectId: string): string {
  return `project:${projectId}:apps`;
}

export function useProjectApps(projectId: string) {
  const key = projectAppsKey(projectId);
  return useSectionList<AppSummary[]>(projectId, {
    keys: [key],
    peek: () => peekCachedResource<AppSummary[]>(key),
    load: () => cachedList(key, () => fetchProjectApps(projectId)),
    event: PROJECT_APPS_CHANGED_EVENT,
    // No project id, or an empty one, means the Apps of every project.
    concerns: (detail) => !isText(detail.projectId) || detail.projectId === '' || detail.projectId === projectId,
  });
}

export function useProjectAutomations(projectId: string) {
  const key = projectAutomationsKey(projectId);
  return useSectionList<AutomationSummary[]>(projectId, {
    keys: [key],
    peek: () => peekCachedResource<AutomationSummary[]>(key),
    load: () => cachedList(key, () => fetchProjectAutomations(projectId)),
    event: AUTOMATIONS_CHANGED_EVENT,
    concerns: namesProject(projectId),
  });
}

export interface ProjectDocumentTree {
  documents: Document[];
  folders: DocumentFolder[];
}

/** No folders, when their request failed. */
const NO_FOLDERS: DocumentFolder[] = [];
const documentTrees = new WeakMap<Document[], WeakMap<DocumentFolder[], ProjectDocumentTree>>();

/** One object per pair of lists, so that a reload answered from the cache is the list already shown. */
function documentTreeOf(documents: Document[], folders: DocumentFolder[]): ProjectDocumentTree {
  let byFolders = documentTrees.get(documents);
  if (byFolders === undefined) {
    byFolders = new WeakMap();
    documentTrees.set(documents, byFolders);
  }
  let tree = byFolders.get(folders);
  if (tree === undefined) {
    tree = { documents, folders };
    byFolders.set(folders, tree);
  }
  return tree;
}

export function useProjectDocumentTree(projectId: string) {
  const documentsKey = `project:${projectId}:documents`;
  const foldersKey = `project:${projectId}:document-folders`;
  return useSectionList<ProjectDocumentTree>(projectId, {
    keys: [documentsKey, foldersKey],
    peek: () => {
      const documents = peekCachedResource<Document[]>(documentsKey);
      const folders = peekCachedResource<DocumentFolder[]>(foldersKey);
      return documents === undefined || folders === undefined ? undefined : documentTreeOf(documents, folders);
    },
    // Both at once; the folders only add the declared empty ones, so their failure is no error.
    load: async () => {
      const [documents, folders] = await Promise.all([
        cachedList(documentsKey, async () => (await fetchProjectDocuments(projectId, { limit: TREE_DOCUMENTS_LIMIT })).items),
        cachedList(foldersKey, () => fetchDocumentFolders(projectId)).catch(() => NO_FOLDERS),
      ]);
      return documentTreeOf(documents, folders);
    },
    event: PROJECT_DOCUMENTS_CHANGED_EVENT,
    concerns: namesProject(projectId),
  });
}

export function useProjectParameterTables(projectId: string) {
  const key = `project:${projectId}:parameters-inventory`;
  return useSectionList<ParameterTableListItem[]>(projectId, {
    keys: [key],
    peek: () => peekCachedResource<ParameterTableListItem[]>(key),
    load: () => cachedList(key, () => loadProjectParameterTables(projectId)),
    event: PARAMETER_TABLES_CHANGED_EVENT,
    concerns: namesProject(projectId),
    salvage: (failure) => (failure instanceof ParameterTablesLoadError ? failure.items : undefined),
  });
}

/** Which part of the parameter tables failed, for the error text. */
export function unavailableParameterPart(failure: unknown): ParameterTablesUnavailable {
  return failure instanceof ParameterTablesLoadError ? failure.unavailable : 'all';
}
