// Work on a long HTML text cut into short tasks, so that a page of megabytes never holds up input
// for long: the text is fed to the parser of a document without a window (nothing in it runs or
// loads) a part per task, as a page arriving over the network is; its elements are visited some per
// task; and its body is written out some children per task. Each step rejects with the signal's
// reason once it aborts.

/** Characters written to the parser at a time, and elements visited between looks at the clock. */
const PARSE_PART_CHARS = 16_384;
const ELEMENTS_PER_LOOK = 256;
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
export interface StepClock {
  due(): boolean;
  next(): Promise<void>;
}

export function stepClock(signal: AbortSignal): StepClock {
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

/** Whether written parts reach the parser as one stream (a tag cut in two parts is still one tag); where not, a text is parsed at once. */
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

/** The text parsed as a document without a window, a part per task where the parser takes parts. */
export async function parseHtmlInSteps(html: string, clock: StepClock): Promise<Document> {
  if (!writesStream()) return new DOMParser().parseFromString(html, 'text/html');
  const parsed = openedDocument();
  for (let start = 0; start < html.length; start += PARSE_PART_CHARS) {
    // The streaming parser takes the text in parts; a part may end inside a tag or a word.
    // eslint-disable-next-line @typescript-eslint/no-deprecated
    parsed.write(html.slice(start, start + PARSE_PART_CHARS));
    if (clock.due()) await clock.next();
  }
  parsed.close();
  return parsed;
}

/** Calls `visit` with each of the elements in order, some per task. */
export async function visitInSteps(elements: ArrayLike<Element>, clock: StepClock, visit: (element: Element) => void): Promise<void> {
  for (let start = 0; start < elements.length; start += ELEMENTS_PER_LOOK) {
    for (let index = start; index < Math.min(elements.length, start + ELEMENTS_PER_LOOK); index += 1) {
      const element = elements[index];
      if (element !== undefined) visit(element);
    }
    if (clock.due()) await clock.next();
  }
}

/**
 * The body's outer HTML written out in tasks: its children are moved into a holder some at a time
 * and written out with the holder's markup, which is theirs as the body's. The body (or the frame
 * set in its place) is left empty, so the document is of no further use. A single child holding
 * the whole page is still written at once.
 */
export async function bodyMarkupInSteps(parsed: Document, clock: StepClock): Promise<string> {
  const { body } = parsed;
  const bodyTags = (body.cloneNode(false) as HTMLElement).outerHTML;
  const closing = `</${body.localName}>`;
  const parts = [bodyTags.slice(0, bodyTags.length - closing.length)];
  const holder = parsed.createElement('div');
  // A call, not a property: each answer is the body's first child at that moment.
  const firstLeft = () => body.firstChild;
  while (firstLeft() !== null) {
    while (firstLeft() !== null && !clock.due()) {
      for (let moved = 0, child = firstLeft(); child !== null && moved < ELEMENTS_PER_LOOK; moved += 1, child = firstLeft()) holder.append(child);
      parts.push(holder.innerHTML);
      holder.replaceChildren();
    }
    if (firstLeft() !== null) await clock.next();
  }
  parts.push(closing);
  return parts.join('');
}
