// The workflows behind the documents browser's dialogs, apart from the components: where a move or
// rename leads (and the moves refused before any call), and the one-by-one run of a bulk action.
import type { Document } from '../documentRecords';
import { resolveFolderSelection, type DocumentFolderSelection } from '../folderSelection';
import { isProjectDocumentError } from '../ProjectDocumentError';

/** The path of a name inside a folder (the name alone at the root). */
export function pathInFolder(folder: string, name: string): string {
  return folder === '' ? name : `${folder}/${name}`;
}

/** The folder's path with its last segment replaced by the name. */
export function renamedFolderPath(path: string, name: string): string {
  const slash = path.lastIndexOf('/');
  return pathInFolder(slash < 0 ? '' : path.slice(0, slash), name);
}

export type MoveRefusal = 'nameNewFolder' | 'sameDestination' | 'intoItself';

export type MoveTarget = { ok: true; path: string } | { ok: false; refusal: MoveRefusal };

/** Where a document or folder moves for the chosen destination, or why the move is refused. */
export function moveTarget(item: { kind: 'document' | 'folder'; path: string; name: string; parent: string }, selection: DocumentFolderSelection): MoveTarget {
  const destination = resolveFolderSelection(selection);
  if (destination === null) return { ok: false, refusal: 'nameNewFolder' };
  if (destination.toLowerCase() === item.parent.toLowerCase()) return { ok: false, refusal: 'sameDestination' };
  if (item.kind === 'folder') {
    const lower = item.path.toLowerCase();
    const lowerDestination = destination.toLowerCase();
    if (lowerDestination === lower || lowerDestination.startsWith(`${lower}/`)) return { ok: false, refusal: 'intoItself' };
  }
  return { ok: true, path: pathInFolder(destination, item.name) };
}

/** The message of a failure that carries one; else the fallback. */
export function failureMessage(error: unknown, fallback: string): string {
  return error instanceof Error && error.message !== '' ? error.message : fallback;
}

/** The message of a documents call's failure; other errors get the fallback. */
export function documentFailureMessage(error: unknown, fallback: string): string {
  return isProjectDocumentError(error) ? error.message : fallback;
}

export type BulkAction = { kind: 'delete' } | { kind: 'move'; destination: string };

export interface BulkOutcome {
  succeeded: string[];
  failed: Document[];
  lines: string[];
}

export interface BulkCalls {
  move: (document: Document, path: string) => Promise<unknown>;
  remove: (document: Document) => Promise<unknown>;
}

/**
 * Runs the action on each document in turn. A document already in the destination counts as done
 * without a call; each failure becomes a line "<name>: <message>".
 */
export async function runBulkAction(documents: readonly Document[], action: BulkAction, calls: BulkCalls, fallback: string): Promise<BulkOutcome> {
  const outcome: BulkOutcome = { succeeded: [], failed: [], lines: [] };
  for (const document of documents) {
    try {
      if (action.kind === 'delete') await calls.remove(document);
      else if (document.folder.toLowerCase() !== action.destination.toLowerCase()) await calls.move(document, pathInFolder(action.destination, document.name));
      outcome.succeeded.push(document.id);
    } catch (error) {
      outcome.failed.push(document);
      outcome.lines.push(`${document.name}: ${failureMessage(error, fallback)}`);
    }
  }
  return outcome;
}
