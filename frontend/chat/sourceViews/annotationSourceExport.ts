// A comment group of the chat saved as one HTML file: each comment with its surface, target and
// screenshot (embedded as a data: image, so the file stands alone), then the whole group as JSON.
// The file runs nothing and loads nothing: its policy admits only inline images and styles.
import { requestApiAnswer } from '../../platform/api';
import type { Annotation } from '../annotations/annotationRecords';
import { ANNOTATION_SOURCE_PREFIX, sessionSourceContentUrl, type SourceEntry } from '../sources/sessionSourceRecords';

export const NOT_ANNOTATION_SOURCE_TEXT = 'Expected an annotation Source';
export const MISSING_CAPTURE_TEXT = 'Missing capture';
export const CAPTURE_DOWNLOAD_FAILED_TEXT = 'Could not download the complete Source';
export const INVALID_PNG_TEXT = 'Invalid PNG capture';

const PNG_SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];
const EXPORT_POLICY = "default-src 'none'; img-src data:; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";
const EXPORT_STYLE = 'body { font-family: system-ui, sans-serif; } p, pre { white-space: pre-wrap; overflow-wrap: anywhere; } img { max-width: 100%; height: auto; }';

const ESCAPES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

export function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (character) => ESCAPES[character] ?? character);
}

function isPng(bytes: Uint8Array): boolean {
  return PNG_SIGNATURE.every((value, index) => bytes[index] === value);
}

function base64Of(bytes: Uint8Array): string {
  let binary = '';
  // Chunks keep the argument list of fromCharCode short for large screenshots.
  for (let start = 0; start < bytes.length; start += 0x8000) binary += String.fromCharCode(...bytes.subarray(start, start + 0x8000));
  return btoa(binary);
}

async function imagePart(chatId: string, item: Annotation, signal: AbortSignal): Promise<string> {
  if (item.capture.status !== 'captured') return '<p>Enviado sin imagen.</p>';
  const uploadId = item.capture.uploadId;
  if (uploadId === undefined || uploadId === '') throw new Error(MISSING_CAPTURE_TEXT);
  let bytes: Uint8Array;
  try {
    const answer = await requestApiAnswer(sessionSourceContentUrl(chatId, uploadId), { signal, uncorrelated: true, cache: 'no-store' });
    bytes = new Uint8Array(await answer.arrayBuffer());
  } catch (error) {
    if (signal.aborted) throw error;
    throw new Error(CAPTURE_DOWNLOAD_FAILED_TEXT);
  }
  if (!isPng(bytes)) throw new Error(INVALID_PNG_TEXT);
  return `<img alt="${escapeHtml(item.target.label)}" src="data:image/png;base64,${base64Of(bytes)}">`;
}

async function article(chatId: string, item: Annotation, signal: AbortSignal): Promise<string> {
  const image = await imagePart(chatId, item, signal);
  return [
    '<article>',
    `<h2>Comentario en ${escapeHtml(item.surface.title)}</h2>`,
    `<p>${escapeHtml(item.capturedAt)}</p>`,
    `<p data-testid="export-comment">${escapeHtml(item.comment)}</p>`,
    `<h3>Elemento seleccionado</h3><p>${escapeHtml(item.target.label)}</p>`,
    `<h3>Valor visible</h3><p>${escapeHtml(item.target.value)}</p>`,
    image,
    '</article>',
  ].join('\n');
}

/** The group's HTML file; rejects when a captured screenshot cannot be fetched or is not a PNG. */
export async function exportAnnotationSource(chatId: string, source: SourceEntry, signal: AbortSignal): Promise<string> {
  const group = source.annotations;
  if (group === undefined) throw new Error(NOT_ANNOTATION_SOURCE_TEXT);
  const articles: string[] = [];
  // One screenshot at a time, in order: a failure stops the export before the next request.
  for (const item of group.items) articles.push(await article(chatId, item, signal));
  const name = escapeHtml(source.name);
  return [
    '<!doctype html>',
    '<html lang="es"><head><meta charset="utf-8">',
    `<meta http-equiv="Content-Security-Policy" content="${EXPORT_POLICY}">`,
    '<meta name="viewport" content="width=device-width, initial-scale=1">',
    `<title>${name}</title>`,
    `<style>${EXPORT_STYLE}</style>`,
    `</head><body><h1>${name}</h1>`,
    ...articles,
    '<h2>Contexto guardado completo</h2>',
    `<pre data-testid="export-context">${escapeHtml(JSON.stringify(group, null, 2))}</pre>`,
    '</body></html>',
  ].join('\n');
}

/** The file name of a group's export: "comentario-" and the message id. */
export function annotationExportFileName(source: SourceEntry): string {
  const id = source.id.startsWith(ANNOTATION_SOURCE_PREFIX) ? source.id.slice(ANNOTATION_SOURCE_PREFIX.length) : source.id;
  return `comentario-${id}.html`;
}
