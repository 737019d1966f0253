// The automatic screenshot of a feedback report: what of the screen is cloned into the picture,
// and what the screenshot library is asked for.
import { domToBlob, type Options } from 'modern-screenshot';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SCREENSHOT_STYLE_PROPERTIES } from '../../platform/screenshots';
import { captureFeedbackScreenshot, visibleContentFilter } from './feedbackScreenshot';

vi.mock('modern-screenshot', () => ({ domToBlob: vi.fn() }));

afterEach(() => {
  document.body.innerHTML = '';
  vi.mocked(domToBlob).mockReset();
});

/**
 * A window of 1000 × 800: a bar, a thread scrolled to its end with an older turn above its top, a
 * document whose later sections lie below the panel, a column held to its bottom, a column with a
 * growing child, a paragraph cut by the window's top and a row that sticks out to the right. Each box is given as left, top, width and height.
 */
const SCREEN = `
  <div id="screen" data-box="0 0 1000 800" style="display: block">
    <header id="bar" data-box="0 0 1000 50" style="display: flex">Top bar</header>
    <div id="thread" data-box="0 50 500 750" style="display: flex; flex-direction: column; justify-content: flex-end; overflow-y: auto">
      <article id="older-turn" data-box="0 -900 500 800" style="display: block"><p data-box="0 -900 500 20" style="display: block">Older turn</p></article>
      <article id="last-turn" data-box="0 60 500 700" style="display: block"><p data-box="0 60 500 20" style="display: block">Last turn</p></article>
      <div id="popover" data-box="600 100 200 100" style="display: block; position: absolute">Popover</div>
    </div>
    <div id="document" data-box="500 50 500 750" style="display: flex; flex-direction: column; flex-wrap: nowrap; justify-content: normal; overflow-y: auto">
      <h2 id="first-section" data-box="500 60 500 30" style="display: block">Account 1</h2>
      <p id="section-below" data-box="500 820 500 30" style="display: block">Account 40</p>
      <p id="section-further-below" data-box="500 900 500 30" style="display: block">Account 41</p>
    </div>
    <div id="bottom-held" data-box="0 700 500 100" style="display: flex; flex-direction: column; flex-wrap: nowrap; justify-content: flex-end; overflow-y: hidden">
      <p id="held-shown" data-box="0 700 500 100" style="display: block">Shown</p>
      <p id="held-below" data-box="0 800 500 100" style="display: block">Below</p>
    </div>
    <div id="growing" data-box="0 500 500 100" style="display: flex; flex-direction: column; flex-wrap: nowrap; justify-content: normal; overflow-y: hidden">
      <p id="grows" data-box="0 500 500 100" style="display: block; flex-grow: 1">Grows</p>
      <p id="after-growing" data-box="0 600 500 100" style="display: block">After it</p>
    </div>
    <p id="paragraph" data-box="0 -10 1000 40" style="display: block"><span id="inline-above" data-box="0 -10 100 20" style="display: inline">A line above</span> and one in view</p>
    <div id="wide-row" data-box="0 0 3000 20" style="display: flex; overflow-x: auto">
      <span id="cell-right" data-box="2000 0 100 20" style="display: block">Far right</span>
    </div>
  </div>`;

function screen(): HTMLElement {
  document.body.innerHTML = SCREEN;
  for (const element of document.querySelectorAll<HTMLElement>('[data-box]')) {
    const [x, y, width, height] = (element.dataset.box ?? '').split(' ').map(Number);
    element.getBoundingClientRect = () => DOMRect.fromRect({ x, y, width, height });
  }
  return document.getElementById('screen') as HTMLElement;
}

type Cloned = 'whole' | 'box' | 'none';

/** Walks the tree as the library clones it: a node the filter refuses is left out with all it holds. */
function clonedParts(root: Element, keeps: (node: Node) => boolean): Map<string, Cloned> {
  const parts = new Map<string, Cloned>();
  const walk = (element: Element) => {
    const children = [...element.childNodes].filter(keeps);
    if (element.id !== '') parts.set(element.id, children.length === 0 && element.childNodes.length > 0 ? 'box' : 'whole');
    for (const child of children) if (child instanceof Element) walk(child);
  };
  walk(root);
  return parts;
}

describe('what of the screen goes into the picture', () => {
  it.each<[string, string, Cloned]>([
    ['what shows', 'bar', 'whole'],
    ['a turn scrolled out above the thread, which keeps its place', 'older-turn', 'box'],
    ['the turn in view', 'last-turn', 'whole'],
    ['an element placed out of the flow, judged against the screen', 'popover', 'whole'],
    ['a section that starts below its document, where sections stack down', 'section-below', 'none'],
    ['every later section', 'section-further-below', 'none'],
    ['a child below a column held to its bottom, which would move the others', 'held-below', 'box'],
    ['a child below one that grows into free space', 'after-growing', 'box'],
    ['an inline part above, whose text makes the lines below it', 'inline-above', 'whole'],
    ['a cell scrolled out to the right', 'cell-right', 'box'],
  ])('%s: %s is cloned %s', (_what, id, cloned) => {
    const root = screen();
    expect(clonedParts(root, visibleContentFilter(root)).get(id) ?? 'none').toBe(cloned);
  });
});

describe('the capture', () => {
  it('asks for the shaping styles, the scroll positions and the root at the corner, within the widest picture', async () => {
    const root = screen();
    Object.defineProperty(root, 'scrollWidth', { configurable: true, value: 3200 });
    const image = new Blob(['png'], { type: 'image/png' });
    vi.mocked(domToBlob).mockResolvedValue(image);
    expect(await captureFeedbackScreenshot(root)).toBe(image);
    const [, options] = vi.mocked(domToBlob).mock.calls[0] as unknown as [Node, Options];
    expect(options).toMatchObject({
      scale: 0.5,
      type: 'image/png',
      includeStyleProperties: [...SCREENSHOT_STYLE_PROPERTIES],
      features: { restoreScrollPosition: true },
      style: { margin: '0' },
    });
  });
});
