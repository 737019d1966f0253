// Code is highlighted by the highlighter's worker; where the worker cannot start or fails, the page
// highlights it itself.
import { waitFor } from '@testing-library/react';
import type { Root } from 'hast';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { HighlightAnswer, HighlightRequest } from './codeHighlighter';

const treeOf = (text: string): Root => ({
  type: 'root',
  children: [{ type: 'element', tagName: 'pre', properties: { className: ['shiki'] }, children: [{ type: 'text', value: text }] }],
});

afterEach(() => {
  vi.doUnmock('./codeHighlighter');
  vi.unstubAllGlobals();
});

/** A worker that answers as `answer` says, or fails to start its script when `answer` is "error". */
function fakeWorker(answer: 'tree' | 'failed' | 'error') {
  const posted: HighlightRequest[] = [];
  class FakeWorker extends EventTarget {
    postMessage(request: HighlightRequest) {
      posted.push(request);
      queueMicrotask(() => {
        if (answer === 'error') this.dispatchEvent(new Event('error'));
        else {
          const data: HighlightAnswer =
            answer === 'failed'
              ? { id: request.id, failed: 'chunk missing' }
              : request.as === 'markup'
                ? { id: request.id, markup: '<pre>from the worker</pre>' }
                : { id: request.id, root: treeOf('from the worker') };
          this.dispatchEvent(new MessageEvent('message', { data }));
        }
      });
    }
    terminate() {}
  }
  vi.stubGlobal('Worker', FakeWorker);
  return posted;
}

async function highlighterModule() {
  vi.resetModules();
  const codeToHast = vi.fn(() => treeOf('from the page'));
  const codeToHtml = vi.fn(() => '<pre>from the page</pre>');
  vi.doMock('./codeHighlighter', async (original) => ({
    ...(await original<typeof import('./codeHighlighter')>()),
    highlighterFor: () => Promise.resolve({ codeToHast, codeToHtml }),
  }));
  return { ...(await import('./highlightCode')), codeToHast, codeToHtml };
}

describe('highlighting code', () => {
  // Each case asks for the tree and for its markup; the page makes what the worker could not.
  it.each([
    ['the worker answers', 'tree', 'from the worker', 0],
    ['the worker could not load a part it needed', 'failed', 'from the page', 1],
    ['the worker’s script does not start', 'error', 'from the page', 1],
  ] as const)('comes from the right thread when %s', async (_case, answer, source, pageCalls) => {
    const posted = fakeWorker(answer);
    const { highlightCode, highlightCodeAsMarkup, codeToHast, codeToHtml } = await highlighterModule();
    expect(await highlightCode('select 1', 'sql')).toEqual(treeOf(source));
    expect(await highlightCodeAsMarkup('<p>1</p>', 'html')).toBe(`<pre>${source}</pre>`);
    // A worker that failed to start is not asked again.
    expect(posted).toEqual([{ id: 1, code: 'select 1', language: 'sql' }, ...(answer === 'error' ? [] : [{ id: 2, code: '<p>1</p>', language: 'html', as: 'markup' }])]);
    expect(codeToHast).toHaveBeenCalledTimes(pageCalls);
    expect(codeToHtml).toHaveBeenCalledTimes(pageCalls);
  });

  it('highlights in the page from then on once the worker failed, and where there is no worker at all', async () => {
    const posted = fakeWorker('error');
    const { highlightCode, codeToHast } = await highlighterModule();
    await highlightCode('select 1', 'sql');
    expect(await highlightCode('select 2', 'sql')).toEqual(treeOf('from the page'));
    expect(posted).toHaveLength(1);

    vi.stubGlobal('Worker', undefined);
    const fresh = await highlighterModule();
    expect(await fresh.highlightCode('select 3', 'sql')).toEqual(treeOf('from the page'));
    await waitFor(() => expect(codeToHast).toHaveBeenCalledTimes(2));
  });
});
