import { fireEvent, screen, within } from '@testing-library/react';
import { Route, Routes } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiRoute } from '../../platform/api';
import { renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import type { Annotation, AnnotationCaptureRecord } from './annotationRecords';
import { AnnotationMessageAttachment } from './AnnotationMessageAttachment';
import { AnnotationSnapshot, type AnnotationSnapshotProps } from './AnnotationSnapshot';

const world = setUpPageWorld();
const PNG = new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10, 0, 0]);
const contentUrl = (chatId: string, uploadId: string) => apiRoute('chats', chatId, 'sources', uploadId, 'content');

let objectUrls: { created: Blob[]; revoked: string[] };
let shots: Map<string, number>;

beforeEach(() => {
  objectUrls = { created: [], revoked: [] };
  shots = new Map([['shot-1', 200]]);
  vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
    objectUrls.created.push(blob as Blob);
    return `blob:http://localhost/${String(objectUrls.created.length)}`;
  });
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation((url) => void objectUrls.revoked.push(url));
  world.server.route('GET', '/chats/:chatId/sources/:sourceId/content', ({ params }) => {
    const status = shots.get(params.sourceId ?? '') ?? 404;
    return status === 200 ? new Response(PNG, { headers: { 'content-type': 'image/png' } }) : new Response('down', { status });
  });
});
afterEach(() => vi.restoreAllMocks());

const CAPTURED: AnnotationCaptureRecord = { status: 'captured', width: 400, height: 200, bounds: { x: 100, y: 50, width: 200, height: 20 } };

function comment(capture: Partial<AnnotationCaptureRecord> = {}, fields: Partial<Annotation> = {}): Annotation {
  return {
    id: 'note-1',
    comment: 'Why is this\nnegative?',
    capturedAt: '2026-03-05T10:00:00.000Z',
    surface: { kind: 'resource', chatId: 'chat-1', resourceKey: 'app:aa:1', title: 'Balance', version: 'visible:1' },
    target: { kind: 'cell', componentPath: 'table:nth-child(1) > tr:nth-child(3)', label: 'Cash', role: 'cell', value: '-12', columnKey: 'amount', metadata: { displayedRowIndex: 2 } },
    capture: { ...CAPTURED, ...capture },
    ...fields,
  };
}

function showSnapshot(address: string, props: Partial<AnnotationSnapshotProps> & { annotation?: Annotation }) {
  signIn(world);
  const { annotation = comment(), ...rest } = props;
  return renderRoutesAt(address, (
    <Routes>
      <Route path="/chats/:chatId" element={<AnnotationSnapshot group={{ version: 1, items: [annotation] }} contentUrl={contentUrl} {...rest} />} />
      <Route path="*" element={<AnnotationSnapshot group={{ version: 1, items: [annotation] }} contentUrl={contentUrl} {...rest} />} />
    </Routes>
  ));
}

const preview = new File([PNG], 'anotacion-note-1.png', { type: 'image/png' });

describe('the picture a sent comment shows', () => {
  it.each([
    { name: 'an upload of the given chat is fetched', address: '/', props: { chatId: 'chat-1' }, requests: 1 },
    { name: 'an upload of the route chat is fetched', address: '/chats/chat-7', props: {}, requests: 1 },
    { name: 'an upload of the "thread" parameter is fetched', address: '/projects/p?thread=chat-9', props: {}, requests: 1 },
    { name: 'the held picture shows before the upload is known', address: '/', props: { annotation: comment({}), preview: [{ id: 'note-1', image: preview }] }, requests: 0 },
    { name: 'a single held picture shows too', address: '/', props: { annotation: comment({}), preview: { id: 'note-1', image: preview } }, requests: 0 },
  ])('$name, with the element box at its bounds', async ({ address, props, requests }) => {
    const annotation = props.annotation ?? comment({ uploadId: 'shot-1' });
    const view = showSnapshot(address, { ...props, annotation });
    const image = await screen.findByRole('img', { name: 'Surface when commenting: Cash' });
    expect(image.getAttribute('src')).toMatch(/^blob:/);
    expect(objectUrls.created.at(-1)?.type).toBe('image/png');
    const box = view.container.querySelector<HTMLElement>('[data-slot="annotation-screenshot-box"]');
    expect(box?.style).toMatchObject({ left: '25%', top: '25%', width: '50%', height: '10%' });
    expect(world.server.requests.filter((request) => request.path.includes('/content'))).toHaveLength(requests);
    // The blob: address goes with the view.
    view.unmount();
    expect(objectUrls.revoked).toContain(image.getAttribute('src'));
  });

  it.each([
    { name: 'an upload without a known chat waits', annotation: comment({ uploadId: 'shot-1' }), preview: [], shown: 'Preparando captura…' },
    { name: 'a capture with neither upload nor held picture waits', annotation: comment(), preview: [{ id: 'other', image: preview }], shown: 'Preparando captura…' },
    { name: 'a comment sent without a capture says so', annotation: comment({ status: 'omitted', uploadId: 'shot-1' }), preview: [{ id: 'note-1', image: preview }], shown: 'Enviado sin imagen.' },
  ])('$name', async ({ annotation, preview: held, shown }) => {
    showSnapshot('/', { annotation, preview: held });
    expect(await screen.findByText(shown)).toBeInTheDocument();
    expect(screen.queryByRole('img')).not.toBeInTheDocument();
    expect(world.server.requests.filter((request) => request.path.includes('/content'))).toEqual([]);
  });

  it('keeps the card when the upload cannot be read', async () => {
    shots.set('shot-1', 500);
    showSnapshot('/', { chatId: 'chat-1', annotation: comment({ uploadId: 'shot-1' }) });
    const missing = await screen.findByRole('img', { name: 'Surface when commenting: Cash' });
    expect(missing).toHaveAttribute('data-slot', 'annotation-screenshot-missing');
    expect(screen.getByText('Comentario en Balance')).toBeInTheDocument();
  });
});

describe('a sent comment card', () => {
  it('shows the comment, the element and its context', async () => {
    showSnapshot('/', {
      annotation: comment({ status: 'omitted' }, { surface: { kind: 'app', appId: 'a1', title: 'Cierre', version: 'draft:3:ab', bundleHash: 'h', renderContext: 'draft' } }),
    });
    const card = await screen.findByRole('article');
    expect(screen.getByText('Context saved when commenting. The current surface may have changed.')).toBeInTheDocument();
    expect(within(card).getByRole('heading')).toHaveTextContent('Comentario en Cierre');
    expect(within(card).getByText(/Why is this/).textContent).toBe('Why is this\nnegative?');
    expect(within(card).getByText('Cash')).toBeInTheDocument();
    expect(within(card).getByText('cell · table:nth-child(1) > tr:nth-child(3) · amount')).toBeInTheDocument();
    expect(within(card).getByText('Borrador al comentar')).toBeInTheDocument();
    expect(within(card).getByText('-12')).toBeInTheDocument();
    expect(JSON.parse(card.querySelector('pre')?.textContent ?? '')).toEqual({ versionReference: 'draft:3:ab', displayedRowIndex: 2 });
  });

  it('says when the element showed no value, and that a resource version was the published one', async () => {
    showSnapshot('/', { annotation: comment({ status: 'omitted' }, { target: { ...comment().target, value: '' } }) });
    expect(await screen.findByText('Sin valor visible')).toBeInTheDocument();
    expect(screen.getByText('Publicada al comentar')).toBeInTheDocument();
  });
});

describe('the comments under a sent message', () => {
  const second = comment({ uploadId: 'shot-1' }, { id: 'note-2', target: { ...comment().target, label: 'Total' } });

  function showAttachment(group: unknown, preview?: unknown) {
    signIn(world);
    return renderRoutesAt('/', <AnnotationMessageAttachment group={group} preview={preview} chatId="chat-1" contentUrl={contentUrl} />);
  }

  it.each([
    { name: 'one comment is named by its element', items: [comment({ uploadId: 'shot-1' })], summary: 'Comentario · Cash', cards: 1 },
    { name: 'several are counted', items: [comment({ uploadId: 'shot-1' }), second], summary: 'Anotaciones · 2 elementos', cards: 2 },
  ])('$name, and opens on their cards and screenshots', async ({ items, summary, cards }) => {
    showAttachment({ version: 1, items });
    const attachment = await screen.findByTestId('annotation-message-attachment');
    const toggle = within(attachment).getByText(summary);
    // Closed, it reads nothing.
    expect(screen.queryByTestId('annotation-snapshot')).not.toBeInTheDocument();
    expect(world.server.requests.filter((request) => request.path.includes('/content'))).toEqual([]);
    fireEvent.click(toggle);
    const snapshot = await screen.findByTestId('annotation-snapshot');
    expect(within(snapshot).getAllByRole('article')).toHaveLength(cards);
    expect(await within(snapshot).findAllByRole('img', { name: /^Surface when commenting:/ })).toHaveLength(cards);
    expect(world.server.requestsTo('/chats/chat-1/sources/shot-1/content').length).toBeGreaterThan(0);
  });

  it('shows the picture the page holds before the upload is known', async () => {
    showAttachment({ version: 1, items: [comment()] }, [{ id: 'note-1', image: preview }]);
    fireEvent.click(await screen.findByText('Comentario · Cash'));
    expect(await screen.findByRole('img', { name: 'Surface when commenting: Cash' })).toHaveAttribute('src', expect.stringMatching(/^blob:/));
    expect(objectUrls.created).toContain(preview);
  });

  it.each([
    { name: 'an empty group', group: { version: 1, items: [] } },
    { name: 'a group whose comments do not read', group: { items: [{ comment: 'no id' }] } },
  ])('shows nothing for $name', async ({ group }) => {
    signIn(world);
    renderRoutesAt('/', (
      <>
        <AnnotationMessageAttachment group={group} chatId="chat-1" contentUrl={contentUrl} />
        <AnnotationMessageAttachment group={{ version: 1, items: [comment()] }} chatId="chat-1" contentUrl={contentUrl} />
      </>
    ));
    // Once the view has loaded for the readable group, the other one still shows nothing.
    expect(await screen.findByText('Comentario · Cash')).toBeInTheDocument();
    expect(screen.getAllByTestId('annotation-message-attachment')).toHaveLength(1);
  });
});
