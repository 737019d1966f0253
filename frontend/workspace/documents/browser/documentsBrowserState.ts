// What the documents browser holds between renders: its own search, the type filter, the sort, the
// columns the member turned on or off, the selected documents and the one dialog open. The selection
// belongs to what is shown (project, folder, search, filter) and empties when that changes; a new
// folder clears the search and the filter. Also where a document dropped on a folder goes.
import type { Document } from '../documentRecords';
import type { BulkDialogTarget, FolderDialogTarget, MoveSubject } from './DocumentDialogs';
import { pathInFolder } from './documentActions';
import { INITIAL_DOCUMENT_SORT, type DocumentSort, type FolderTableEntry, type OptionalDocumentColumn } from './documentTable';

export type BrowserDialog =
  | { kind: 'rename'; document: Document }
  | { kind: 'move'; subject: MoveSubject }
  | { kind: 'folder'; target: FolderDialogTarget }
  | { kind: 'deleteDocument'; document: Document }
  | { kind: 'deleteFolder'; folder: FolderTableEntry }
  | { kind: 'bulk'; target: BulkDialogTarget };

/** What the selection belongs to, besides the type filter. */
export interface BrowserView {
  projectId: string;
  folder: string;
  searchText: string;
}

export interface DocumentsBrowserState {
  view: BrowserView;
  /** The browser's own search, shown when the host has none. */
  ownSearch: string;
  typeFilter: string;
  sort: DocumentSort;
  columnOverrides: Partial<Record<OptionalDocumentColumn, boolean>>;
  selected: ReadonlySet<string>;
  dialog: BrowserDialog | null;
}

export type DocumentsBrowserEvent =
  /** What the browser shows now; the host's search comes this way. */
  | { type: 'viewed'; view: BrowserView }
  | { type: 'searched'; text: string }
  | { type: 'filtered'; typeFilter: string }
  | { type: 'sorted'; sort: DocumentSort }
  | { type: 'columnToggled'; column: OptionalDocumentColumn; on: boolean }
  | { type: 'columnsReset' }
  | { type: 'selected'; id: string; on: boolean }
  | { type: 'allSelected'; ids: readonly string[] | null }
  /** A bulk action ended: the documents it did leave the selection. */
  | { type: 'bulkDone'; succeeded: readonly string[] }
  | { type: 'dialogOpened'; dialog: BrowserDialog }
  | { type: 'dialogClosed'; kind: BrowserDialog['kind'] };

const NOTHING_SELECTED: ReadonlySet<string> = new Set();

export function initialDocumentsBrowserState(view: BrowserView): DocumentsBrowserState {
  return { view, ownSearch: '', typeFilter: '', sort: INITIAL_DOCUMENT_SORT, columnOverrides: {}, selected: NOTHING_SELECTED, dialog: null };
}

const sameView = (one: BrowserView, other: BrowserView) => one.projectId === other.projectId && one.folder === other.folder && one.searchText === other.searchText;

function withSelected(selected: ReadonlySet<string>, ids: readonly string[], on: boolean): ReadonlySet<string> {
  const next = new Set(selected);
  for (const id of ids) {
    if (on) next.add(id);
    else next.delete(id);
  }
  return next;
}

export function documentsBrowserReducer(state: DocumentsBrowserState, event: DocumentsBrowserEvent): DocumentsBrowserState {
  switch (event.type) {
    case 'viewed': {
      if (sameView(state.view, event.view)) return state;
      const newFolder = event.view.folder !== state.view.folder;
      return {
        ...state,
        view: event.view,
        ownSearch: newFolder ? '' : state.ownSearch,
        typeFilter: newFolder ? '' : state.typeFilter,
        selected: NOTHING_SELECTED,
      };
    }
    case 'searched':
      return event.text === state.ownSearch ? state : { ...state, ownSearch: event.text };
    case 'filtered':
      return event.typeFilter === state.typeFilter ? state : { ...state, typeFilter: event.typeFilter, selected: NOTHING_SELECTED };
    case 'sorted':
      return { ...state, sort: event.sort };
    case 'columnToggled':
      return { ...state, columnOverrides: { ...state.columnOverrides, [event.column]: event.on } };
    case 'columnsReset':
      return { ...state, columnOverrides: {} };
    case 'selected':
      return { ...state, selected: withSelected(state.selected, [event.id], event.on) };
    case 'allSelected':
      return { ...state, selected: event.ids === null ? NOTHING_SELECTED : new Set(event.ids) };
    case 'bulkDone':
      return { ...state, selected: withSelected(state.selected, event.succeeded, false) };
    case 'dialogOpened':
      return { ...state, dialog: event.dialog };
    case 'dialogClosed':
      return state.dialog?.kind === event.kind ? { ...state, dialog: null } : state;
    default: {
      const unknown: never = event;
      return unknown;
    }
  }
}

/** The open dialog of one kind, or null. */
export function openDialog<Kind extends BrowserDialog['kind']>(state: DocumentsBrowserState, kind: Kind): Extract<BrowserDialog, { kind: Kind }> | null {
  const { dialog } = state;
  return dialog !== null && dialog.kind === kind ? (dialog as Extract<BrowserDialog, { kind: Kind }>) : null;
}

/**
 * Where a document dropped on a folder row moves: looked up among the documents shown, then those
 * listed; null when it is unknown or already in that folder.
 */
export function documentDropMove(
  target: FolderTableEntry,
  documentId: string,
  known: readonly (readonly Document[])[],
): { document: Document; path: string } | null {
  for (const documents of known) {
    const document = documents.find((candidate) => candidate.id === documentId);
    if (document === undefined) continue;
    if (document.folder.toLowerCase() === target.path.toLowerCase()) return null;
    return { document, path: pathInFolder(target.path, document.name) };
  }
  return null;
}
