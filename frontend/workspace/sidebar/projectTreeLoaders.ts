// The lists an unfolded project shows in the sidebar, read through the resource cache under the
// surface kinds' own keys (so the tree and the project's workspace share one list): a fresh cached
// list costs no request, window focus reloads only stale lists, a change event drops the keys once
// per event object (so every unfolded tree hearing it shares one request), and a Retry drops the
// keys first. Only the latest read's answer is applied, none after unmount, and a change of project
// shows nothing of the previous project's lists.
import { useCallback, useEffect, useMemo } from 'react';
import { followPageReloads, invalidateOncePer, useResources, type ResourceEntryState, type ResourceListEntry } from '../../platform/cache';
import { PROJECT_DOCUMENTS_CHANGED_EVENT, type WindowEventName } from '../../platform/events';
import { fieldsOf, isText } from '../../platform/records';
import { fetchDocumentFolders, fetchProjectDocuments } from '../documents/documentsClient';
import type { Document, DocumentFolder } from '../documents/documentRecords';
import type { AnySurfaceKind, SurfaceInventoryChange } from '../surfaces/surfaceKinds';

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
  /** The lists the section is made of, one cache key each. */
  entries: readonly ResourceListEntry<unknown>[];
  /** The section from its lists' states. */
  combine: (states: readonly ResourceEntryState<unknown>[]) => SectionInventory<Value>;
  /** The event that announces a change of the lists, and whether one concerns this project. */
  change: SurfaceInventoryChange | null;
}

/** Whether a change event's detail concerns the project: it names it, or (when empty means every project) names none. */
function concerns(change: SurfaceInventoryChange, projectId: string, detail: Record<string, unknown>): boolean {
  if (detail.projectId === projectId) return true;
  return change.emptyMeansEveryProject === true && (!isText(detail.projectId) || detail.projectId === '');
}

function useSectionList<Value>(projectId: string, source: SectionSource<Value>): { inventory: SectionInventory<Value>; retry: () => void } {
  const view = useResources(source.entries);
  const { reload, refresh, reloadStale } = view;
  const keysId = source.entries.map((entry) => entry.key).join('\n');
  const event: WindowEventName | null = source.change?.event ?? null;
  const emptyMeansEveryProject = source.change?.emptyMeansEveryProject === true;

  useEffect(() => {
    const keys = keysId.split('\n');
    const changed = (heard: Event) => {
      if (event === null) return;
      const detail = fieldsOf(heard instanceof CustomEvent ? heard.detail : undefined);
      if (!concerns({ event, emptyMeansEveryProject }, projectId, detail)) return;
      for (const key of keys) invalidateOncePer(key, heard);
      reload();
    };
    return followPageReloads({ focus: reloadStale, events: event === null ? [] : [event], changed });
  }, [keysId, event, emptyMeansEveryProject, projectId, reload, reloadStale]);

  const retry = useCallback(() => refresh(), [refresh]);
  const { combine } = source;
  // The combined section keeps its object while its lists' states stay the same.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the combination follows the states alone
  const inventory = useMemo(() => combine(view.entries), [view.entries]);
  return { inventory, retry };
}

/** A section of one list: the list, or what a partial failure still gives. */
function singleList<Item>(partial: ((failure: unknown) => { items: Item[] } | null) | undefined) {
  return ([state]: readonly ResourceEntryState<unknown>[]): SectionInventory<Item[]> => {
    if (state === undefined) return { status: 'loading', value: null, failure: null };
    const kept = (state.value as Item[] | undefined) ?? null;
    const value = state.status === 'error' ? (partial?.(state.failure)?.items ?? kept) : kept;
    return { status: state.status, value, failure: state.status === 'error' ? state.failure : null };
  };
}

/** The project's list of a kind's inventory, as its sidebar section shows it. */
export function useKindSidebarList(projectId: string, definition: AnySurfaceKind) {
  const { inventory } = definition;
  const entries = useMemo<ResourceListEntry<unknown>[]>(
    () => (inventory === undefined ? [] : [{ key: inventory.key(projectId), load: () => inventory.load(projectId), staleTimeMs: TREE_LIST_STALE_TIME_MS }]),
    [inventory, projectId],
  );
  const combine = useMemo(() => singleList<unknown>(inventory?.partial), [inventory]);
  return useSectionList(projectId, { entries, combine, change: inventory?.changedBy ?? null });
}

export interface ProjectDocumentTree {
  documents: Document[];
  folders: DocumentFolder[];
}

/** No folders, when their request failed. */
const NO_FOLDERS: DocumentFolder[] = [];
const documentTrees = new WeakMap<Document[], WeakMap<DocumentFolder[], ProjectDocumentTree>>();

/** One object per pair of lists, so that a reload answered from the cache is the tree already shown. */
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

/** The tree of documents: ready once both lists answered; the folders only add the declared empty ones, so their failure is no error. */
function documentTree([documents, folders]: readonly ResourceEntryState<unknown>[]): SectionInventory<ProjectDocumentTree> {
  if (documents === undefined || folders === undefined) return { status: 'loading', value: null, failure: null };
  const foldersKnown = folders.status !== 'loading' || folders.value !== undefined;
  const documentsValue = documents.value as Document[] | undefined;
  const value =
    documentsValue === undefined || !foldersKnown ? null : documentTreeOf(documentsValue, folders.status === 'error' ? NO_FOLDERS : ((folders.value as DocumentFolder[] | undefined) ?? NO_FOLDERS));
  if (documents.status === 'error') return { status: 'error', value, failure: documents.failure };
  return { status: value === null ? 'loading' : documents.status, value, failure: null };
}

const DOCUMENTS_CHANGE: SurfaceInventoryChange = { event: PROJECT_DOCUMENTS_CHANGED_EVENT };

export function useProjectDocumentTree(projectId: string) {
  const entries = useMemo<ResourceListEntry<unknown>[]>(
    () => [
      {
        key: `project:${projectId}:documents`,
        load: async () => (await fetchProjectDocuments(projectId, { limit: TREE_DOCUMENTS_LIMIT })).items,
        staleTimeMs: TREE_LIST_STALE_TIME_MS,
      },
      { key: `project:${projectId}:document-folders`, load: () => fetchDocumentFolders(projectId), staleTimeMs: TREE_LIST_STALE_TIME_MS },
    ],
    [projectId],
  );
  return useSectionList(projectId, { entries, combine: documentTree, change: DOCUMENTS_CHANGE });
}
