import { beforeEach, describe, expect, it } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import type { Annotation } from '../annotations/annotationRecords';
import type { SourceEntry } from '../sources/sessionSourceRecords';
import { CAPTURE_DOWNLOAD_FAILED_TEXT, INVALID_PNG_TEXT, MISSING_CAPTURE_TEXT, NOT_ANNOTATION_SOURCE_TEXT, annotationExportFileName, exportAnnotationSource } from './annotationSourceExport';

const world = setUpPageWorld();
const CHAT = 'chat-1';
const PNG = new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10, 1, 2, 3]);

let screenshots = new Map<string, Uint8Array<ArrayBuffer>>();
beforeEach(() => {
  screenshots = new Map();
  signIn(world);
  world.server.route('GET', '/chats/:chatId/sources/:sourceId/content', ({ params }) => {
    const bytes = screenshots.get(params.sourceId ?? '');
    return bytes ? new Response(bytes, { headers: { 'content-type': 'image/png' } }) : new Response('gone', { status: 404 });
  });
});

const OMITTED = { status: 'omitted', width: 10, height: 10, bounds: { x: 0, y: 0, width: 1, height: 1 } } as const;

function comment(id: string, fields: Partial<Annotation> = {}): Annotation {
  return {
    id,
    comment: `Comment ${id}`,
    capturedAt: '2026-03-05T10:00:00.000Z',
    surface: { kind: 'resource', chatId: CHAT, resourceKey: 'r', title: 'Ledger', version: '1' },
    target: { kind: 'cell', componentPath: 'a/b', label: 'Total', role: 'cell', value: '12', metadata: {} },
    capture: OMITTED,
    ...fields,
  };
}

function captured(uploadId?: string): Annotation['capture'] {
  return { ...OMITTED, status: 'captured', ...(uploadId === undefined ? {} : { uploadId }) };
}

function group(items: Annotation[], name = 'Comentarios'): SourceEntry {
  return { id: 'annotation:msg-7', name, bytes: 0, contentType: 'application/json', viewerKind: 'annotation', createdAt: '', annotations: { version: 1, items } };
}

const exported = (source: SourceEntry) => exportAnnotationSource(CHAT, source, new AbortController().signal);

describe('exportAnnotationSource', () => {
  it('writes one article per comment: an embedded PNG for a captured screenshot, a line for an omitted one', async () => {
    screenshots.set('shot-1', PNG);
    const html = await exported(group([comment('a', { capture: captured('shot-1') }), comment('b')]));
    const page = new DOMParser().parseFromString(html, 'text/html');
    const images = [...page.querySelectorAll('img')];
    expect(images.map((image) => [image.alt, image.getAttribute('src')])).toEqual([['Total', `data:image/png;base64,${btoa(String.fromCharCode(...PNG))}`]]);
    expect(html.match(/<p>Enviado sin imagen\.<\/p>/g)).toHaveLength(1);
    expect([...page.querySelectorAll('[data-testid="export-comment"]')].map((element) => element.textContent)).toEqual(['Comment a', 'Comment b']);
    expect(html.split('\n').slice(0, 7)).toEqual([
      '<!doctype html>',
      '<html lang="es"><head><meta charset="utf-8">',
      `<meta http-equiv="Content-Security-Policy" content="default-src 'none'; img-src data:; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'">`,
      '<meta name="viewport" content="width=device-width, initial-scale=1">',
      '<title>Comentarios</title>',
      '<style>body { font-family: system-ui, sans-serif; } p, pre { white-space: pre-wrap; overflow-wrap: anywhere; } img { max-width: 100%; height: auto; }</style>',
      '</head><body><h1>Comentarios</h1>',
    ]);
    const context = JSON.parse(page.querySelector('[data-testid="export-context"]')?.textContent ?? '') as { version: number; items: Annotation[] };
    expect([context.version, context.items.map((item) => item.id)]).toEqual([1, ['a', 'b']]);
  });

  it('escapes markup and quotes in every inserted value', async () => {
    const hostile = '<img src=x onerror="alert(1)"> & \'quoted\'';
    const html = await exported(
      group([comment('a', { comment: hostile, target: { kind: 'cell', componentPath: 'p', label: hostile, role: 'cell', value: hostile, metadata: {} } })], `<b>"Name"</b>`),
    );
    const page = new DOMParser().parseFromString(html, 'text/html');
    expect(page.querySelectorAll('img, b')).toHaveLength(0);
    expect(page.title).toBe('<b>"Name"</b>');
    expect(page.querySelector('[data-testid="export-comment"]')?.textContent).toBe(hostile);
    expect(html).toContain('&lt;img src=x onerror=&quot;alert(1)&quot;&gt; &amp; &#39;quoted&#39;');
    const context = JSON.parse(page.querySelector('[data-testid="export-context"]')?.textContent ?? '') as { items: Annotation[] };
    expect(context.items[0]?.comment).toBe(hostile);
  });

  it.each([
    { name: 'a source without a comment group', source: { ...group([]), annotations: undefined }, error: NOT_ANNOTATION_SOURCE_TEXT },
    { name: 'a captured screenshot without its upload', source: group([comment('a', { capture: captured() })]), error: MISSING_CAPTURE_TEXT },
    { name: 'a screenshot the server no longer has', source: group([comment('a', { capture: captured('gone') })]), error: CAPTURE_DOWNLOAD_FAILED_TEXT },
    { name: 'a screenshot that is not a PNG', source: group([comment('a', { capture: captured('jpeg') })]), error: INVALID_PNG_TEXT },
  ])('refuses $name', async ({ source, error }) => {
    screenshots.set('jpeg', new Uint8Array([0xff, 0xd8, 0xff, 0xe0, 0, 0, 0, 0, 0]));
    await expect(exported(source)).rejects.toThrow(error);
  });

  it('names the file after the message', () => {
    expect(annotationExportFileName(group([]))).toBe('comentario-msg-7.html');
  });
});
