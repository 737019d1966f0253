import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeShell } from '../../testing/fakeShell';
import { saveTextFile } from './saveTextFile';

afterEach(() => {
  FakeShell.uninstall();
});

describe('saveTextFile inside the desktop shell', () => {
  function shellAnswering(path: unknown): FakeShell {
    return new FakeShell({ answers: { 'plugin:dialog|save': () => path } }).install();
  }

  it.each([
    {
      name: 'offers one filter named after the extension',
      fileName: 'chat-2026-01-05.md',
      options: { defaultPath: 'chat-2026-01-05.md', filters: [{ name: 'MD', extensions: ['md'] }] },
    },
    {
      name: 'keeps the extension as the name spells it',
      fileName: 'Export.Csv',
      options: { defaultPath: 'Export.Csv', filters: [{ name: 'CSV', extensions: ['Csv'] }] },
    },
    { name: 'offers no filter for a name without an extension', fileName: 'README', options: { defaultPath: 'README' } },
    { name: 'offers no filter for a name ending in a dot', fileName: 'notes.', options: { defaultPath: 'notes.' } },
  ])('$name', async ({ fileName, options }) => {
    const shell = shellAnswering(null);
    await saveTextFile(fileName, 'text');
    expect(shell.callsOf('plugin:dialog|save').map((call) => call.args)).toEqual([{ options }]);
    expect(Object.keys((shell.callsOf('plugin:dialog|save')[0]!.args as { options: object }).options)).toEqual(Object.keys(options));
  });

  it('writes the text as UTF-8 to the chosen path and answers "saved"', async () => {
    const shell = shellAnswering('/home/ana/Descargas/reunión #3.md');
    await expect(saveTextFile('reunión #3.md', '# Año nuevo ✓\n')).resolves.toBe('saved');
    const [write] = shell.callsOf('plugin:fs|write_text_file');
    expect(decodeURIComponent(write!.headers.path!)).toBe('/home/ana/Descargas/reunión #3.md');
    expect(new TextDecoder().decode(write!.args as Uint8Array)).toBe('# Año nuevo ✓\n');
  });

  it.each([
    { name: 'a closed dialog', answer: null },
    { name: 'a blank path', answer: '  ' },
    { name: 'an answer that is not a path', answer: { path: '/x.md' } },
  ])('answers "cancelled" for $name without writing', async ({ answer }) => {
    const shell = shellAnswering(answer);
    await expect(saveTextFile('chat.md', 'text')).resolves.toBe('cancelled');
    expect(shell.callsOf('plugin:fs|write_text_file')).toHaveLength(0);
  });

  it('rejects with the shell’s text when the write fails', async () => {
    const shell = shellAnswering('/read-only/chat.md');
    shell.setFailure('plugin:fs|write_text_file', 'Permission denied (os error 13)');
    await expect(saveTextFile('chat.md', 'text')).rejects.toThrow('Permission denied (os error 13)');
  });
});

describe('saveTextFile in a browser', () => {
  let blobs: Blob[];
  let revoked: string[];

  beforeEach(() => {
    vi.useFakeTimers();
    blobs = [];
    revoked = [];
    // The test document has no blob addresses of its own.
    Object.defineProperty(URL, 'createObjectURL', {
      configurable: true,
      value: (blob: Blob) => {
        blobs.push(blob);
        return `blob:app/${blobs.length}`;
      },
    });
    Object.defineProperty(URL, 'revokeObjectURL', { configurable: true, value: (url: string) => revoked.push(url) });
    return () => {
      vi.useRealTimers();
      Reflect.deleteProperty(URL, 'createObjectURL');
      Reflect.deleteProperty(URL, 'revokeObjectURL');
    };
  });

  it('downloads a blob of the text under the name and releases it a second later', async () => {
    const clicked: { href: string; download: string; attached: boolean }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push({ href: this.getAttribute('href') ?? '', download: this.download, attached: this.isConnected });
    });
    await expect(saveTextFile('org-activity.csv', 'a,b\n', 'text/csv')).resolves.toBe('saved');
    expect(clicked).toEqual([{ href: 'blob:app/1', download: 'org-activity.csv', attached: true }]);
    expect(blobs[0]!.type).toBe('text/csv;charset=utf-8');
    expect(blobs[0]!.size).toBe(4);
    expect(document.querySelector('a')).toBeNull();
    vi.advanceTimersByTime(999);
    expect(revoked).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(revoked).toEqual(['blob:app/1']);
  });

  it('saves Markdown unless told otherwise', async () => {
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => undefined);
    await expect(saveTextFile('chat.md', '# hi')).resolves.toBe('saved');
    expect(blobs[0]!.type).toBe('text/markdown;charset=utf-8');
  });
});
