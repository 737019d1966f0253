// Highlighting a reply's code off the page's thread: requests go to the highlighter's worker, so
// the page only draws the tree that comes back. Where no worker can start (no Worker in the page,
// or its script refused) or the worker fails a request, that request is highlighted in the page
// instead, one block per task.
import type { Root } from 'hast';
import { codeToMarkup, codeToTree, highlighterFor, type HighlightAnswer, type HighlightRequest } from './codeHighlighter';
import { asError } from './loadOnce';

let highlightTurn: Promise<unknown> = Promise.resolve();

/**
 * Runs `work` in a task of its own, after the work queued before it: highlighting many code blocks
 * at once (a long reply opening) then holds up input for one block at a time, not for all of them.
 */
export function inTurn<Value>(work: () => Value): Promise<Value> {
  const turn = highlightTurn.then(
    () =>
      new Promise<Value>((resolve, reject) => {
        setTimeout(() => {
          try {
            resolve(work());
          } catch (error) {
            reject(asError(error));
          }
        }, 0);
      }),
  );
  highlightTurn = turn.catch(() => undefined);
  return turn;
}

/** What a request answers: the tree, or its markup. */
type Highlighted = Root | string;

/** Highlights in the page; a failure to load the highlighter rejects with the load's error. */
async function highlightInPage({ code, language, as }: HighlightRequest): Promise<Highlighted | null> {
  const highlighter = await highlighterFor(language);
  if (!highlighter) return null;
  return inTurn(() => (as === 'markup' ? codeToMarkup(highlighter, code, language) : codeToTree(highlighter, code, language)));
}

interface Waiting {
  request: HighlightRequest;
  resolve: (answer: Highlighted | null) => void;
  reject: (error: Error) => void;
}

const waiting = new Map<number, Waiting>();
let nextId = 1;
/** The worker; null once it could not start or failed, so the page highlights from then on. */
let worker: Worker | null | undefined;

function inPage({ request, resolve, reject }: Waiting): void {
  highlightInPage(request).then(resolve, reject);
}

/** Gives up on the worker: what it still had is highlighted in the page. */
function abandonWorker(): void {
  worker?.terminate();
  worker = null;
  const left = [...waiting.values()];
  waiting.clear();
  left.forEach(inPage);
}

function startWorker(): Worker | null {
  if (typeof Worker === 'undefined') return null;
  try {
    const started = new Worker(new URL('./codeHighlightWorker.ts', import.meta.url), { type: 'module', name: 'code-highlighter' });
    started.addEventListener('message', ({ data }: MessageEvent<HighlightAnswer>) => {
      const entry = waiting.get(data.id);
      if (!entry) return;
      waiting.delete(data.id);
      // The worker could not load a part it needed: the page tries, and shows plain text if it cannot either.
      if ('failed' in data) inPage(entry);
      else entry.resolve('markup' in data ? data.markup : data.root);
    });
    started.addEventListener('error', abandonWorker);
    return started;
  } catch {
    return null;
  }
}

function highlight(code: string, language: string, as?: 'markup'): Promise<Highlighted | null> {
  if (worker === undefined) worker = startWorker();
  const current = worker;
  return new Promise((resolve, reject) => {
    const request: HighlightRequest = as === undefined ? { id: nextId++, code, language } : { id: nextId++, code, language, as };
    const entry = { request, resolve, reject };
    if (current === null) {
      inPage(entry);
      return;
    }
    waiting.set(request.id, entry);
    current.postMessage(request);
  });
}

/** The code highlighted in both themes; null for a language the highlighter does not know. */
export function highlightCode(code: string, language: string): Promise<Root | null> {
  return highlight(code, language) as Promise<Root | null>;
}

/**
 * The markup of the code highlighted in both themes (what the tree of `highlightCode` would be
 * written as); null for a language the highlighter does not know. The markup holds the code
 * escaped, so it is safe to place in the page.
 */
export function highlightCodeAsMarkup(code: string, language: string): Promise<string | null> {
  return highlight(code, language, 'markup') as Promise<string | null>;
}

/** Starts the highlighter and loads the language ahead of the first block, so that block shows highlighted sooner. */
export function prepareHighlighter(language: string): void {
  highlightCode('', language).catch(() => undefined);
}
