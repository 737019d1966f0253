import { describe, expect, it, vi } from 'vitest';
import { attachmentOfFile, sentAttachment } from '../runtime/composerAttachments';
import { createComposerRuntime } from '../runtime/composerRuntime';
import { standInLiveUpdates, uploadEntryOf } from '../../testing/uploadTestWorld';
import { createUploadManager } from '../uploads/uploadManager';
import { createUploadSessionsApi } from '../uploads/uploadSessionsApi';
import type { Upload, UploadEntry } from '../uploads/uploadRecords';
import { carryComposerFiles } from './carriedComposerFiles';
import { syncComposerWithScope } from './ComposerUploadSync';

const csv = (name: string) => new File(['a,b'], name, { type: 'text/csv' });

function setUp() {
  const entries = new Map<string, UploadEntry>();
  const ids = new Map<File, string>();
  const remove = vi.fn();
  const composer = createComposerRuntime({
    kind: 'thread',
    attachmentAdapter: () => ({ accept: '*', add: ({ file }) => attachmentOfFile(file, ids.get(file) ?? file.name), send: sentAttachment, remove }),
    isSendBlocked: () => false,
    canCancel: () => false,
    deliver: vi.fn(),
    cancel: vi.fn(),
    reportError: vi.fn(),
  });
  let listener: () => void = () => undefined;
  const deleted = new Set<string>();
  const restoredFile = csv('restored.csv');
  const manager = {
    entry: (id: string) => entries.get(id),
    restore: vi.fn(() => Promise.resolve([])),
    entries: () => [...entries.values()].filter((entry) => entry.scopeKey === 'chat:c-1'),
    composerFile: (id: string) => (id === 'restored' ? restoredFile : undefined),
    watch: vi.fn(() => () => undefined),
    subscribe: (next: () => void) => {
      listener = next;
      return () => undefined;
    },
    needsComposerRemoval: (id: string) => deleted.has(id),
  };
  return { entries, ids, composer, manager, deleted, notify: () => listener(), restoredFile };
}

describe('the composer kept in step with its upload scope', () => {
  it('lets go of files of another scope, brings back the scope\'s uploads and the files carried to the chat', async () => {
    const { entries, ids, composer, manager } = setUp();
    entries.set('draft-file', uploadEntryOf({ localId: 'draft-file', scopeKey: 'draft:d-1' }));
    entries.set('restored', uploadEntryOf({ localId: 'restored' }));
    const draftFile = csv('draft.csv');
    ids.set(draftFile, 'draft-file');
    await composer.addAttachment(draftFile);
    const carried = csv('carried.csv');
    carryComposerFiles('c-1', [carried]);

    const stop = syncComposerWithScope(composer, { chatId: 'c-1' }, manager);
    await vi.waitFor(() => expect(composer.getState().attachments.map((attachment) => attachment.name)).toEqual(['restored.csv', 'carried.csv']));
    expect(manager.watch).toHaveBeenCalledWith({ chatId: 'c-1' });
    stop();
  });

  it('drops a file whose upload the server deleted', async () => {
    const { composer, manager, deleted, notify } = setUp();
    await composer.addAttachment(csv('gone.csv'));
    const stop = syncComposerWithScope(composer, { chatId: 'c-2' }, manager);
    deleted.add('gone.csv');
    notify();
    await vi.waitFor(() => expect(composer.getState().attachments).toEqual([]));
    stop();
  });

  it("brings back the scope's unfinished upload from the one status read that its stream's opening starts", async () => {
    const { composer } = setUp();
    const { live, streams, statusCalls } = standInLiveUpdates();
    // The real manager answers its restore without a load of its code in front.
    const manager = createUploadManager({ api: createUploadSessionsApi(), putPart: vi.fn(), storage: null, events: live });
    const stop = syncComposerWithScope(composer, { chatId: 'c-3' }, manager);
    expect(statusCalls).toHaveLength(0);
    streams[0]!.emit('open');
    const unfinished: Upload = { uploadId: 'u1', clientKey: 'k1', name: 'ledger.csv', size: 3, status: 'failed', sentAt: null };
    statusCalls[0]!.resolve({ files: [unfinished] });
    await vi.waitFor(() => expect(composer.getState().attachments.map((attachment) => attachment.name)).toEqual(['ledger.csv']), { timeout: 30_000 });
    expect(statusCalls).toHaveLength(1);
    stop();
  });
});
