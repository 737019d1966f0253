import { describe, expect, it } from 'vitest';
import { document } from '../../../testing/surfaceKinds';
import { documentDropMove, documentsBrowserReducer, initialDocumentsBrowserState, openDialog, type BrowserView, type DocumentsBrowserEvent, type DocumentsBrowserState } from './documentsBrowserState';
import type { FolderTableEntry } from './documentTable';

const documentAt = (path: string) => document(path, path);

const folderEntry = (path: string): FolderTableEntry => ({ path, name: path.slice(path.lastIndexOf('/') + 1), parent: '', documentCount: 0, createdAt: null });

const VIEW: BrowserView = { projectId: 'p1', folder: 'reports', searchText: 'march' };

/** A browser in the reports folder with a filter, its own search and two documents selected. */
function busyBrowser(changes: Partial<DocumentsBrowserState> = {}): DocumentsBrowserState {
  return { ...initialDocumentsBrowserState(VIEW), ownSearch: 'march', typeFilter: 'csv', selected: new Set(['a', 'b']), ...changes };
}

const march = documentAt('reports/march.csv');

describe('documentsBrowserReducer', () => {
  it.each<{ name: string; event: DocumentsBrowserEvent; expected: Partial<DocumentsBrowserState> }>([
    { name: 'another folder clears the search, the filter and the selection', event: { type: 'viewed', view: { ...VIEW, folder: 'reports/2025' } }, expected: { ownSearch: '', typeFilter: '', selected: new Set() } },
    { name: 'another search keeps the filter and empties the selection', event: { type: 'viewed', view: { ...VIEW, searchText: 'april' } }, expected: { ownSearch: 'march', typeFilter: 'csv', selected: new Set() } },
    { name: 'another project empties the selection', event: { type: 'viewed', view: { ...VIEW, projectId: 'p2' } }, expected: { typeFilter: 'csv', selected: new Set() } },
    { name: 'the same view keeps the selection', event: { type: 'viewed', view: { ...VIEW } }, expected: { selected: new Set(['a', 'b']) } },
    { name: 'another filter empties the selection', event: { type: 'filtered', typeFilter: 'pdf' }, expected: { typeFilter: 'pdf', selected: new Set() } },
    { name: 'the same filter keeps the selection', event: { type: 'filtered', typeFilter: 'csv' }, expected: { selected: new Set(['a', 'b']) } },
    { name: 'the own search changes only its text; the view that follows empties the selection', event: { type: 'searched', text: 'april' }, expected: { ownSearch: 'april', selected: new Set(['a', 'b']) } },
    { name: 'a row joins the selection', event: { type: 'selected', id: 'c', on: true }, expected: { selected: new Set(['a', 'b', 'c']) } },
    { name: 'a row leaves the selection', event: { type: 'selected', id: 'a', on: false }, expected: { selected: new Set(['b']) } },
    { name: '"select all" takes the shown documents only', event: { type: 'allSelected', ids: ['c', 'd'] }, expected: { selected: new Set(['c', 'd']) } },
    { name: 'clearing empties the selection', event: { type: 'allSelected', ids: null }, expected: { selected: new Set() } },
    { name: 'the documents a bulk action did leave the selection', event: { type: 'bulkDone', succeeded: ['a', 'x'] }, expected: { selected: new Set(['b']) } },
    { name: 'a column turned off is remembered', event: { type: 'columnToggled', column: 'size', on: false }, expected: { columnOverrides: { size: false } } },
    { name: 'a sort is taken', event: { type: 'sorted', sort: { column: 'size', direction: 'desc' } }, expected: { sort: { column: 'size', direction: 'desc' } } },
  ])('$name', ({ event, expected }) => {
    expect(documentsBrowserReducer(busyBrowser(), event)).toMatchObject(expected);
  });

  it('keeps the same state for events that change nothing', () => {
    const state = busyBrowser();
    for (const event of [
      { type: 'viewed', view: { ...VIEW } },
      { type: 'filtered', typeFilter: 'csv' },
      { type: 'searched', text: 'march' },
      { type: 'dialogClosed', kind: 'rename' },
    ] satisfies DocumentsBrowserEvent[]) {
      expect(documentsBrowserReducer(state, event)).toBe(state);
    }
  });

  it('resets the columns', () => {
    expect(documentsBrowserReducer(busyBrowser({ columnOverrides: { size: false, location: true } }), { type: 'columnsReset' }).columnOverrides).toEqual({});
  });

  it.each<{ name: string; open: DocumentsBrowserState['dialog']; closing: 'rename' | 'bulk'; closed: boolean }>([
    { name: 'closes the dialog of its kind', open: { kind: 'rename', document: march }, closing: 'rename', closed: true },
    { name: "leaves a dialog of another kind open when a closed one's close arrives", open: { kind: 'rename', document: march }, closing: 'bulk', closed: false },
  ])('$name', ({ open, closing, closed }) => {
    const opened = documentsBrowserReducer(busyBrowser(), { type: 'dialogOpened', dialog: open! });
    expect(openDialog(opened, 'rename')).toEqual(open);
    expect(openDialog(opened, 'bulk')).toBeNull();
    expect(documentsBrowserReducer(opened, { type: 'dialogClosed', kind: closing }).dialog).toEqual(closed ? null : open);
  });
});

describe('documentDropMove', () => {
  const shown = [march];
  const listed = [documentAt('drafts/notes.txt'), documentAt('reports/march.csv')];
  it.each([
    { name: 'moves a shown document into the folder', target: 'archive', id: 'reports/march.csv', expected: { document: march, path: 'archive/march.csv' } },
    { name: 'finds a document only listed', target: '', id: 'drafts/notes.txt', expected: { document: listed[0], path: 'notes.txt' } },
    { name: 'moves nothing into the folder it is in, whatever the case', target: 'Reports', id: 'reports/march.csv', expected: null },
    { name: 'moves nothing unknown', target: 'archive', id: 'gone.txt', expected: null },
  ])('$name', ({ target, id, expected }) => {
    expect(documentDropMove(folderEntry(target), id, [shown, listed])).toEqual(expected);
  });
});
