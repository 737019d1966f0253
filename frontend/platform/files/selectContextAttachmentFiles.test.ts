import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeShell } from '../../testing/fakeShell';
import { DEFAULT_UPLOAD_LIMITS, type UploadLimits } from './uploadLimits';
import { selectContextAttachmentFilesOnDesktop } from './selectContextAttachmentFiles';

const MIB = 1024 * 1024;

afterEach(() => {
  FakeShell.uninstall();
});

/** A disk of the fake shell: path to content, and optionally the size that its status reports. */
interface FakeFile {
  content: string;
  reportedSize?: number;
}

/** The bytes as the shell answers them: an ArrayBuffer of the page's own realm. */
function bufferOf(text: string): ArrayBuffer {
  const encoded = new TextEncoder().encode(text);
  const buffer = new ArrayBuffer(encoded.length);
  new Uint8Array(buffer).set(encoded);
  return buffer;
}

function shellWithDisk(dialogAnswer: unknown, disk: Record<string, FakeFile>): FakeShell {
  return new FakeShell({
    answers: {
      'plugin:dialog|open': () => dialogAnswer,
      'plugin:fs|stat': ({ path }) => {
        const file = disk[String(path)];
        if (!file) throw new Error('no such file');
        return { isFile: true, size: file.reportedSize ?? new TextEncoder().encode(file.content).length };
      },
      'plugin:fs|read_file': ({ path }) => {
        const file = disk[String(path)];
        if (!file) throw new Error('no such file');
        return bufferOf(file.content);
      },
    },
  }).install();
}

function textOf(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as string);
    reader.onerror = () => reject(new Error('unreadable'));
    reader.readAsText(file);
  });
}

function readPaths(shell: FakeShell): unknown[] {
  return shell.callsOf('plugin:fs|read_file').map((call) => (call.args as { path: string }).path);
}

async function failureOf(promise: Promise<unknown>): Promise<unknown> {
  return promise.then(
    () => expect.fail('the selection should fail'),
    (error: unknown) => error,
  );
}

describe('selectContextAttachmentFilesOnDesktop in a browser', () => {
  it('answers nothing without web files', async () => {
    await expect(selectContextAttachmentFilesOnDesktop()).resolves.toEqual([]);
  });

  it('checks the given files in order and fails on the first refused one', async () => {
    const files = [new File(['a'], 'a.csv'), new File(['b'], 'b.pdf')];
    await expect(selectContextAttachmentFilesOnDesktop({ webFiles: files })).resolves.toEqual(files);
    const refused = [new File(['a'], 'a.csv'), new File(['x'], 'x.exe'), new File([new Uint8Array(10)], 'big.png')];
    const failure = await failureOf(
      selectContextAttachmentFilesOnDesktop({ webFiles: refused, limits: { ...DEFAULT_UPLOAD_LIMITS, maxImageBytes: 5 } }),
    );
    expect(failure).toMatchObject({ name: 'FileSelectionError', code: 'invalid-type' });
  });
});

describe('selectContextAttachmentFilesOnDesktop inside the desktop shell', () => {
  it('opens one multiple-file dialog with the attachment filter, and a cancel answers no files', async () => {
    const shell = shellWithDisk(null, {});
    await expect(selectContextAttachmentFilesOnDesktop()).resolves.toEqual([]);
    expect(shell.callsOf('plugin:dialog|open').map((call) => call.args)).toEqual([
      {
        options: {
          multiple: true,
          directory: false,
          filters: [
            {
              name: 'ConstringValue del caso',
              extensions: [
                'xls', 'xlsx', 'xlsm', 'xlsb', 'xlt', 'xltx', 'xltm', 'csv', 'tsv', 'html', 'htm', 'pdf', 'md',
                'markdown', 'txt', 'docx', 'pptx', 'png', 'jpg', 'jpeg', 'webp', 'gif',
              ],
            },
          ],
        },
      },
    ]);
    expect(shell.callsOf('plugin:fs|stat')).toHaveLength(0);
  });

  it.each([
    { name: 'one path', answer: '/home/ana/REPORT.XLSX', expected: [['REPORT.XLSX', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 'sheet']] },
    { name: 'a record with a path', answer: { path: 'C:\\Users\\ana\\notes.markdown' }, expected: [['notes.markdown', 'text/markdown', '# notes']] },
    {
      name: 'a list, blank and foreign entries dropped, order kept',
      answer: ['/d/b.csv', '  ', 7, { path: '/d/a.txt' }, '/home/ana/REPORT.XLSX'],
      expected: [
        ['b.csv', 'text/csv', 'x,y'],
        ['a.txt', 'text/plain', 'hello'],
        ['REPORT.XLSX', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 'sheet'],
      ],
    },
    { name: 'a blank text, as a cancel', answer: '   ', expected: [] },
    { name: 'an answer of another shape, as a cancel', answer: { chosen: '/d/a.txt' }, expected: [] },
  ])('reads the files of $name into named, typed file objects', async ({ answer, expected }) => {
    shellWithDisk(answer, {
      '/home/ana/REPORT.XLSX': { content: 'sheet' },
      'C:\\Users\\ana\\notes.markdown': { content: '# notes' },
      '/d/b.csv': { content: 'x,y' },
      '/d/a.txt': { content: 'hello' },
    });
    const files = await selectContextAttachmentFilesOnDesktop();
    const seen = await Promise.all(files.map(async (file) => [file.name, file.type, await textOf(file)]));
    expect(seen).toEqual(expected);
  });

  const disk: Record<string, FakeFile> = {
    '/d/a.csv': { content: 'a' },
    '/d/b.csv': { content: 'b' },
    '/d/huge.csv': { content: 'h', reportedSize: 600 * MIB },
    '/d/virus.exe': { content: 'v' },
    '/d/shot.png': { content: 'p', reportedSize: 9 * MIB },
  };

  it.each([
    {
      name: 'more files than a turn takes',
      answer: Array.from({ length: 51 }, (_, index) => `/d/${index}.csv`),
      code: 'too-many-files',
    },
    { name: 'a file whose status reports 600 MiB', answer: ['/d/a.csv', '/d/b.csv', '/d/huge.csv'], code: 'file-too-large' },
    { name: 'a file of another type', answer: ['/d/a.csv', '/d/virus.exe'], code: 'invalid-type' },
    { name: 'an image whose status is over the image limit', answer: ['/d/a.csv', '/d/shot.png'], code: 'image-too-large' },
  ])('refuses $name before reading any file', async ({ answer, code }) => {
    const shell = shellWithDisk(answer, disk);
    const failure = await failureOf(selectContextAttachmentFilesOnDesktop());
    expect(failure).toMatchObject({ name: 'FileSelectionError', code });
    expect(readPaths(shell)).toEqual([]);
  });

  it('checks the bytes read when the status cannot tell the size', async () => {
    const limits: UploadLimits = { ...DEFAULT_UPLOAD_LIMITS, maxFileBytes: 4 };
    const shell = shellWithDisk(['/d/small.csv', '/d/long.csv'], {
      '/d/small.csv': { content: 'ok' },
      '/d/long.csv': { content: 'too long' },
    });
    shell.setFailure('plugin:fs|stat', 'forbidden path');
    const failure = await failureOf(selectContextAttachmentFilesOnDesktop({ limits }));
    expect(failure).toMatchObject({ code: 'file-too-large' });
    expect(readPaths(shell)).toEqual(['/d/small.csv', '/d/long.csv']);
  });

  it.each([
    { name: 'a read that fails', fail: 'plugin:fs|read_file', answer: ['/d/a.csv', '/d/b.csv'] },
    { name: 'a dialog that fails', fail: 'plugin:dialog|open', answer: ['/d/a.csv'] },
  ])('turns $name into "read-failed", logged, with no files answered', async ({ fail, answer }) => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const shell = shellWithDisk(answer, disk);
    shell.setFailure(fail, 'Permission denied');
    const failure = await failureOf(selectContextAttachmentFilesOnDesktop());
    expect(failure).toMatchObject({ name: 'FileSelectionError', code: 'read-failed' });
    expect(logged).toHaveBeenCalledWith(expect.any(String), expect.objectContaining({ message: 'Permission denied' }));
  });

  it('fails the whole pick when a later file cannot be read', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const shell = shellWithDisk(['/d/a.csv', '/d/gone.csv'], {
      ...disk,
      '/d/gone.csv': { content: 'g' },
    });
    const answers = new Map([['/d/gone.csv', 'No such file or directory']]);
    const realRead = shell.bridge.invoke.bind(shell.bridge);
    shell.bridge.invoke = (command, args, options) => {
      const path = (args as { path?: string } | undefined)?.path;
      const refusal = command === 'plugin:fs|read_file' && path !== undefined ? answers.get(path) : undefined;
      // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors -- the shell rejects with plain text
      return refusal === undefined ? realRead(command, args, options) : Promise.reject(refusal);
    };
    const failure = await failureOf(selectContextAttachmentFilesOnDesktop());
    expect(failure).toMatchObject({ code: 'read-failed' });
    expect(readPaths(shell)).toEqual(['/d/a.csv']);
  });
});
