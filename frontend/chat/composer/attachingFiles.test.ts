import { describe, expect, it, vi } from 'vitest';
import { DEFAULT_UPLOAD_LIMITS, FileSelectionError } from '../../platform/files';
import { composerAttachmentAdapter } from '../runtime/composerAttachments';
import type { UploadManager } from '../uploads/uploadManager';
import { uploadEntryOf } from '../../testing/uploadTestWorld';
import type { UploadEntry } from '../uploads/uploadRecords';
import { attachFilesToComposer } from './attachFiles';
import { clipboardFiles, nameScreenshotFile } from './clipboardFiles';
import { attachDroppedFiles, NOTHING_TO_ATTACH_TEXT } from './useComposerFileDrop';

const csv = (name: string, body = 'a,b') => new File([body], name, { type: 'text/csv' });

const entryOf = (file: File, localId: string, scopeKey = 'chat:c-1') =>
  uploadEntryOf({ localId, scopeKey, name: file.name, size: file.size, contentType: file.type });

function fakeManager(overrides: Partial<UploadManager> = {}) {
  const entries = new Map<string, UploadEntry>();
  let next = 0;
  const manager = {
    add: vi.fn((_scope, files: readonly File[]) => {
      const accepted = files.map((file) => {
        const entry = entryOf(file, `l-${String((next += 1))}`);
        entries.set(entry.localId, entry);
        return entry;
      });
      return { accepted, rejected: [] };
    }),
    entry: (id: string) => entries.get(id),
    entryForFile: vi.fn(() => undefined),
    limits: () => DEFAULT_UPLOAD_LIMITS,
    markSent: vi.fn(),
    remove: vi.fn(),
    ...overrides,
  } satisfies Partial<UploadManager>;
  return { manager, entries };
}

describe('the composer\'s attachment adapter', () => {
  it('hands a file to the manager under the scope and names the attachment by its entry', async () => {
    const { manager } = fakeManager();
    const adapter = composerAttachmentAdapter({ chatId: 'c-1' }, manager);
    const attachment = await adapter.add({ file: csv('ledger.csv') });
    expect(manager.add).toHaveBeenCalledWith({ chatId: 'c-1' }, [expect.any(File)]);
    expect(attachment).toMatchObject({ id: 'l-1', type: 'document', name: 'ledger.csv', contentType: 'text/csv', status: { type: 'requires-action' } });
  });

  it('holds a file in the composer without a scope', async () => {
    const { manager } = fakeManager();
    const attachment = await composerAttachmentAdapter(null, manager, () => 'held-1').add({ file: new File(['x'], 'shot.png') });
    expect(manager.add).not.toHaveBeenCalled();
    expect(attachment).toMatchObject({ id: 'held-1', type: 'image', contentType: 'image/png' });
  });

  it.each([
    { name: 'a refusal of too many files', answer: { accepted: [], rejected: [{ file: csv('a.csv'), code: 'too_many_files' as const }] }, code: 'too-many-files' },
    { name: 'a refusal of an image', answer: { accepted: [], rejected: [{ file: csv('a.csv'), code: 'image_too_large' as const }] }, code: 'image-too-large' },
    { name: 'a refusal of an empty file', answer: { accepted: [], rejected: [{ file: csv('a.csv'), code: 'empty_file' as const }] }, code: 'empty-file' },
    { name: 'a refusal of a large file', answer: { accepted: [], rejected: [{ file: csv('a.csv'), code: 'file_too_large' as const }] }, code: 'file-too-large' },
    { name: 'no accepted entry', answer: { accepted: [], rejected: [] }, code: 'read-failed' },
  ])('throws the selection code of $name', async ({ answer, code }) => {
    const { manager } = fakeManager({ add: () => answer });
    const adding = async () => composerAttachmentAdapter({ chatId: 'c-1' }, manager).add({ file: csv('a.csv') });
    await expect(adding()).rejects.toEqual(new FileSelectionError(code as FileSelectionError['code']));
  });

  it('checks the type before the manager sees the file', async () => {
    const { manager } = fakeManager();
    await expect(async () => composerAttachmentAdapter({ chatId: 'c-1' }, manager).add({ file: new File(['x'], 'archive.zip') })).rejects.toMatchObject({
      code: 'invalid-type',
    });
    expect(manager.add).not.toHaveBeenCalled();
  });

  it('answers the entry a file already has', async () => {
    const file = csv('a.csv');
    const { manager } = fakeManager({ entryForFile: () => entryOf(file, 'l-known') });
    expect((await composerAttachmentAdapter({ chatId: 'c-1' }, manager).add({ file })).id).toBe('l-known');
    expect(manager.add).not.toHaveBeenCalled();
  });

  it('marks a sent file and removes only files of its own scope', async () => {
    const { manager, entries } = fakeManager();
    const adapter = composerAttachmentAdapter({ chatId: 'c-1' }, manager);
    const attachment = await adapter.add({ file: csv('a.csv') });
    const sent = await adapter.send(attachment);
    expect(manager.markSent).toHaveBeenCalledWith(['l-1']);
    expect(sent.content).toEqual([{ type: 'file', filename: 'a.csv', mimeType: 'text/csv', data: '' }]);

    entries.set('l-other', entryOf(csv('b.csv'), 'l-other', 'draft:d-1'));
    await adapter.remove({ ...attachment, id: 'l-other' });
    expect(manager.remove).not.toHaveBeenCalled();
    await adapter.remove(attachment);
    expect(manager.remove).toHaveBeenCalledWith('l-1');
  });
});

describe('attaching chosen files', () => {
  it('adds only what fits and names every file that failed, after the limit', async () => {
    const setError = vi.fn();
    const addAttachment = vi.fn((file: File) => (file.name === 'b.csv' ? Promise.reject(new FileSelectionError('empty-file')) : Promise.resolve()));
    await attachFilesToComposer({
      files: [csv('a.csv'), csv('b.csv'), csv('c.csv')],
      attachmentCount: 48,
      scope: null,
      limits: DEFAULT_UPLOAD_LIMITS,
      addAttachment,
      setError,
    });
    expect(addAttachment.mock.calls.map(([file]) => file.name)).toEqual(['a.csv', 'b.csv']);
    expect(setError).toHaveBeenLastCalledWith('You can attach up to 50 files per message. b.csv: This file is empty. Choose a file with content.');
  });

  it('lets a file that resumes an interrupted upload continue it instead of adding it again', async () => {
    const resumed = csv('resumed.csv');
    const resume = vi.fn((_scope, file: File) => (file === resumed ? entryOf(file, 'l-r') : undefined));
    const addAttachment = vi.fn<(file: File) => Promise<void>>(() => Promise.resolve());
    const setError = vi.fn();
    await attachFilesToComposer(
      { files: [resumed, csv('new.csv')], attachmentCount: 0, scope: { chatId: 'c-1' }, limits: DEFAULT_UPLOAD_LIMITS, addAttachment, setError },
      { resume },
    );
    expect(addAttachment.mock.calls.map(([file]) => file.name)).toEqual(["new.csv"]);
    expect(setError.mock.calls).toEqual([[null]]);
  });
});

describe('pasted files', () => {
  const at0930 = new Date(2025, 2, 14, 9, 30);

  it.each([
    { name: 'image.png', type: 'image/png', expected: 'screenshot-20250314-0930.png' },
    { name: 'Screenshot.JPG', type: '', expected: 'screenshot-20250314-0930.jpg' },
    { name: '', type: 'image/webp', expected: 'screenshot-20250314-0930.webp' },
    { name: 'paste', type: 'image/gif', expected: 'screenshot-20250314-0930.gif' },
    { name: 'Q1 report.png', type: 'image/png', expected: 'Q1 report.png' },
    { name: 'image.csv', type: 'text/csv', expected: 'image.csv' },
  ])('"$name" is named "$expected"', ({ name, type, expected }) => {
    const file = new File(['px'], name, { type, lastModified: 7 });
    const named = nameScreenshotFile(file, at0930);
    expect(named.name).toBe(expected);
    expect(named.lastModified).toBe(7);
  });

  it('takes the clipboard\'s file items once each, else its file list', () => {
    const shot = new File(['px'], 'image.png', { type: 'image/png', lastModified: 1 });
    const again = new File(['px'], 'image.png', { type: 'image/png', lastModified: 1 });
    const items = [shot, again].map((file) => ({ kind: 'file', getAsFile: () => file }));
    const fromItems = clipboardFiles({ items, files: [] } as unknown as DataTransfer, at0930);
    expect(fromItems.map((file) => file.name)).toEqual(['screenshot-20250314-0930.png']);
    const fromList = clipboardFiles({ items: [{ kind: 'string', getAsFile: () => null }], files: [csv('a.csv')] } as unknown as DataTransfer, at0930);
    expect(fromList.map((file) => file.name)).toEqual(['a.csv']);
  });
});

describe('dropped files', () => {
  const composerOf = (count = 0) => {
    const added: string[] = [];
    return {
      added,
      getState: () => ({ attachments: Array.from({ length: count + added.length }) }) as never,
      addAttachment: vi.fn((file: File) => {
        added.push(file.name);
        return Promise.resolve();
      }),
    };
  };

  it('finds nothing to attach in a folder of system files', async () => {
    const composer = composerOf();
    const files = [
      { file: csv('.DS_Store'), path: 'close/.DS_Store' },
      { file: csv('x.csv'), path: 'close/__MACOSX/x.csv' },
    ];
    expect(await attachDroppedFiles(files, DEFAULT_UPLOAD_LIMITS, composer, () => true)).toBe(NOTHING_TO_ATTACH_TEXT);
    expect(composer.addAttachment).not.toHaveBeenCalled();
  });

  it('attaches the file with content and lists the empty one by its path', async () => {
    const composer = composerOf();
    const files = [
      { file: csv('empty.csv', ''), path: 'close/empty.csv' },
      { file: csv('full.csv'), path: 'close/full.csv' },
    ];
    expect(await attachDroppedFiles(files, DEFAULT_UPLOAD_LIMITS, composer, () => true)).toBe(
      'Files not attached (1):\nclose/empty.csv: This file is empty. Choose a file with content.',
    );
    expect(composer.added).toEqual(['full.csv']);
  });

  it('refuses files beyond the limit one by one and stops when the drop is superseded', async () => {
    const composer = composerOf(49);
    const files = [csv('a.csv'), csv('b.csv')].map((file) => ({ file, path: file.name }));
    expect(await attachDroppedFiles(files, DEFAULT_UPLOAD_LIMITS, composer, () => true)).toBe(
      'Files not attached (1):\nb.csv: You can attach up to 50 files per message.',
    );
    const later = composerOf();
    expect(await attachDroppedFiles(files, DEFAULT_UPLOAD_LIMITS, later, () => false)).toBeNull();
    expect(later.addAttachment).not.toHaveBeenCalled();
  });
});
