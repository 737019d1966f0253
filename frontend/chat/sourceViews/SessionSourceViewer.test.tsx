import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { useEffect, useState } from 'react';
import { Route, Routes } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getToasts, releaseLateAnswer, renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { DOCUMENT_VIEWER_HOSTS } from '../../testing/documentViewerHosts';
import { pdfStandIn, recordObjectUrls } from '../../testing/viewerStandIns';
import type { Annotation } from '../annotations/annotationRecords';
import { ChatWorkspaceHostsContext } from '../sessions/chatWorkspaceHosts';
import type { SourceEntry } from '../sources/sessionSourceRecords';
import { recordOpenedCitation } from '../thread/documentEvidence';
import { SessionSourceViewer } from './SessionSourceViewer';

vi.mock('../../platform/viewers/pdfDocument', async () => (await import('../../testing/viewerStandIns')).pdfDocumentStandIn);

const world = setUpPageWorld();
const CHAT = 'chat-1';
const MIB = 1024 * 1024;
const PNG = new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10, 0, 0]);

/** What the content route answers per source id: a status and a body. */
let answers = new Map<string, { status: number; body: BodyInit; type: string }>();
const objectUrls = recordObjectUrls();

beforeEach(() => {
  answers = new Map();
  world.server.route('GET', '/chats/:chatId/sources/:sourceId/content', ({ params }) => {
    const answer = answers.get(params.sourceId ?? '');
    if (!answer) return new Response('gone', { status: 404 });
    return new Response(answer.body, { status: answer.status, headers: { 'content-type': answer.type } });
  });
});
afterEach(() => vi.restoreAllMocks());

function source(id: string, fields: Partial<SourceEntry> = {}): SourceEntry {
  return { id, name: `${id}.txt`, bytes: 12, contentType: 'text/plain', viewerKind: 'text', createdAt: '', ...fields };
}

const contentPath = (id: string) => `/chats/${CHAT}/sources/${id}/content`;

/** Shows another source in the mounted viewer. */
let showSource: (next: SourceEntry | null) => void = () => undefined;

function Viewer({ shown: initial }: { shown: SourceEntry | null }) {
  const [shown, setShown] = useState(initial);
  useEffect(() => {
    showSource = setShown;
  }, []);
  return (
    <ChatWorkspaceHostsContext.Provider value={DOCUMENT_VIEWER_HOSTS}>
      <SessionSourceViewer chatId={CHAT} source={shown} />
    </ChatWorkspaceHostsContext.Provider>
  );
}

function openViewer(shown: SourceEntry | null) {
  signIn(world);
  const view = renderRoutesAt('/', <Routes><Route path="*" element={<Viewer shown={shown} />} /></Routes>);
  return { ...view, show: (next: SourceEntry | null) => act(() => showSource(next)) };
}

describe('the source viewer by kind, size and answer', () => {
  it.each([
    { name: 'a text of exactly 2 MiB is previewed', entry: source('s1', { bytes: 2 * MIB }), answer: { status: 200, body: 'Closing balance' }, shown: 'Closing balance', requests: 1 },
    { name: 'a text one byte over 2 MiB is too large', entry: source('s2', { bytes: 2 * MIB + 1 }), answer: null, shown: 'Preview is too large', requests: 0 },
    { name: 'a 404 says the source is gone', entry: source('s3', { viewerKind: 'markdown' }), answer: null, shown: 'Source unavailable', requests: 1 },
    { name: 'a "download" source shows the fallback', entry: source('s4', { viewerKind: 'download', name: 'deck.pptx' }), answer: null, shown: 'No inline preview is available', requests: 0 },
    { name: 'a 404 on an image says the source is gone', entry: source('s5', { viewerKind: 'image', name: 'chart.png' }), answer: null, shown: 'Source unavailable', requests: 1 },
  ])('$name', async ({ entry, answer, shown, requests }) => {
    if (answer) answers.set(entry.id, { ...answer, type: 'text/plain' });
    openViewer(entry);
    expect(await screen.findByText(shown)).toBeInTheDocument();
    expect(world.server.requestsTo(contentPath(entry.id))).toHaveLength(requests);
    // A preview problem never takes the download away.
    expect(screen.getByTestId('session-source-download')).toHaveTextContent('Download');
  });

  it('offers Retry after a 500, and shows the text once the retry succeeds', async () => {
    answers.set('s1', { status: 500, body: 'down', type: 'text/plain' });
    openViewer(source('s1'));
    expect(await screen.findByText('Preview unavailable')).toBeInTheDocument();
    answers.set('s1', { status: 200, body: 'Second try', type: 'text/plain' });
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('Second try')).toBeInTheDocument();
    expect(world.server.requestsTo(contentPath('s1'))).toHaveLength(2);
  });

  it.each([
    { late: 'its text', answer: () => new Response('First text', { status: 200 }) },
    { late: 'a 404', answer: () => new Response('gone', { status: 404 }) },
  ])('keeps the source shown when the one left answers late with $late', async ({ answer }) => {
    answers.set('s2', { status: 200, body: 'Second text', type: 'text/plain' });
    const hold = world.server.holdNext('GET', contentPath('s1'), answer);
    const view = openViewer(source('s1'));
    await hold.arrived;
    view.show(source('s2'));
    expect(await screen.findByText('Second text')).toBeInTheDocument();
    await releaseLateAnswer(hold);
    expect(screen.getByText('Second text')).toBeInTheDocument();
    expect(screen.queryByText('First text')).toBeNull();
    expect(screen.queryByText('Source unavailable')).toBeNull();
  });

  it('says a source is unavailable when there is none', async () => {
    openViewer(null);
    expect(await screen.findByTestId('session-source-unavailable')).toHaveTextContent('This file is no longer available in the conversation.');
  });

  it('shows an image from the fetched bytes, never from the API address, and releases them on leaving', async () => {
    answers.set('img', { status: 200, body: PNG, type: 'image/png' });
    const view = openViewer(source('img', { viewerKind: 'image', name: 'chart.png' }));
    const image = await screen.findByRole('img', { name: 'chart.png' });
    expect(image.getAttribute('src')).toMatch(/^blob:/);
    const request = world.server.requestsTo(contentPath('img'))[0];
    expect(request?.url).not.toContain('download=1');
    view.unmount();
    expect(objectUrls.revoked).toEqual(objectUrls.created);
  });

  it('draws a PDF again for each citation that opens it, the same page twice too', async () => {
    answers.set('pdf-1', { status: 200, body: new Uint8Array([37, 80, 68, 70]), type: 'application/pdf' });
    openViewer(source('pdf-1', { viewerKind: 'pdf', name: 'ledger.pdf' }));
    const first = await screen.findByRole('region', { name: 'ledger.pdf' });
    await waitFor(() => expect(pdfStandIn.opened).toBe(1));
    act(() => void recordOpenedCitation('pdf-1', 3));
    await waitFor(() => expect(pdfStandIn.opened).toBe(2));
    const second = screen.getByRole('region', { name: 'ledger.pdf' });
    expect(second).not.toBe(first);
    act(() => void recordOpenedCitation('pdf-1', 3));
    await waitFor(() => expect(pdfStandIn.opened).toBe(3));
    expect(screen.getByRole('region', { name: 'ledger.pdf' })).not.toBe(second);
    expect(world.server.requestsTo(contentPath('pdf-1'))).toHaveLength(1);
  });
});

describe('an HTML source', () => {
  const page = '<html lang="fr"><body><h1>Budget</h1><script src="https://cdn.example/x.js"></script><a href="https://elsewhere.example">More</a></body></html>';

  it('shows the page in a frame of its own origin that runs no script, and its code on "Code"', async () => {
    answers.set('h1', { status: 200, body: page, type: 'text/html' });
    const view = openViewer(source('h1', { viewerKind: 'html', name: 'budget', contentType: 'text/html' }));
    const frame = await screen.findByTitle('Preview of budget');
    // An empty sandbox: an opaque origin, and no script that could navigate the frame.
    expect(frame).toHaveAttribute('sandbox', '');
    expect(frame).toHaveAttribute('referrerpolicy', 'no-referrer');
    const document = frame.getAttribute('srcdoc') ?? '';
    expect(document).toContain('<html lang="fr">');
    expect(document).not.toContain('cdn.example');
    expect(document).not.toContain('elsewhere.example');

    const code = screen.getByRole('button', { name: 'Code' });
    fireEvent.click(code);
    expect(code).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByTestId('session-source-html-code')).toHaveTextContent('<h1>Budget</h1>');
    expect(frame).not.toBeVisible();

    // Another source starts in the preview again.
    answers.set('h2', { status: 200, body: '<p>Other</p>', type: 'text/html' });
    view.show(source('h2', { viewerKind: 'html', name: 'other.html', contentType: 'text/html' }));
    expect(await screen.findByTitle('Preview of other.html')).toBeVisible();
    expect(screen.getByRole('button', { name: 'Preview' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.queryByTestId('session-source-html-code')).toBeNull();
  });

  it('downloads through the request function, adding ".html" to a name without it', async () => {
    answers.set('h1', { status: 200, body: page, type: 'text/html' });
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      saved.push(this.download);
    });
    const saved: string[] = [];
    openViewer(source('h1', { viewerKind: 'html', name: 'budget', contentType: 'text/html' }));
    fireEvent.click(await screen.findByTestId('session-source-download'));
    await waitFor(() => expect(saved).toEqual(['budget.html']));
    expect(world.server.requestsTo(contentPath('h1')).map((request) => new URL(request.url).search)).toContain('?download=1');
    click.mockRestore();
  });
});

describe('a failed download', () => {
  it('says so, saves nothing, and may be tried again', async () => {
    answers.set('s1', { status: 200, body: 'Closing balance', type: 'text/plain' });
    const saved: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      saved.push(this.download);
    });
    openViewer(source('s1'));
    await screen.findByText('Closing balance');
    world.server.refuseNext('GET', contentPath('s1'), () => new Response('down', { status: 500 }));
    const button = screen.getByTestId('session-source-download');
    fireEvent.click(button);
    await waitFor(() => expect(getToasts().map((toast) => toast.title)).toEqual(['The file could not be downloaded.']));
    expect(saved).toEqual([]);
    await waitFor(() => expect(button).toBeEnabled());
    fireEvent.click(button);
    await waitFor(() => expect(saved).toEqual(['s1.txt']));
  });
});

describe('an artifact source', () => {
  it('carries the share button, whose export gets the loaded HTML, and no download', async () => {
    const { user, organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
    world.server.artifacts.add({ id: 'art-1', chatId: CHAT, organizationId: organizations[0]?.id ?? '', authorId: user.id, title: 'Close summary', html: '<h1>Close</h1>', version: 3 });
    renderRoutesAt('/', <Routes><Route path="*" element={<Viewer shown={source('artifact:art-1', { name: 'Close summary', viewerKind: 'html', contentType: 'text/html', bytes: 0, artifactVersion: 3 })} />} /></Routes>);
    expect(await screen.findByTestId('plan-html-preview')).toBeInTheDocument();
    expect(screen.getByText('Artifact · v3')).toBeInTheDocument();
    expect(screen.queryByTestId('session-source-download')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Code' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Share' }));
    fireEvent.click(screen.getByRole('tab', { name: 'Export' }));
    await waitFor(() => expect(screen.getByRole('button', { name: /Markdown/ })).toBeEnabled());
  });
});

describe('a comment group source', () => {
  const comment = (id: string, fields: Partial<Annotation> = {}): Annotation => ({
    id,
    comment: `Comment ${id}`,
    capturedAt: '2026-03-05T10:00:00.000Z',
    surface: { kind: 'resource', chatId: CHAT, resourceKey: 'r', title: 'Ledger', version: '1' },
    target: { kind: 'cell', componentPath: 'a/b', label: `Cell ${id}`, role: 'cell', value: '12', metadata: {} },
    capture: { status: 'omitted', width: 10, height: 10, bounds: { x: 0, y: 0, width: 1, height: 1 } },
    ...fields,
  });

  it('shows its comments with their targets, without any content request', async () => {
    const group = source('annotation:m1', { name: 'Comentarios', viewerKind: 'annotation', contentType: 'application/json', bytes: 0, annotations: { version: 1, items: [comment('a'), comment('b')] } });
    openViewer(group);
    const snapshot = await screen.findByTestId('annotation-snapshot');
    expect(within(snapshot).getByText('Comment a')).toBeInTheDocument();
    expect(within(snapshot).getAllByText('Comentario en Ledger')).toHaveLength(2);
    expect(within(snapshot).getByText('Cell b')).toBeInTheDocument();
    expect(within(snapshot).getAllByText('Enviado sin imagen.')).toHaveLength(2);
    expect(screen.getByText('Comentario guardado')).toBeInTheDocument();
    expect(world.server.requests.filter((request) => request.path.includes('/sources/'))).toEqual([]);
  });

  it('saves the group as one HTML file, one export at a time', async () => {
    answers.set('shot-1', { status: 200, body: PNG, type: 'image/png' });
    const saved: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      saved.push(this.download);
    });
    const captured = comment('a', { capture: { status: 'captured', width: 10, height: 10, bounds: { x: 0, y: 0, width: 1, height: 1 }, uploadId: 'shot-1' } });
    openViewer(source('annotation:m1', { name: 'Comentarios', viewerKind: 'annotation', bytes: 0, annotations: { version: 1, items: [captured] } }));
    // The view reads the screenshot once to show it; the export reads it once more.
    await screen.findByRole('img', { name: 'Surface when commenting: Cell a' });
    expect(world.server.requestsTo(contentPath('shot-1'))).toHaveLength(1);
    const button = await screen.findByTestId('session-source-download');
    fireEvent.click(button);
    fireEvent.click(button);
    await waitFor(() => expect(saved).toEqual(['comentario-m1.html']));
    expect(world.server.requestsTo(contentPath('shot-1'))).toHaveLength(2);
  });
});
