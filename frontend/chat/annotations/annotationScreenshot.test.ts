import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Options } from 'modern-screenshot';
import { domToBlob } from 'modern-screenshot';
import {
  ANNOTATION_SCREENSHOT_TIMEOUT_MS,
  MAX_ANNOTATION_IMAGE_BYTES,
  annotationImageFile,
  captureSurfaceScreenshot,
  keepsInScreenshot,
} from './annotationScreenshot';
import { AnnotationCaptureError } from './annotationTexts';

vi.mock('modern-screenshot', () => ({ domToBlob: vi.fn() }));

const drawn = vi.mocked(domToBlob);

function surface(): HTMLElement {
  document.body.innerHTML = `
    <div id="root">
      <p>Total <b>42</b></p>
      <span id="card" data-sensitive>4111 1111</span>
      <div aria-hidden="true"><em>decoration</em></div>
      <input id="name" type="text" value="Ana">
      <input id="secret" type="password" value="hunter2">
      <textarea id="notes">private notes</textarea>
    </div>`;
  const root = document.getElementById('root')!;
  vi.spyOn(root, 'getBoundingClientRect').mockReturnValue({ x: 0, y: 0, left: 0, top: 0, width: 800.7, height: 600.4, right: 800.7, bottom: 600.4, toJSON: () => ({}) });
  (document.getElementById('notes') as HTMLTextAreaElement).value = 'typed later';
  return root;
}

function postOrder(node: Node): Node[] {
  return [...[...node.childNodes].flatMap(postOrder), node];
}

/**
 * Clones the way the library does (a deep copy whose fields carry their values as attributes),
 * calls the clone hooks bottom-up, and keeps the clone; `onNode` runs before each node's hook.
 */
function cloneLikeTheLibrary(onNode: (index: number) => void = () => {}, image = new Blob(['png'])) {
  const clones: Element[] = [];
  drawn.mockImplementation(async (node, options?: Options) => {
    const original = node as unknown as Element;
    const clone = original.cloneNode(true) as Element;
    clone.querySelectorAll('input, textarea').forEach((field, index) => {
      field.setAttribute('value', (original.querySelectorAll('input, textarea')[index] as HTMLInputElement).value);
    });
    for (const [index, cloned] of postOrder(clone).entries()) {
      onNode(index);
      await options?.onCloneEachNode?.(cloned);
    }
    await options?.onCloneNode?.(clone);
    clones.push(clone);
    return image;
  });
  return clones;
}

const unchanged = { hasChanged: () => false };

async function failureOf(capture: Promise<unknown>): Promise<string> {
  const error: unknown = await capture.then(
    () => null,
    (reason: unknown) => reason,
  );
  return error instanceof AnnotationCaptureError ? error.code : String(error);
}

beforeEach(() => {
  drawn.mockReset();
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

describe('captureSurfaceScreenshot', () => {
  it('draws the root at scale 1 and its own size, with scroll positions and a 10 s limit', async () => {
    const root = surface();
    cloneLikeTheLibrary();
    await captureSurfaceScreenshot(root, unchanged);
    expect(drawn).toHaveBeenCalledWith(
      root,
      expect.objectContaining({ type: 'image/png', scale: 1, width: 800, height: 600, timeout: 10_000, features: { restoreScrollPosition: true } }),
    );
  });

  it.each([
    { tag: 'script', kept: false },
    { tag: 'style', kept: false },
    { tag: 'iframe', kept: false },
    { tag: 'div', kept: true },
    { tag: 'img', kept: true },
  ])('the filter keeps a $tag: $kept', ({ tag, kept }) => {
    expect(keepsInScreenshot(document.createElement(tag))).toBe(kept);
  });

  it('blanks excluded elements and field values in the clone, leaving the page and the rest as they were', async () => {
    const root = surface();
    const clones = cloneLikeTheLibrary();
    await captureSurfaceScreenshot(root, unchanged);
    const view = clones[0]!;
    const find = (selector: string) => view.querySelector<HTMLElement>(selector)!;
    expect(find('#card').style.getPropertyValue('visibility')).toBe('hidden');
    expect(find('#card').childNodes).toHaveLength(0);
    expect(find('[aria-hidden]').textContent).toBe('');
    expect({ secret: find('#secret').hasAttribute('value'), name: find('#name').hasAttribute('value'), notes: find('#notes').textContent }).toEqual({
      secret: false,
      name: false,
      notes: '',
    });
    expect((find('#name') as HTMLInputElement).value).toBe('');
    expect(view.textContent).not.toMatch(/4111|hunter2|Ana|private|typed|decoration/);
    expect(view.textContent).toContain('Total 42');
    expect((document.getElementById('name') as HTMLInputElement).value).toBe('Ana');
    expect(document.getElementById('card')!.textContent).toBe('4111 1111');
  });

  it.each<{ name: string; arrange: () => { hasChanged: () => boolean }; code: string }>([
    {
      name: 'a surface that changes while it is cloned',
      arrange: () => {
        let changed = false;
        cloneLikeTheLibrary((index) => (changed = index >= 3));
        return { hasChanged: () => changed };
      },
      code: 'surface-changed',
    },
    {
      name: 'a viewport that goes between cloning and the clone being handed over',
      arrange: () => {
        let gone = false;
        drawn.mockImplementation(async (_node, options?: Options) => {
          await options?.onCloneEachNode?.(document.createElement('p'));
          gone = true;
          await options?.onCloneNode?.(document.createElement('div'));
          return new Blob(['png']);
        });
        return { hasChanged: () => gone };
      },
      code: 'surface-changed',
    },
    {
      name: 'an image that cannot be embedded',
      arrange: () => {
        drawn.mockImplementation(async (_node, options?: Options) => {
          const placeholder = options?.fetch?.placeholderImage;
          if (typeof placeholder === 'function') await placeholder(document.createElement('img'));
          return new Blob(['png']);
        });
        return unchanged;
      },
      code: 'missing-image',
    },
    {
      name: 'an empty image',
      arrange: () => {
        cloneLikeTheLibrary(undefined, new Blob([]));
        return unchanged;
      },
      code: 'invalid-image',
    },
    {
      name: 'an image one byte over 8 MiB',
      arrange: () => {
        cloneLikeTheLibrary(undefined, new Blob([new Uint8Array(MAX_ANNOTATION_IMAGE_BYTES + 1)]));
        return unchanged;
      },
      code: 'invalid-image',
    },
  ])('fails on $name with $code', async ({ arrange, code }) => {
    const root = surface();
    const watch = arrange();
    await expect(failureOf(captureSurfaceScreenshot(root, watch))).resolves.toBe(code);
  });

  it('takes an image of exactly 8 MiB', async () => {
    const root = surface();
    cloneLikeTheLibrary(undefined, new Blob([new Uint8Array(MAX_ANNOTATION_IMAGE_BYTES)]));
    await expect(captureSurfaceScreenshot(root, unchanged)).resolves.toHaveProperty('size', MAX_ANNOTATION_IMAGE_BYTES);
  });

  it('gives up with invalid-image when no image comes within 10 s', async () => {
    vi.useFakeTimers();
    const root = surface();
    drawn.mockReturnValue(new Promise<Blob>(() => {}));
    let outcome = 'waiting';
    void failureOf(captureSurfaceScreenshot(root, unchanged)).then((code) => (outcome = code));
    await vi.advanceTimersByTimeAsync(ANNOTATION_SCREENSHOT_TIMEOUT_MS - 1);
    expect(outcome).toBe('waiting');
    await vi.advanceTimersByTimeAsync(1);
    expect(outcome).toBe('invalid-image');
  });
});

interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

function placeAt(element: Element, { left, top, width, height }: Box) {
  vi.spyOn(element, 'getBoundingClientRect').mockReturnValue({ x: left, y: top, left, top, width, height, right: left + width, bottom: top + height, toJSON: () => ({}) });
}

/**
 * Clones the way the library does, one node at a time: the filter decides on each child before it
 * is cloned, each clone gets its copied height and is handed to the hook once its children are in.
 */
function cloneThroughTheFilter() {
  const clones: Element[] = [];
  drawn.mockImplementation(async (node, options?: Options) => {
    const cloneOf = async (original: Node): Promise<Node> => {
      const clone = original.cloneNode(false);
      if (clone instanceof HTMLElement) clone.style.setProperty('height', `${String((original as Element).getBoundingClientRect().height)}px`);
      for (const child of original.childNodes) {
        if (options?.filter && !options.filter(child)) continue;
        clone.appendChild(await cloneOf(child));
      }
      await options?.onCloneEachNode?.(clone);
      return clone;
    };
    clones.push((await cloneOf(node as unknown as Node)) as Element);
    return new Blob(['png']);
  });
  return clones;
}

describe('what a screenshot leaves out', () => {
  // The root's box runs from (100, 50) to (900, 650).
  const ROOT: Box = { left: 100, top: 50, width: 800, height: 600 };

  function scene(): HTMLElement {
    document.body.innerHTML = `
      <div id="root">
        <p id="above">above</p><p id="inside">inside</p><p id="lower-edge">lower edge</p><p id="right-edge">right edge</p>
        <p id="below">below</p><p id="right">right</p><p id="under-the-bottom">under the bottom</p>
        <table id="long"><tbody id="long-rows"><tr id="shown"><td>1</td></tr><tr id="hidden-row"><td>2</td></tr></tbody></table>
        <table id="short"><tbody id="short-rows"><tr id="all-shown"><td>3</td></tr></tbody></table>
      </div>`;
    const root = document.getElementById('root')!;
    placeAt(root, ROOT);
    const boxes: Record<string, Box> = {
      // Outside the box above and to the left: such content can sit before what is shown in the flow.
      above: { left: 40, top: -200, width: 40, height: 20 },
      inside: { left: 120, top: 60, width: 100, height: 20 },
      'lower-edge': { left: 120, top: 640, width: 100, height: 30 },
      'right-edge': { left: 880, top: 60, width: 100, height: 20 },
      below: { left: 120, top: 650, width: 100, height: 20 },
      right: { left: 900, top: 60, width: 100, height: 20 },
      'under-the-bottom': { left: 120, top: 900, width: 100, height: 20 },
      long: { left: 120, top: 600, width: 300, height: 400 },
      'long-rows': { left: 120, top: 600, width: 300, height: 400 },
      shown: { left: 120, top: 600, width: 300, height: 20 },
      'hidden-row': { left: 120, top: 700, width: 300, height: 20 },
      short: { left: 420, top: 600, width: 300, height: 20 },
      'short-rows': { left: 420, top: 600, width: 300, height: 20 },
      'all-shown': { left: 420, top: 600, width: 300, height: 20 },
    };
    for (const [id, box] of Object.entries(boxes)) placeAt(document.getElementById(id)!, box);
    return root;
  }

  it('clones what starts above the root\'s bottom, even partly shown or right of the box, and nothing that starts below it', async () => {
    const root = scene();
    const clones = cloneThroughTheFilter();
    await captureSurfaceScreenshot(root, unchanged);
    const kept = [...clones[0]!.querySelectorAll('p, tr')].map((element) => element.id);
    expect(kept).toEqual(['above', 'inside', 'lower-edge', 'right-edge', 'right', 'shown', 'all-shown']);
  });

  it('lets a table that lost rows take the height of those it kept, and no other', async () => {
    const root = scene();
    const clones = cloneThroughTheFilter();
    await captureSurfaceScreenshot(root, unchanged);
    const height = (id: string) => clones[0]!.querySelector<HTMLElement>(`#${id}`)!.style.getPropertyValue('height');
    expect({ long: height('long'), longRows: height('long-rows'), shown: height('shown'), short: height('short'), shortRows: height('short-rows') }).toEqual({
      long: '',
      longRows: '',
      shown: '20px',
      short: '20px',
      shortRows: '20px',
    });
  });

  it('copies the styles that shape what is shown, not every computed property', async () => {
    const root = surface();
    let copied: string[] | null | undefined;
    drawn.mockImplementation((_node, options?: Options) => {
      copied = options?.includeStyleProperties;
      return Promise.resolve(new Blob(['png']));
    });
    await captureSurfaceScreenshot(root, unchanged);
    expect(copied).toEqual(expect.arrayContaining(['display', 'width', 'height', 'color', 'background-color', 'font-family', 'font-variant-numeric', 'border-top-width', 'translate']));
  });
});

describe('annotationImageFile', () => {
  it('names the PNG after the comment', () => {
    const file = annotationImageFile(new Blob(['png']), 'a1');
    expect({ name: file.name, type: file.type, size: file.size }).toEqual({ name: 'anotacion-a1.png', type: 'image/png', size: 3 });
  });
});
