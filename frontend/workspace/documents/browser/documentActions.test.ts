import { describe, expect, it, vi } from 'vitest';
import type { Document } from '../documentRecords';
import { folderSelection } from '../folderSelection';
import { moveTarget, renamedFolderPath, runBulkAction } from './documentActions';

const folder = { kind: 'folder' as const, path: 'bank/2025', name: '2025', parent: 'bank' };

describe('moveTarget', () => {
  it.each([
    { case: 'into itself', item: folder, selection: folderSelection('Bank/2025'), target: { ok: false, refusal: 'intoItself' } },
    { case: 'into a subfolder', item: folder, selection: folderSelection('bank/2025/q1'), target: { ok: false, refusal: 'intoItself' } },
    { case: 'to its current parent', item: folder, selection: folderSelection('bank'), target: { ok: false, refusal: 'sameDestination' } },
    { case: 'to a new folder without a name', item: folder, selection: { folder: 'x', newFolderName: ' ' }, target: { ok: false, refusal: 'nameNewFolder' } },
    { case: 'to a sibling whose name begins alike', item: folder, selection: folderSelection('bank/2025-old'), target: { ok: true, path: 'bank/2025-old/2025' } },
    { case: 'a folder to the root', item: folder, selection: folderSelection(''), target: { ok: true, path: '2025' } },
    { case: 'a document to a new folder', item: { kind: 'document' as const, path: 'a.csv', name: 'a.csv', parent: '' }, selection: { folder: 'bank', newFolderName: ' q1 ' }, target: { ok: true, path: 'bank/q1/a.csv' } },
  ])('moving $case', ({ item, selection, target }) => {
    expect(moveTarget(item, selection)).toEqual(target);
  });

  it('renames the last segment of a folder path', () => {
    expect(renamedFolderPath('bank/2025', '2026')).toBe('bank/2026');
    expect(renamedFolderPath('bank', 'ledger')).toBe('ledger');
  });
});

function documentAt(path: string): Document {
  const slash = path.lastIndexOf('/');
  return { id: path, path, name: path.slice(slash + 1), folder: slash < 0 ? '' : path.slice(0, slash), bytes: 1, contentType: '', createdAt: '', updatedAt: '', viewerKind: 'text', searchStatus: 'ready' };
}

describe('runBulkAction', () => {
  it('deletes one after the other and keeps only the failed document with its line', async () => {
    const order: string[] = [];
    const remove = vi.fn((document: Document) => {
      order.push(document.id);
      return document.id === 'b.csv' ? Promise.reject(new Error('Only the uploader may delete this.')) : Promise.resolve();
    });
    const outcome = await runBulkAction([documentAt('a.csv'), documentAt('b.csv'), documentAt('c.csv')], { kind: 'delete' }, { remove, move: vi.fn() }, 'Please try again.');
    expect(order).toEqual(['a.csv', 'b.csv', 'c.csv']);
    expect(outcome).toEqual({ succeeded: ['a.csv', 'c.csv'], failed: [documentAt('b.csv')], lines: ['b.csv: Only the uploader may delete this.'] });
  });

  it('counts a document already in the destination as moved without a call, and gives a failure without message the fallback', async () => {
    // A refusal that is not an error object carries no message.
    const move = vi.fn<(document: Document, path: string) => Promise<void>>((document) => (document.id === 'x/c.csv' ? Promise.reject(new TypeError('')) : Promise.resolve()));
    const outcome = await runBulkAction([documentAt('Bank/a.csv'), documentAt('b.csv'), documentAt('x/c.csv')], { kind: 'move', destination: 'bank' }, { move, remove: vi.fn() }, 'Please try again.');
    expect(move.mock.calls.map(([document, path]) => [document.id, path])).toEqual([
      ['b.csv', 'bank/b.csv'],
      ['x/c.csv', 'bank/c.csv'],
    ]);
    expect(outcome.succeeded).toEqual(['Bank/a.csv', 'b.csv']);
    expect(outcome.lines).toEqual(['c.csv: Please try again.']);
  });
});
