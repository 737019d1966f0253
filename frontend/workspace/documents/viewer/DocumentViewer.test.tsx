import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AssistantMarkdown } from '../../../chat';
import { releaseLateAnswer, renderPageAt, setUpPageWorld, signIn } from '../../../testing/pageWorld';
import { recordObjectUrls } from '../../../testing/viewerStandIns';
import type { Document } from '../documentRecords';
import { DocumentViewer } from './DocumentViewer';
import { TEXT_PIECES_PER_STEP, TextDocumentView, textPieces, type CodeViewerPanelProps } from './TextDocumentView';

vi.mock('../../../platform/viewers/pdfDocument', async () => (await import('../../../testing/viewerStandIns')).pdfDocumentStandIn);

const world = setUpPageWorld();
const PROJECT = 'p1';
const MIB = 1024 * 1024;

const objectUrls = recordObjectUrls();
afterEach(() => vi.restoreAllMocks());

const bytesOf = (text: string) => new TextEncoder().encode(text);

function addDocument(path: string, fields: { bytes?: number; text?: string; viewerKind?: string; contentType?: string } = {}) {
  const content = bytesOf(fields.text ?? 'Line one\nLine two');
  return world.server.documents.add({
    projectId: PROJECT,
    path,
    content,
    bytes: fields.bytes ?? content.length,
    contentType: fields.contentType ?? 'text/plain',
    ...(fields.viewerKind ? { viewerKind: fields.viewerKind } : {}),
  });
}

const contentPath = (id: string) => `/projects/${PROJECT}/documents/${id}/content`;

function openViewer(documentId: string, onLoaded?: (document: Document) => void) {
  signIn(world);
  return renderPageAt(<DocumentViewer projectId={PROJECT} documentId={documentId} onLoaded={onLoaded} />, '/');
}

describe('the document viewer by kind', () => {
  it('previews a text document of exactly 2 MiB, with its name and size in the header', async () => {
    const document = addDocument('Reports/notes.txt', { bytes: 2 * MIB, text: 'Closing balance 1,200' });
    openViewer(document.id);
    expect(await screen.findByText('Closing balance 1,200')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'notes.txt' })).toBeInTheDocument();
    expect(screen.getByText('2.0 MB')).toBeInTheDocument();
    expect(screen.getByTestId(`project-document-viewer-${document.id}`)).toHaveAttribute('data-viewer-kind', 'text');
  });

  it.each([
    { name: 'a Markdown document of 3 MiB is too large', path: 'big.md', fields: { bytes: 3 * MIB }, shown: 'Preview is too large' },
    { name: 'a "download" document shows the fallback', path: 'deck.pptx', fields: { viewerKind: 'download' }, shown: 'No inline preview is available' },
  ])('$name, and its content is never requested', async ({ path, fields, shown }) => {
    const document = addDocument(path, fields);
    openViewer(document.id);
    expect(await screen.findByText(shown)).toBeInTheDocument();
    expect(world.server.requestsTo(contentPath(document.id))).toEqual([]);
  });

  it('shows only the preview placeholder for a kind it does not know, without a content request', async () => {
    const document = addDocument('page.html', { viewerKind: 'html' });
    openViewer(document.id);
    expect(await screen.findByTestId('project-document-preview-loading')).toHaveAccessibleName('Loading document');
    expect(screen.getByRole('heading', { name: 'page.html' })).toBeInTheDocument();
    expect(world.server.requestsTo(contentPath(document.id))).toEqual([]);
  });

  it('shows "Preview unavailable" when the content fails, keeps the header, and Retry fetches it again', async () => {
    const document = addDocument('ledger.txt', { text: 'Opening balance' });
    world.server.refuseNext('GET', contentPath(document.id), () => new Response('down', { status: 503 }));
    openViewer(document.id);
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('Preview unavailable');
    expect(alert).toHaveTextContent('The document is still available to download.');
    expect(screen.getByRole('button', { name: 'Download' })).toBeInTheDocument();
    fireEvent.click(within(alert).getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('Opening balance')).toBeInTheDocument();
    expect(world.server.requestsTo(contentPath(document.id))).toHaveLength(2);
  });

  it('shows an image from a blob: address of the fetched bytes, revoked when the viewer goes', async () => {
    const document = addDocument('scan.png', { contentType: 'image/png', text: 'png-bytes' });
    const view = openViewer(document.id);
    const image = await screen.findByRole('img', { name: 'scan.png' });
    expect(image).toHaveAttribute('src', 'blob:http://localhost/1');
    expect(world.server.requestsTo(contentPath(document.id)).map((request) => request.method)).toEqual(['GET']);
    view.unmount();
    expect(objectUrls.revoked).toEqual(['blob:http://localhost/1']);
  });

  it('turns to an image that does not decode as "Preview unavailable"', async () => {
    const document = addDocument('broken.png', { contentType: 'image/png' });
    openViewer(document.id);
    fireEvent.error(await screen.findByRole('img', { name: 'broken.png' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Preview unavailable');
  });

  it('fails the metadata into an alert whose download saves the file as "document"', async () => {
    const saved: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      saved.push(this.download);
    });
    const document = addDocument('gone.txt');
    world.server.refuseNext('GET', `/projects/${PROJECT}/documents/${document.id}`, () => new Response('down', { status: 500 }));
    openViewer(document.id);
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('Could not load this document');
    fireEvent.click(within(alert).getByRole('button', { name: 'Download' }));
    await waitFor(() => expect(saved).toEqual(['document']));
    expect(world.server.requestsTo(contentPath(document.id))[0]?.url).toMatch(/\?download=1$/);
  });

  it('drops the answer for a document no longer asked for: onLoaded fires only for the new one', async () => {
    const first = addDocument('first.txt', { text: 'First text' });
    const second = addDocument('second.txt', { text: 'Second text' });
    const hold = world.server.holdNext('GET', `/projects/${PROJECT}/documents/${first.id}`);
    const onLoaded = vi.fn();
    signIn(world);
    const view = render(<DocumentViewer projectId={PROJECT} documentId={first.id} onLoaded={onLoaded} />);
    await hold.arrived;
    view.rerender(<DocumentViewer projectId={PROJECT} documentId={second.id} onLoaded={onLoaded} />);
    expect(await screen.findByText('Second text')).toBeInTheDocument();
    hold.release();
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(onLoaded.mock.calls.map(([document]) => (document as Document).id)).toEqual([second.id]);
    expect(screen.queryByText('First text')).toBeNull();
  });

  it('keeps the preview of the document shown when the one left answers its content late', async () => {
    const first = addDocument('first.txt', { text: 'First text' });
    const second = addDocument('second.txt', { text: 'Second text' });
    const hold = world.server.holdNext('GET', contentPath(first.id), () => new Response('First text', { status: 200 }));
    signIn(world);
    const view = render(<DocumentViewer projectId={PROJECT} documentId={first.id} />);
    await hold.arrived;
    view.rerender(<DocumentViewer projectId={PROJECT} documentId={second.id} />);
    expect(await screen.findByText('Second text')).toBeInTheDocument();
    await releaseLateAnswer(hold);
    expect(screen.getByText('Second text')).toBeInTheDocument();
    expect(screen.queryByText('First text')).toBeNull();
  });

  it('reads the record again when the document is opened again, and shows a failed read as failed', async () => {
    const document = addDocument('ledger.txt', { text: 'Opening balance' });
    const recordPath = `/projects/${PROJECT}/documents/${document.id}`;
    const first = openViewer(document.id);
    expect(await screen.findByText('Opening balance')).toBeInTheDocument();
    first.unmount();
    world.server.refuseNext('GET', recordPath, () => new Response('down', { status: 500 }));
    renderPageAt(<DocumentViewer projectId={PROJECT} documentId={document.id} />, '/');
    expect(await screen.findByRole('alert')).toHaveTextContent('Could not load this document');
    expect(screen.queryByText('Opening balance')).toBeNull();
    expect(world.server.requestsTo(recordPath)).toHaveLength(2);
  });
});

describe('a PDF document', () => {
  it('is drawn from its bytes in a box titled with its name, and turns to the cited page each time it is opened', async () => {
    const scrolled: string[] = [];
    Element.prototype.scrollIntoView = function (this: Element) {
      scrolled.push(this.getAttribute('data-pdf-page') ?? '');
    };
    const document = addDocument('Statement.pdf', { contentType: 'application/pdf', viewerKind: 'pdf' });
    signIn(world);
    renderPageAt(
      <>
        <AssistantMarkdown text={`See [Statement, p. 2](#source/${document.id}/page/2).`} />
        <DocumentViewer projectId={PROJECT} documentId={document.id} />
      </>,
      '/',
    );
    const box = await screen.findByRole('region', { name: 'Statement.pdf' });
    await waitFor(() => expect(box.querySelectorAll('[data-pdf-page]')).toHaveLength(3));
    const chip = await screen.findByRole('button', { name: 'Open Statement at page 2' });
    fireEvent.click(chip);
    fireEvent.click(chip);
    expect(scrolled).toEqual(['2', '2']);
  });
});

describe('TextDocumentView', () => {
  function renderText(name: string, text: string) {
    const panels: CodeViewerPanelProps[] = [];
    const CodeViewer = (props: CodeViewerPanelProps) => {
      panels.push(props);
      return <div data-testid={`${props.testId}-code`} />;
    };
    render(<TextDocumentView name={name} text={text} id="doc" codeViewer={CodeViewer} />);
    return panels;
  }

  it('highlights a .json of 40,000 characters in the code viewer, named for copying the document', () => {
    const panels = renderText('data.JSON', 'x'.repeat(40_000));
    expect(screen.getByTestId('doc-source-code')).toBeInTheDocument();
    expect(panels.at(-1)).toMatchObject({ language: 'json', testId: 'doc-source', copyLabel: 'Copy document code', copyDescription: 'The document code is ready to paste.' });
  });

  it.each([
    ['a .json of 60,000 characters', 'data.json', 60_000],
    ['a .txt', 'notes.txt', 10],
  ])('shows %s as plain wrapped text', (_name, name, length) => {
    const panels = renderText(name, 'y'.repeat(length));
    expect(panels).toEqual([]);
    expect(screen.getByTestId('doc').tagName).toBe('PRE');
  });

  it.each([
    { name: 'short lines', text: 'ab\ncd\nef\ngh', pieces: ['ab\ncd\n', 'ef\ngh'] },
    { name: 'a line longer than a piece, kept whole', text: 'a\nbcdefgh\nij', pieces: ['a\n', 'bcdefgh\n', 'ij'] },
    { name: 'a last line longer than a piece', text: 'abcdefgh', pieces: ['abcdefgh'] },
    { name: 'line breaks of two characters', text: 'ab\r\ncd\r\n', pieces: ['ab\r\n', 'cd\r\n'] },
    { name: 'an empty text', text: '', pieces: [] },
  ])('cuts plain text of $name after line breaks', ({ text, pieces }) => {
    expect(textPieces(text, 6)).toEqual(pieces);
  });

  it('shows a long plain text whole, in pieces laid out as they come near the view', async () => {
    const text = Array.from({ length: 3000 }, (_, index) => `${String(index)}\tentry\r`).join('\n');
    renderText('export.txt', text);
    const shown = screen.getByTestId('doc');
    await waitFor(() => expect(shown.textContent).toBe(text), { timeout: 30_000 });
    const pieces = [...shown.children] as HTMLElement[];
    expect(pieces.length).toBeGreaterThan(2);
    expect(pieces.every((piece) => piece.style.contentVisibility === 'auto')).toBe(true);
  });

  it('draws a text of many pieces from its start, the rest in later commits under a block of their height, and starts again for a new text', async () => {
    const lines = (count: number, label: string) => Array.from({ length: count }, (_, index) => `${label} ${String(index).padStart(6, '0')}`).join('\n');
    const first = lines(20_000, 'ledger');
    const view = render(<TextDocumentView name="ledger.txt" text={first} id="doc" />);
    const shown = screen.getByTestId('doc');
    const drawnAtOnce = shown.querySelectorAll('span:not([data-text-waiting])');
    expect(drawnAtOnce).toHaveLength(TEXT_PIECES_PER_STEP);
    expect(first.startsWith(shown.textContent)).toBe(true);
    expect(shown).toHaveAttribute('aria-busy', 'true');
    // The block standing in is as high as the lines still to come (20 px each, unwrapped).
    const waiting = shown.querySelector<HTMLElement>('[data-text-waiting]');
    const linesDrawn = (shown.textContent.match(/\n/g) ?? []).length;
    expect(waiting?.style.height).toBe(`${String((20_000 - linesDrawn) * 20)}px`);

    await waitFor(() => expect(shown.textContent).toBe(first), { timeout: 30_000 });
    expect(shown.querySelector('[data-text-waiting]')).toBeNull();
    expect(shown).not.toHaveAttribute('aria-busy');

    const second = lines(20_000, 'export');
    view.rerender(<TextDocumentView name="ledger.txt" text={second} id="doc" />);
    expect(shown.querySelectorAll('span:not([data-text-waiting])')).toHaveLength(TEXT_PIECES_PER_STEP);
    expect(second.startsWith(shown.textContent)).toBe(true);
    await waitFor(() => expect(shown.textContent).toBe(second), { timeout: 30_000 });
  });
});
