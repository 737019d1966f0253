// An HTML file of the chat made safe to show in a frame: its inline scripts stay in the document
// (the preview's frame runs none), but nothing reaches out: no external script, style sheet, frame,
// form target or link, and a content policy that refuses every connection.
import { bodyMarkupInSteps, parseHtmlInSteps, stepClock, visitInSteps } from '../../platform/html';

const REMOVED_ELEMENTS = 'noscript, meta, base, link, iframe, frame, frameset, object, embed, template, script[src]';
const REMOVED_ATTRIBUTES = new Set(['src', 'srcset', 'href', 'xlink:href', 'action', 'formaction', 'target', 'ping']);
const INLINE_IMAGE = /^data:image\/(avif|gif|jpeg|png|webp);base64,/i;

export const SOURCE_HTML_POLICY =
  "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data:; font-src data:; connect-src 'none'; frame-src 'none'; object-src 'none'; media-src data:; base-uri 'none'; form-action 'none'";

const FIXED_HEAD = [
  '<meta charset="utf-8">',
  `<meta http-equiv="Content-Security-Policy" content="${SOURCE_HTML_POLICY}">`,
  '<meta name="viewport" content="width=device-width, initial-scale=1">',
]
  .map((line) => `${line}\n`)
  .join('');

function keptAttribute(element: Element, name: string, value: string): boolean {
  if (name.startsWith('on')) return false;
  if (!REMOVED_ATTRIBUTES.has(name)) return true;
  const trimmed = value.trim();
  if (name === 'src') return element.localName === 'img' && INLINE_IMAGE.test(trimmed);
  if (name === 'href' || name === 'xlink:href') return trimmed.startsWith('#');
  return false;
}

function removeUnsafeAttributes(element: Element): void {
  // Most elements of a long page carry no attributes; backwards, so a removal skips none.
  const { attributes } = element;
  for (let index = attributes.length - 1; index >= 0; index -= 1) {
    const attribute = attributes[index];
    if (attribute !== undefined && !keptAttribute(element, attribute.name.toLowerCase(), attribute.value)) element.removeAttribute(attribute.name);
  }
}

function serialised(parsed: Document, body = parsed.body.outerHTML): string {
  const lang = (parsed.documentElement.getAttribute('lang') ?? '').replace(/[^A-Za-z0-9-]/g, '') || 'en';
  return `<!doctype html><html lang="${lang}"><head>\n${FIXED_HEAD}${parsed.head.innerHTML}</head>${body}</html>`;
}

/** Removes the elements that load or frame; a page made of frames is left with an empty body. */
function removeUnsafeElements(parsed: Document): void {
  for (const element of parsed.querySelectorAll(REMOVED_ELEMENTS)) element.remove();
  if (parsed.querySelector('body') === null) parsed.documentElement.append(parsed.createElement('body'));
}

export function sanitizeSourceHtml(html: string): string {
  const parsed = new DOMParser().parseFromString(html, 'text/html');
  removeUnsafeElements(parsed);
  for (const element of parsed.querySelectorAll('*')) removeUnsafeAttributes(element);
  return serialised(parsed);
}

/**
 * `sanitizeSourceHtml` cut into tasks, so a page of megabytes never holds up input for long: parsed
 * a part per task, then cleaned and written out some elements per task. Rejects with the signal's
 * reason once it aborts.
 */
export async function sanitizeSourceHtmlInSteps(html: string, signal: AbortSignal): Promise<string> {
  const clock = stepClock(signal);
  const parsed = await parseHtmlInSteps(html, clock);
  removeUnsafeElements(parsed);
  await visitInSteps(parsed.querySelectorAll('*'), clock, removeUnsafeAttributes);
  return serialised(parsed, await bodyMarkupInSteps(parsed, clock));
}
