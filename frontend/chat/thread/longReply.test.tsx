// A reply too long to show in full: it shows its first whole lines up to the limit with a notice,
// "Show more" shows the next part, and the whole text downloads through the platform's file
// saving (a browser download, or the native save dialog and a write inside the desktop shell).
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { Toaster } from '../../platform/routing';
import { FakeShell } from '../../testing/fakeShell';
import { resetToastsForTesting } from '../../testing/pageWorld';
import { AssistantMarkdown, loadMarkdownRenderer } from './AssistantMarkdown';
import { REPLY_SHOWN_LIMIT, replyHead, shortenedFace } from './longReply';

/** Numbered lines of 20 characters each ("Ledger line 0000001" and a line break), `length` characters in all. */
function numberedLines(length: number): string {
  let text = '';
  for (let line = 1; text.length < length; line += 1) text += `Ledger line ${String(line).padStart(7, '0')}\n`;
  return text.slice(0, length);
}

const LONG_REPLY = numberedLines(REPLY_SHOWN_LIMIT + 50_000);
/** The last line that shows whole: the limit falls inside the next one. */
const LAST_SHOWN_LINE = `Ledger line ${String(REPLY_SHOWN_LIMIT / 20).padStart(7, '0')}`;
const FIRST_HIDDEN_LINE = `Ledger line ${String(REPLY_SHOWN_LIMIT / 20 + 1).padStart(7, '0')}`;

function renderReply(text: string, streaming = false) {
  return render(
    <>
      <AssistantMarkdown text={text} streaming={streaming} />
      <Toaster />
    </>,
  );
}

/** A blob's text, read as the page would (jsdom's blobs have no text()). */
function textOf(blob: Blob | undefined): Promise<unknown> {
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onloadend = () => resolve(reader.result);
    if (blob) reader.readAsText(blob);
    else resolve(undefined);
  });
}

const markdown = () => document.querySelector('[data-slot="assistant-markdown"]');

beforeAll(async () => {
  await loadMarkdownRenderer();
});
afterEach(() => {
  FakeShell.uninstall();
  resetToastsForTesting();
  vi.restoreAllMocks();
});

describe('the part of a reply that shows', () => {
  it.each([
    { name: 'a text within the limit is whole', text: 'abc', limit: 5, head: 'abc' },
    { name: 'a longer text is cut at the limit', text: 'abcdefgh', limit: 5, head: 'abcde' },
    { name: 'a character of two units across the limit is left out', text: 'abcd😀fgh', limit: 5, head: 'abcd' },
  ])('$name', ({ text, limit, head }) => {
    expect(replyHead(text, limit)).toBe(head);
  });

  it.each([
    { name: 'whole lines', head: 'one\ntwo\nthr', face: 'one\ntwo' },
    { name: 'whole words on a single line', head: 'one two thr', face: 'one two' },
    { name: 'a single word as it is', head: 'onetwothr', face: 'onetwothr' },
  ])('a shortened reply shows $name', ({ head, face }) => {
    expect(shortenedFace(head)).toBe(face);
  });
});

describe('a reply too long to show in full', () => {
  it('shows its first whole lines with a notice, and "Show more" shows the rest', async () => {
    renderReply(LONG_REPLY);
    await waitFor(() => expect(markdown()?.textContent).toContain(LAST_SHOWN_LINE), { timeout: 20_000 });
    expect(markdown()?.textContent).not.toContain(FIRST_HIDDEN_LINE);
    expect(screen.getByText('This reply is too long to show in full. The first 99,999 of 150,000 characters are shown.')).toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'Show more' }));
    await waitFor(() => expect(markdown()?.textContent).toContain('Ledger line 0007500'), { timeout: 20_000 });
    expect(document.querySelector('[data-slot="long-reply-notice"]')).toBeNull();
  });

  it('offers neither more nor a download while it is still arriving', () => {
    renderReply(LONG_REPLY, true);
    expect(screen.getByText('This reply is too long to show in full. When it has arrived, you can show more of it or download it.')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Show more' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Download the full reply' })).toBeNull();
  });

  it('downloads the whole text in a browser', async () => {
    const blobs: Blob[] = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
      blobs.push(blob as Blob);
      return 'blob:reply';
    });
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined);
    const names: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      names.push(this.download);
    });
    renderReply(LONG_REPLY);
    fireEvent.click(await screen.findByRole('button', { name: 'Download the full reply' }));
    await waitFor(() => expect(names).toEqual(['reply.md']));
    expect(await textOf(blobs[0])).toBe(LONG_REPLY);
  });

  it('saves the whole text where the save dialog says inside the desktop shell', async () => {
    const shell = new FakeShell({ answers: { 'plugin:dialog|save': () => '/home/ada/Documents/close-notes.md' } }).install();
    renderReply(LONG_REPLY);
    fireEvent.click(await screen.findByRole('button', { name: 'Download the full reply' }));
    await waitFor(() => expect(shell.callsOf('plugin:fs|write_text_file')).toHaveLength(1));
    expect(shell.callsOf('plugin:dialog|save')[0]?.args).toEqual({ options: { defaultPath: 'reply.md', filters: [{ name: 'MD', extensions: ['md'] }] } });
    const [write] = shell.callsOf('plugin:fs|write_text_file');
    expect(write?.headers.path).toBe(encodeURIComponent('/home/ada/Documents/close-notes.md'));
    expect(new TextDecoder().decode(write?.args as Uint8Array)).toBe(LONG_REPLY);
  });

  it('says so when the reply cannot be saved, and can be tried again', async () => {
    const shell = new FakeShell({ answers: { 'plugin:dialog|save': () => '/home/ada/reply.md' } }).install();
    shell.setFailure('plugin:fs|write_text_file', 'No space left on device');
    renderReply(LONG_REPLY);
    const download = await screen.findByRole('button', { name: 'Download the full reply' });
    fireEvent.click(download);
    expect(await screen.findByText('The reply could not be saved.')).toBeInTheDocument();
    await waitFor(() => expect(download).toBeEnabled());
    fireEvent.click(download);
    await waitFor(() => expect(shell.callsOf('plugin:fs|write_text_file')).toHaveLength(2));
  });
});
