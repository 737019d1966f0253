// The page side of the documents hub benchmark: composes and sorts the documents table from a
// listing and the declared folders as the browser does, and answers the time each step took.
// Built into a single script by documentsHub.bench.ts.
import { composeDocumentTable, sortDocumentRows } from '../../workspace/documents/browser/documentTable';
import type { Document, DocumentFolder } from '../../workspace/documents/documentRecords';

export interface CompositionTimes {
  rows: number;
  composeMs: number[];
  sortMs: number[];
}

/** `listing` and `folders` are the server's records, which have the shape of the client's. */
export function composeAndSort(listing: Document[], declared: DocumentFolder[], query: string, rounds: number): CompositionTimes {
  const labels = { folderType: 'Folder', fileType: 'File' };
  const times: CompositionTimes = { rows: 0, composeMs: [], sortMs: [] };
  for (let round = 0; round < rounds; round += 1) {
    const started = performance.now();
    const table = composeDocumentTable({ listing, folders: declared, uploads: [], folder: '', query, typeFilter: '', folderTypeLabel: labels.folderType });
    const composed = performance.now();
    const rows = sortDocumentRows(table.rows, { column: 'name', direction: 'asc' }, labels, 'en');
    times.composeMs.push(composed - started);
    times.sortMs.push(performance.now() - composed);
    times.rows = rows.length;
  }
  return times;
}
