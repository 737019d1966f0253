// An HTML file of the chat made safe to show in a frame: its own inline scripts may run (the frame
// is sandboxed into an opaque origin), but nothing reaches out: no external script, style sheet,
// frame, form target or link, and a content policy that refuses every connection.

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

/** Characters written to the parser at a time, and elements cleaned between looks at the clock. */
const PARSE_PART_CHARS = 16_384;
const CLEAN_PART_ELEMENTS = 256;
/** How long one task works before it lets the page go on: well under a frame's worth of input delay. */
const STEP_MS = 24;

/** The next task, without the delay a nested timer gets. */
const nextTask = () =>
  new Promise<void>((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });

/** Work cut into tasks by time: `due()` once the task has worked long enough, `next()` waits for the next one. */
function stepClock(signal: AbortSignal) {
  let started = performance.now();
  return {
    due: () => performance.now() - started >= STEP_MS,
    next: async () => {
      await nextTask();
      signal.throwIfAborted();
      started = performance.now();
    },
  };
}

/** A document without a window, open for writing. */
function openedDocument(): Document {
  const parsed = document.implementation.createHTMLDocument('');
  parsed.open();
  return parsed;
}

/** Whether written parts reach the parser as one stream (a tag cut in two parts is still one tag); where not, the page is parsed at once. */
const writesStream = (() => {
  let streams: boolean | undefined;
  return () => {
    if (streams === undefined) {
      try {
        const parsed = openedDocument();
        // eslint-disable-next-line @typescript-eslint/no-deprecated
        parsed.write('<p id="cut');
        // eslint-disable-next-line @typescript-eslint/no-deprecated
        parsed.write('-tag">x</p>');
        parsed.close();
        streams = parsed.getElementById('cut-tag')?.textContent === 'x';
      } catch {
        streams = false;
      }
    }
    return streams;
  };
})();

/**
 * `sanitizeSourceHtml` cut into tasks, so a page of megabytes never holds up input for long: the
 * text is fed to the parser of a document without a window (nothing in it runs or loads) a part
 * per task, as a page arriving over the network is, then cleaned some elements per task. Rejects
 * with the signal's reason once it aborts.
 */
export async function sanitizeSourceHtmlInSteps(html: string, signal: AbortSignal): Promise<string> {
  if (!writesStream()) return sanitizeSourceHtml(html);
  const clock = stepClock(signal);
  const parsed = openedDocument();
  for (let start = 0; start < html.length; start += PARSE_PART_CHARS) {
    // The streaming parser takes the text in parts; a part may end inside a tag or a word.
    // eslint-disable-next-line @typescript-eslint/no-deprecated
    parsed.write(html.slice(start, start + PARSE_PART_CHARS));
    if (clock.due()) await clock.next();
  }
  parsed.close();
  removeUnsafeElements(parsed);
  const elements = parsed.querySelectorAll('*');
  for (let start = 0; start < elements.length; start += CLEAN_PART_ELEMENTS) {
    for (let index = start; index < Math.min(elements.length, start + CLEAN_PART_ELEMENTS); index += 1) {
      const element = elements[index];
      if (element !== undefined) removeUnsafeAttributes(element);
    }
    if (clock.due()) await clock.next();
  }
  return serialisedInSteps(parsed, clock);
}

/**
 * `serialised` cut into tasks: the body's children are moved into a holder some at a time and
 * written out with the holder's markup, which is theirs as the body's (the document is thrown away
 * after). A single child holding the whole page is still written at once.
 */
async function serialisedInSteps(parsed: Document, clock: ReturnType<typeof stepClock>): Promise<string> {
  const { body } = parsed;
  const bodyTags = (body.cloneNode(false) as HTMLElement).outerHTML;
  const closing = '</body>';
  const parts = [bodyTags.slice(0, bodyTags.length - closing.length)];
  const holder = parsed.createElement('div');
  // A call, not a property: each answer is the body's first child at that moment.
  const firstLeft = () => body.firstChild;
  while (firstLeft() !== null) {
    while (firstLeft() !== null && !clock.due()) {
      for (let moved = 0, child = firstLeft(); child !== null && moved < CLEAN_PART_ELEMENTS; moved += 1, child = firstLeft()) holder.append(child);
      parts.push(holder.innerHTML);
      holder.replaceChildren();
    }
    if (firstLeft() !== null) await clock.next();
  }
  parts.push(closing);
  return serialised(parsed, parts.join(''));
}
