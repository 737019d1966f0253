import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { captureAnnotation, liveAnchorOf } from './annotationCapture';
import { defaultAnnotationPick } from './annotationElements';
import type { AnnotationSurface } from './annotationRecords';
import type { AnnotationSession, AnnotationSessionState } from './annotationSession';
import { annotationDeclarationKey } from './annotationSurfaces';
import { testAnnotation, testSession } from './annotationTestDrafts';
import { startAnnotationViewport } from './annotationViewportController';
import { describeResourceElement } from './resourceAnnotations';

vi.mock('./annotationCapture', async (importOriginal) => ({
  ...(await importOriginal<typeof import('./annotationCapture')>()),
  captureAnnotation: vi.fn(() => Promise.resolve()),
}));

// The surface of the test drafts, so a draft made by testAnnotation belongs to this viewport.
const surface: AnnotationSurface = { kind: 'resource', chatId: 'c1', resourceKey: 'doc:1', title: 'Sales', version: 'v1' };

let frames = new Map<number, FrameRequestCallback>();
let nextFrame = 1;
const runFrames = () => {
  const pending = [...frames.values()];
  frames = new Map();
  for (const callback of pending) callback(0);
};

function placeAt(element: Element, x: number, y: number, width: number, height: number) {
  element.getBoundingClientRect = () => ({ x, y, left: x, top: y, width, height, right: x + width, bottom: y + height, toJSON: () => ({}) });
}

/** A wrapper holding a table: a keyed header over two rows, each cell 100 × 20 px. */
function surfaceFixture() {
  const wrapper = document.createElement('div');
  wrapper.innerHTML = `
    <table>
      <thead><tr><th data-column-key="total">Total</th><th>Region</th></tr></thead>
      <tbody>
        <tr data-row-id="r1"><td data-column-key="total">42</td><td>North</td></tr>
        <tr data-row-id="r2"><td data-column-key="total">7</td><td>South</td></tr>
      </tbody>
    </table>
    <button type="button">Refresh</button>
    <input aria-label="Filter" />`;
  document.body.append(wrapper);
  placeAt(wrapper, 10, 10, 400, 300);
  const table = wrapper.querySelector('table')!;
  placeAt(table, 20, 20, 200, 60);
  wrapper.querySelectorAll('tr').forEach((row, rowIndex) => {
    row.querySelectorAll('th, td').forEach((cell, cellIndex) => placeAt(cell, 20 + cellIndex * 100, 20 + rowIndex * 20, 100, 20));
  });
  placeAt(wrapper.querySelector('button')!, 20, 100, 80, 24);
  placeAt(wrapper.querySelector('input')!, 20, 130, 120, 24);
  return wrapper;
}

function start(session: AnnotationSession, wrapper: HTMLElement, captureActivePanel = false) {
  return startAnnotationViewport({ session, wrapper, surface, snapshot: surface, describe: describeResourceElement, pick: defaultAnnotationPick, captureActivePanel });
}

function pointAt(element: Element, x: number, y: number) {
  element.dispatchEvent(new PointerEvent('pointermove', { bubbles: true, clientX: x, clientY: y }));
}

let stop: (() => void) | null = null;

const mutationsDelivered = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => {
  frames = new Map();
  vi.spyOn(window, 'requestAnimationFrame').mockImplementation((callback) => {
    frames.set(nextFrame, callback);
    return nextFrame++;
  });
  vi.spyOn(window, 'cancelAnimationFrame').mockImplementation((handle) => frames.delete(handle));
  vi.mocked(captureAnnotation).mockClear();
});

afterEach(() => {
  stop?.();
  stop = null;
  document.body.replaceChildren();
  vi.restoreAllMocks();
});

describe('ask mode interception', () => {
  it('keeps clicks from the surface and picks what was clicked', () => {
    const session = testSession({ active: true, selecting: true });
    const wrapper = surfaceFixture();
    const onClick = vi.fn();
    const button = wrapper.querySelector('button')!;
    button.addEventListener('click', onClick);
    stop = start(session, wrapper);

    const click = new MouseEvent('click', { bubbles: true, cancelable: true, clientX: 30, clientY: 110 });
    button.dispatchEvent(click);

    expect(onClick).not.toHaveBeenCalled();
    expect(click.defaultPrevented).toBe(true);
    expect(captureAnnotation).toHaveBeenCalledTimes(1);
    const [calledSession, link, element, recapture] = vi.mocked(captureAnnotation).mock.calls[0]!;
    expect([calledSession, element, recapture]).toEqual([session, button, false]);
    expect(link.root()).toBe(wrapper);
    expect(link.surfaceKey).toBe('resource:c1:doc:1');
  });

  it.each([
    ['a letter passes', 'a', true, false],
    ['Tab passes', 'Tab', true, false],
    ['Enter picks', 'Enter', false, true],
    ['Space picks', ' ', false, true],
  ])('in a focused control %s', (_name, key, reachesSurface, picks) => {
    const session = testSession({ active: true, selecting: true });
    const wrapper = surfaceFixture();
    const input = wrapper.querySelector('input')!;
    const onKey = vi.fn();
    input.addEventListener('keydown', onKey);
    stop = start(session, wrapper);

    input.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));

    expect(onKey).toHaveBeenCalledTimes(reachesSurface ? 1 : 0);
    expect(vi.mocked(captureAnnotation).mock.calls.map((call) => call[2])).toEqual(picks ? [input] : []);
  });

  it('lets everything through outside ask mode, and picks nothing while a draft of this surface is commented', () => {
    const session = testSession({ active: false });
    const wrapper = surfaceFixture();
    const onClick = vi.fn();
    const button = wrapper.querySelector('button')!;
    button.addEventListener('click', onClick);
    stop = start(session, wrapper);

    button.click();
    expect(onClick).toHaveBeenCalledTimes(1);

    session.update({ active: true, draft: { annotation: testAnnotation('a1'), captureState: 'ready' } });
    button.click();
    expect(onClick).toHaveBeenCalledTimes(1);
    expect(captureAnnotation).not.toHaveBeenCalled();
  });
});

describe('outline', () => {
  it('outlines the hovered cell, and a keyed header outlines its whole column', () => {
    const session = testSession({ active: true, selecting: true });
    const wrapper = surfaceFixture();
    stop = start(session, wrapper);
    const [header] = wrapper.querySelectorAll('th');
    const cell = wrapper.querySelectorAll('td')[3]!;

    runFrames();
    pointAt(cell, 150, 70);
    expect(session.getSnapshot().highlight).toEqual({ x: 120, y: 60, width: 100, height: 20, label: 'South' });
    // The move measured the outline itself: nothing is measured again for it.
    expect(frames.size).toBe(0);

    pointAt(header!, 50, 30);
    expect(session.getSnapshot().highlight).toEqual({ x: 20, y: 20, width: 100, height: 60, label: 'Total' });

    wrapper.dispatchEvent(new PointerEvent('pointerleave'));
    expect(session.getSnapshot().highlight).toBeNull();
  });

  it('outlines nothing outside ask mode, and the element under the pointer as soon as ask mode starts', () => {
    const session = testSession({ active: false });
    const wrapper = surfaceFixture();
    stop = start(session, wrapper);
    runFrames();
    const listener = vi.fn();
    const unsubscribe = session.subscribe(listener);
    pointAt(wrapper.querySelectorAll('td')[1]!, 150, 50);
    runFrames();
    unsubscribe();
    expect(listener).not.toHaveBeenCalled();
    expect(session.getSnapshot().highlight).toBeNull();

    session.update({ active: true });
    runFrames();
    expect(session.getSnapshot().highlight).toEqual({ x: 120, y: 40, width: 100, height: 20, label: 'North' });
  });

  it("outlines a draft's element, found again through its anchor when the surface was drawn anew, and not for another declaration", () => {
    const wrapper = surfaceFixture();
    const session = testSession({ active: true });
    const cell = wrapper.querySelectorAll('td')[0]!;
    const annotation = testAnnotation('a1');
    const declarationKey = annotationDeclarationKey(surface, surface);
    const liveAnchor = liveAnchorOf(cell, wrapper, 'resource:c1:doc:1', declarationKey);
    session.update({ draft: { annotation, captureState: 'ready', ...(liveAnchor ? { liveAnchor } : {}) } });
    stop = start(session, wrapper);
    runFrames();
    expect(session.getSnapshot().highlight).toEqual({ x: 20, y: 40, width: 100, height: 20, label: 'Total' });

    // The table is drawn again: the remembered cell is gone, its replacement sits at the same place.
    const row = cell.parentElement!;
    const again = cell.cloneNode(true) as Element;
    placeAt(again, 20, 40, 100, 30);
    row.replaceChild(again, cell);
    window.dispatchEvent(new Event('resize'));
    runFrames();
    expect(session.getSnapshot().highlight).toEqual({ x: 20, y: 40, width: 100, height: 30, label: 'Total' });

    session.update({ draft: { annotation, captureState: 'ready', ...(liveAnchor ? { liveAnchor: { ...liveAnchor, declarationKey: 'production:v2:{}' } } : {}) } });
    runFrames();
    expect(session.getSnapshot().highlight).toBeNull();
  });
});

describe('measuring', () => {
  it('measures once a frame however many changes come, and leaves the session alone when nothing moved', () => {
    const session = testSession({ active: true, selecting: true });
    const wrapper = surfaceFixture();
    stop = start(session, wrapper);
    session.update({ selecting: false });
    window.dispatchEvent(new Event('resize'));
    wrapper.querySelector('table')!.dispatchEvent(new Event('scroll'));
    expect(frames.size).toBe(1);

    runFrames();
    expect(session.getSnapshot()).toMatchObject({ surfaceVisible: true, surfaceBounds: { x: 10, y: 10, width: 400, height: 300 }, highlight: null });

    const listener = vi.fn();
    const unsubscribe = session.subscribe(listener);
    window.dispatchEvent(new Event('resize'));
    runFrames();
    unsubscribe();
    expect(listener).not.toHaveBeenCalled();

    // Typing in the composer changes the session but not the outline: nothing is measured.
    session.update({ prompt: 'Why' });
    expect(frames.size).toBe(0);
  });

  it('clips the surface to the window and reports a surface without a box as not visible', () => {
    const session = testSession({ active: true });
    const wrapper = surfaceFixture();
    placeAt(wrapper, -50, 100, window.innerWidth + 100, 300);
    stop = start(session, wrapper);
    runFrames();
    expect(session.getSnapshot().surfaceBounds).toEqual({ x: 0, y: 100, width: window.innerWidth, height: 300 });

    placeAt(wrapper, 0, 0, 0, 0);
    window.dispatchEvent(new Event('resize'));
    runFrames();
    expect(session.getSnapshot()).toMatchObject({ surfaceVisible: false, highlight: null });
  });

  it('counts scrolls and real mutations, not a value set to what it was', async () => {
    const session = testSession({ active: true });
    const wrapper = surfaceFixture();
    stop = start(session, wrapper);
    const link = () => vi.mocked(captureAnnotation).mock.calls[0]![1];
    session.update({ selecting: true });
    wrapper.querySelector('button')!.click();
    const before = link().changeCount();

    const cell = wrapper.querySelector('td')!;
    cell.setAttribute('data-column-key', 'total');
    await mutationsDelivered();
    expect(link().changeCount()).toBe(before);

    cell.textContent = '43';
    await mutationsDelivered();
    wrapper.dispatchEvent(new Event('scroll'));
    expect(link().changeCount()).toBe(before + 2);
  });
});

describe('the active tab panel as root', () => {
  it('follows the panel that shows, and leaving clears the geometry and stops interception', () => {
    const session = testSession({ active: true, selecting: true });
    const wrapper = document.createElement('div');
    wrapper.innerHTML = '<div role="tabpanel" id="one"><button type="button">One</button></div><div role="tabpanel" id="two" hidden><button type="button">Two</button></div>';
    document.body.append(wrapper);
    const [one, two] = wrapper.querySelectorAll<HTMLElement>('[role=tabpanel]');
    placeAt(one!, 0, 40, 300, 200);
    placeAt(two!, 0, 40, 500, 200);
    stop = start(session, wrapper, true);
    runFrames();
    expect(session.getSnapshot().surfaceBounds).toEqual({ x: 0, y: 40, width: 300, height: 200 });

    one!.hidden = true;
    two!.hidden = false;
    return mutationsDelivered().then(() => {
      runFrames();
      expect(session.getSnapshot().surfaceBounds).toEqual({ x: 0, y: 40, width: 500, height: 200 });
      const link = () => vi.mocked(captureAnnotation).mock.calls[0]![1];
      two!.querySelector('button')!.click();
      expect(link().root()).toBe(two);

      stop!();
      stop = null;
      expect(session.getSnapshot()).toMatchObject({ surfaceVisible: false, surfaceBounds: null, highlight: null } satisfies Partial<AnnotationSessionState>);
      expect(link().root()).toBeNull();
      const onClick = vi.fn();
      two!.querySelector('button')!.addEventListener('click', onClick);
      two!.querySelector('button')!.click();
      expect(onClick).toHaveBeenCalledTimes(1);
      expect(frames.size).toBe(0);
    });
  });
});
