import { describe, expect, it } from 'vitest';
import { DEFAULT_UPLOAD_LIMITS } from '../../platform/files';
import { uploadError } from '../uploads/UploadApiError';
import type { UploadRefusalCode } from '../uploads/uploadRecords';
import { uploadAttemptFiles, type AttemptUploader } from './attemptUploads';
import { ATTACHMENT_NOT_USED_TEXT } from './agentRunTexts';

type Transfer = { uploadId: string } | { failure: Error } | 'never';

/** An upload manager that holds the files named in `held` and transfers each as `transfers` says. */
function uploader({ held = [], refused, transfers = {} }: { held?: string[]; refused?: UploadRefusalCode; transfers?: Record<string, Transfer> }) {
  const added: string[] = [];
  const entries = new Map(held.map((name) => [name, { localId: `local-${name}` }]));
  const manager: AttemptUploader = {
    entryForFile: (file) => entries.get(file.name) as ReturnType<AttemptUploader['entryForFile']>,
    add: (_scope, files) => {
      const [file] = files as File[];
      if (!file) return { accepted: [], rejected: [] };
      added.push(file.name);
      if (refused) return { accepted: [], rejected: [{ file, code: refused }] };
      const entry = { localId: `local-${file.name}` } as ReturnType<AttemptUploader['entryForFile']> & object;
      entries.set(file.name, entry);
      return { accepted: [entry], rejected: [] };
    },
    limits: () => DEFAULT_UPLOAD_LIMITS,
    whenTransferred: (localId) => {
      const transfer = transfers[localId.replace('local-', '')] ?? { uploadId: `up-${localId}` };
      if (transfer === 'never') return new Promise<string>(() => undefined);
      return 'uploadId' in transfer ? Promise.resolve(transfer.uploadId) : Promise.reject(transfer.failure);
    },
  };
  return { manager, added };
}

const file = (name: string) => new File(['x'], name, { type: 'text/plain' });

describe('the files of a send as upload ids', () => {
  it.each([
    {
      name: 'new files are added and transferred in order',
      files: ['a.txt', 'b.txt'],
      known: [],
      setup: {},
      uploadIds: ['up-local-a.txt', 'up-local-b.txt'],
      localIds: ['local-a.txt', 'local-b.txt'],
      added: ['a.txt', 'b.txt'],
    },
    {
      name: 'a file known only by its id from the last attempt is not sent again',
      files: ['a.txt', 'b.txt'],
      known: ['kept-a'],
      setup: {},
      uploadIds: ['kept-a', 'up-local-b.txt'],
      localIds: ['local-b.txt'],
      added: ['b.txt'],
    },
    {
      name: 'a held file with a known id keeps the id and is not transferred again',
      files: ['a.txt'],
      known: ['kept-a'],
      setup: { held: ['a.txt'], transfers: { 'a.txt': 'never' as const } },
      uploadIds: ['kept-a'],
      localIds: ['local-a.txt'],
      added: [],
    },
    {
      name: 'a held file without an id waits for its own transfer',
      files: ['a.txt'],
      known: [],
      setup: { held: ['a.txt'], transfers: { 'a.txt': { uploadId: 'UP-A' } } },
      uploadIds: ['UP-A'],
      localIds: ['local-a.txt'],
      added: [],
    },
  ])('$name', async ({ files, known, setup, uploadIds, localIds, added }) => {
    const { manager, added: addedNames } = uploader(setup);
    const ids: string[] = [...known];
    const answered = await uploadAttemptFiles(manager, 'chat-1', files.map(file), ids, new AbortController().signal);
    expect(ids).toEqual(uploadIds);
    expect(answered).toEqual(localIds);
    expect(addedNames).toEqual(added);
  });

  it.each([
    { name: 'a refused file', setup: { refused: 'empty_file' as const }, text: 'This file is empty. Choose a file with content.' },
    {
      name: 'an upload failure with a reference',
      setup: { transfers: { 'a.txt': { failure: uploadError('part_failed', 'The upload stopped.', { correlationId: 'corr-9' }) } } },
      text: 'The upload stopped. (reference corr-9)',
    },
    { name: 'an upload failure without a reference', setup: { transfers: { 'a.txt': { failure: uploadError('part_failed', 'The upload stopped.') } } }, text: 'The upload stopped.' },
    { name: 'another failure with a message', setup: { transfers: { 'a.txt': { failure: new Error('disk gone') } } }, text: 'disk gone' },
    { name: 'a failure without a message', setup: { transfers: { 'a.txt': { failure: new Error('') } } }, text: ATTACHMENT_NOT_USED_TEXT },
  ])('stops the send with the text of $name', async ({ setup, text }) => {
    const { manager } = uploader(setup);
    await expect(uploadAttemptFiles(manager, 'chat-1', [file('a.txt')], [], new AbortController().signal)).rejects.toThrow(new Error(text));
  });

  it('ends with the abort while a transfer runs, and keeps no id for the file', async () => {
    const { manager } = uploader({ transfers: { 'a.txt': 'never' } });
    const controller = new AbortController();
    const ids: string[] = [];
    const sending = uploadAttemptFiles(manager, 'chat-1', [file('a.txt')], ids, controller.signal);
    const reason = new DOMException('stopped', 'AbortError');
    controller.abort(reason);
    await expect(sending).rejects.toBe(reason);
    expect(ids).toEqual([]);
  });
});
