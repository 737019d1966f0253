import { createHash } from 'node:crypto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { captureAnnotation, findAnchoredElement, liveAnchorOf, type AnnotationViewportLink } from './annotationCapture';
import { removeAnnotationDrafts, setIncludeScreenshot, updateAnnotationDraft } from './annotationOperations';
import type { AnnotationBounds, AnnotationSurface } from './annotationRecords';
import type { SurfaceScreenshotWatch } from './annotationScreenshot';
import type { AnnotationSession, AnnotationSessionState } from './annotationSession';
import { annotationDeclarationKey, annotationSurfaceKey } from './annotationSurfaces';
import { testDraft, testSession } from './annotationTestDrafts';
import { AnnotationCaptureError } from './annotationTexts';
import { describeResourceElement, resourceTitle } from './resourceAnnotations';

// jsdom lays nothing out: every element gets the box listed for it, else a small one.
const boxes = new Map<Element, AnnotationBounds>();

function place(element: Element, x: number, y: number, width: number, height: number) {
  boxes.set(element, { x, y, width, height });
}

const SURFACE: AnnotationSurface = { kind: 'resource', chatId: 'c1', resourceKey: 'app:aa:1', title: 'Resource', version: 'visible:1' };
const PICKED_AT = '2026-03-01T10:00:00.000Z';
const PNG = new Blob([new Uint8Array([137, 80, 78, 71])], { type: 'image/png' });

const SURFACE_CHANGED = 'The surface changed during capture. Capture again or send the original context without an image.';
const CAPTURE_FAILED = 'Could not capture the image. Try again or send without an image.';

/** The viewport as a test steers it: its root (null once it left) and its change counter. */
interface World {
  root: HTMLElement | null;
  changes: () => number;
  cell: HTMLElement;
  link: AnnotationViewportLink;
}

/** A panel surface at (100.5, 50) whose table has an "Amount" column; the cell of row "r1" holds 42. */
function world(): World {
  document.body.innerHTML = `
    <div id="tab" role="tab" aria-label="Balance"></div>
    <div id="root" role="tabpanel" aria-labelledby="tab">
      <table><tbody>
        <tr><th data-column-key="amount">Amount</th></tr>
        <tr data-row-id="r1"><td id="cell" data-column-key="amount">42</td></tr>
      </tbody></table>
    </div>`;
  const root = document.getElementById('root')!;
  const cell = document.getElementById('cell')!;
  place(root, 100.5, 50, 800.9, 600.6);
  place(cell, 140, 90, 60, 20);
  const state: World = {
    root,
    changes: () => 0,
    cell,
    link: {
      surface: SURFACE,
      snapshot: SURFACE,
      surfaceKey: annotationSurfaceKey(SURFACE),
      declarationKey: annotationDeclarationKey(SURFACE, SURFACE),
      root: () => state.root,
      changeCount: () => state.changes(),
      describe: describeResourceElement,
      resolveTitle: (element) => resourceTitle(element) ?? undefined,
      pickedElements: new Map(),
    },
  };
  return state;
}

let ids = 0;
const screenshot = vi.fn<(root: HTMLElement, watch: SurfaceScreenshotWatch) => Promise<Blob>>();

function capture(session: AnnotationSession, scene: World, element: Element = scene.cell, recapture = false): Promise<void> {
  return captureAnnotation(session, scene.link, element, recapture, {
    screenshot,
    now: () => new Date(PICKED_AT),
    newId: () => `pick-${String((ids += 1))}`,
  });
}

/** Runs the fake clock, letting the real loop turn too (for the version's digest), until the check holds. */
async function spinUntil(check: () => boolean, step: number): Promise<void> {
  while (!check()) {
    await vi.advanceTimersByTimeAsync(step);
    await new Promise((resolve) => setImmediate(resolve));
  }
}

/** Runs the fake clock until the capture ends. */
async function finished(running: Promise<void>): Promise<AnnotationSessionState> {
  let done = false;
  void running.finally(() => {
    done = true;
  });
  await spinUntil(() => done, 100);
  return sessionOf.getSnapshot();
}

let sessionOf: AnnotationSession;

function session(state: Partial<AnnotationSessionState> = {}): AnnotationSession {
  sessionOf = testSession({ includeScreenshot: true, active: true, selecting: true, ...state });
  return sessionOf;
}

/** Waits until the draft has its version, i.e. the capture is waiting for the surface to hold still. */
const versioned = (target: AnnotationSession) => spinUntil(() => target.getSnapshot().draft?.versionPending === false, 16);

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame', 'Date'] });
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    const { x, y, width, height } = boxes.get(this) ?? { x: 0, y: 0, width: 0, height: 0 };
    return { x, y, left: x, top: y, width, height, right: x + width, bottom: y + height, toJSON: () => ({}) };
  });
  screenshot.mockReset();
  screenshot.mockResolvedValue(PNG);
  ids = 0;
  window.history.replaceState(null, '', '/chats/c1?surface=app%3Aaa%3A1');
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  boxes.clear();
  document.body.innerHTML = '';
  window.history.replaceState(null, '', '/');
});

describe('captureAnnotation', () => {
  it('makes the pick the current draft, then gives it the version text and the screenshot with the geometry relative to the root', async () => {
    const scene = world();
    const target = session();
    const running = capture(target, scene);

    const pending = target.getSnapshot();
    expect(pending).toMatchObject({ selecting: false, isRecapturing: false, error: null, highlight: { x: 140, y: 90, width: 60, height: 20 } });
    expect(pending.draft).toMatchObject({
      surfaceToken: 'app:aa:1',
      captureState: 'pending',
      versionPending: true,
      liveAnchor: { appId: 'resource:c1:app:aa:1', path: [0, 0, 1, 0], tagName: 'TD', columnKey: 'amount', rowId: 'r1' },
      annotation: {
        id: 'pick-1',
        comment: '',
        capturedAt: PICKED_AT,
        surface: { ...SURFACE, title: 'Balance' },
        target: { kind: 'cell', label: '42', value: '42', metadata: { displayedRowIndex: 1, displayedColumnIndex: 0 } },
        capture: { status: 'omitted', width: 800, height: 600, bounds: { x: 39.5, y: 40, width: 60, height: 20 } },
      },
    });
    expect(scene.link.pickedElements.get('pick-1')).toBe(scene.cell);

    const done = await finished(running);
    const digest = createHash('sha256').update(JSON.stringify(SURFACE)).digest('hex');
    expect(done.draft).toMatchObject({
      captureState: 'ready',
      versionPending: false,
      annotation: {
        surface: { version: `production:visible:1:${digest}` },
        capture: { status: 'captured', width: 800, height: 600, bounds: { x: 39.5, y: 40, width: 60, height: 20 } },
      },
    });
    expect(done.draft?.error).toBeUndefined();
    expect(done.draft?.image?.name).toBe('anotacion-pick-1.png');
    expect(done.draft?.image?.type).toBe('image/png');
    expect(screenshot).toHaveBeenCalledWith(scene.root, expect.anything());
  });

  it('takes the geometry anew when the element moved before the screenshot, and keeps a comment typed meanwhile', async () => {
    const scene = world();
    const target = session();
    const running = capture(target, scene);
    await versioned(target);
    updateAnnotationDraft(target, 'pick-1', { annotation: { ...target.getSnapshot().draft!.annotation, comment: 'Why 42?' } });
    place(scene.cell, 150.5, 100, 70, 22);

    const done = await finished(running);
    expect(done.draft?.annotation).toMatchObject({ comment: 'Why 42?', capture: { status: 'captured', bounds: { x: 50, y: 50, width: 70, height: 22 } } });
  });

  it('finds an element the surface replaced by an identical one through its path', async () => {
    const scene = world();
    const target = session();
    const running = capture(target, scene);
    await versioned(target);
    const copy = scene.cell.cloneNode(true) as HTMLElement;
    place(copy, 140, 90, 60, 20);
    scene.cell.replaceWith(copy);

    expect((await finished(running)).draft).toMatchObject({ captureState: 'ready', annotation: { capture: { status: 'captured' } } });
  });

  const failures: {
    name: string;
    change?: (scene: World) => void;
    draw?: (scene: World, watch: SurfaceScreenshotWatch) => Promise<Blob>;
    error: string;
    drawn: boolean;
  }[] = [
    { name: 'a surface that keeps changing for 6 s', change: (scene) => (scene.changes = () => Date.now()), error: SURFACE_CHANGED, drawn: false },
    { name: 'the element removed', change: (scene) => scene.cell.remove(), error: SURFACE_CHANGED, drawn: false },
    { name: 'the element showing another value', change: (scene) => (scene.cell.textContent = '43'), error: SURFACE_CHANGED, drawn: false },
    { name: 'another element at its path', change: (scene) => scene.cell.replaceWith(Object.assign(document.createElement('th'), { textContent: '42' })), error: SURFACE_CHANGED, drawn: false },
    { name: 'the viewport gone', change: (scene) => (scene.root = null), error: SURFACE_CHANGED, drawn: false },
    {
      name: 'the surface changing while it is cloned',
      draw: (scene, watch) => {
        scene.changes = () => 1;
        return watch.hasChanged() ? Promise.reject(new AnnotationCaptureError('surface-changed')) : Promise.resolve(PNG);
      },
      error: SURFACE_CHANGED,
      drawn: true,
    },
    {
      name: 'the element removed while the surface is drawn',
      draw: (scene) => {
        scene.cell.remove();
        return Promise.resolve(PNG);
      },
      error: SURFACE_CHANGED,
      drawn: true,
    },
    { name: 'a PNG over 8 MiB', draw: () => Promise.resolve(new Blob([new Uint8Array(8 * 1024 * 1024 + 1)])), error: CAPTURE_FAILED, drawn: true },
    { name: 'no PNG at all', draw: () => Promise.resolve(new Blob([])), error: CAPTURE_FAILED, drawn: true },
    { name: 'an image that could not be embedded', draw: () => Promise.reject(new AnnotationCaptureError('missing-image')), error: 'Could not include an image of the surface.', drawn: true },
  ];

  it.each(failures)('fails the draft with its text after $name', async ({ change, draw, error, drawn }) => {
    const scene = world();
    const target = session();
    if (draw) screenshot.mockImplementation((_root, watch) => draw(scene, watch));
    const running = capture(target, scene);
    await versioned(target);
    change?.(scene);

    const done = await finished(running);
    expect(done.draft).toMatchObject({ captureState: 'failed', error, annotation: { capture: { status: 'omitted' } } });
    expect(done.draft?.image).toBeUndefined();
    expect(screenshot).toHaveBeenCalledTimes(drawn ? 1 : 0);
  });

  it('waits for a surface that settles within 6 s', async () => {
    const scene = world();
    const target = session();
    const running = capture(target, scene);
    await versioned(target);
    const settlesAt = Date.now() + 5_000;
    scene.changes = () => Math.min(Date.now(), settlesAt);

    expect((await finished(running)).draft).toMatchObject({ captureState: 'ready', annotation: { capture: { status: 'captured' } } });
  });

  const screenshotsOff: { name: string; when: (target: AnnotationSession, scene: World) => Promise<void> }[] = [
    { name: 'from the start', when: () => Promise.resolve() },
    {
      name: 'while the surface keeps changing',
      when: async (target, scene) => {
        await versioned(target);
        scene.changes = () => Date.now();
        await vi.advanceTimersByTimeAsync(1_000);
        setIncludeScreenshot(target, false);
      },
    },
    {
      name: 'while the surface is drawn',
      when: () => {
        screenshot.mockImplementation(() => {
          setIncludeScreenshot(sessionOf, false);
          return Promise.resolve(PNG);
        });
        return Promise.resolve();
      },
    },
  ];

  it.each(screenshotsOff)('leaves the draft ready without an image when screenshots are off $name', async ({ name, when }) => {
    const scene = world();
    const target = session({ includeScreenshot: name !== 'from the start' });
    const running = capture(target, scene);
    await when(target, scene);

    const done = await finished(running);
    expect(done.draft).toMatchObject({ captureState: 'ready', versionPending: false, annotation: { capture: { status: 'omitted' } } });
    expect(done.draft?.annotation.surface.version).toMatch(/^production:visible:1:[0-9a-f]{64}$/);
    expect(done.draft?.image).toBeUndefined();
    expect(done.draft?.error).toBeUndefined();
  });

  it('ends silently when its draft was removed while it waited', async () => {
    const scene = world();
    const target = session();
    const running = capture(target, scene);
    await versioned(target);
    removeAnnotationDrafts(target, ['pick-1']);

    const done = await finished(running);
    expect(done).toMatchObject({ draft: null, drafts: [], error: null });
    expect(screenshot).not.toHaveBeenCalled();
  });

  const commented = (id: string) => testDraft(id, `comment ${id}`);
  const refused: { name: string; state: Partial<AnnotationSessionState>; recapture?: boolean; error: string | null }[] = [
    {
      name: 'a fifth commented pick',
      state: { drafts: [commented('q1'), commented('q2'), commented('q3')], draft: commented('q4') },
      error: 'Puedes agregar hasta 4 anotaciones por mensaje. Quita una o envía este grupo.',
    },
    { name: 'a recapture of a draft from another surface', state: { draft: commented('q1'), isRecapturing: true }, error: 'Abre la App original para volver a capturar este comentario.' },
    { name: 'a recapture asked by the caller from another surface', state: { draft: commented('q1') }, recapture: true, error: 'Abre la App original para volver a capturar este comentario.' },
    { name: 'a pick while a turn is sent', state: { draft: commented('q1'), submitting: true }, error: null },
    { name: 'a pick while the drafts are read', state: { draft: commented('q1'), isRestoring: true }, error: null },
  ];

  it.each(refused)('refuses $name and keeps the drafts', async ({ state, recapture, error }) => {
    const scene = world();
    const target = session(state);
    const before = target.getSnapshot();

    await capture(target, scene, scene.cell, recapture);
    const after = target.getSnapshot();
    expect(after.error).toBe(error);
    expect(after.draft).toBe(before.draft);
    expect(after.drafts).toBe(before.drafts);
    expect(scene.link.pickedElements.size).toBe(0);
  });

  it('queues a commented draft, and replaces an uncommented one keeping its retry text and files', async () => {
    const scene = world();
    const files = [new File(['x'], 'a.txt')];
    const queued = session({ drafts: [commented('q1'), commented('q2')], draft: commented('q3'), includeScreenshot: false });
    await finished(capture(queued, scene));
    expect(queued.getSnapshot().drafts.map((draft) => draft.annotation.id)).toEqual(['q1', 'q2', 'q3']);
    expect(queued.getSnapshot().draft?.annotation).toMatchObject({ id: 'pick-1', comment: '' });

    const replaced = session({
      drafts: [commented('q1'), commented('q2'), commented('q3')],
      draft: testDraft('q4', ' ', { retryContent: 'the turn', retryFiles: files }),
      includeScreenshot: false,
    });
    await finished(capture(replaced, scene));
    expect(replaced.getSnapshot().drafts.map((draft) => draft.annotation.id)).toEqual(['q1', 'q2', 'q3']);
    expect(replaced.getSnapshot().draft).toMatchObject({ retryContent: 'the turn', retryFiles: files, annotation: { id: 'pick-2' } });
  });

  it("captures a draft's element again with its comment, or asks to reopen the surface once the element is gone", async () => {
    const scene = world();
    const target = session({ includeScreenshot: false });
    await finished(capture(target, scene));
    updateAnnotationDraft(target, 'pick-1', { annotation: { ...target.getSnapshot().draft!.annotation, comment: 'Why 42?' } });

    target.getSnapshot().draft?.recapture?.();
    await spinUntil(() => target.getSnapshot().draft?.annotation.id === 'pick-2' && target.getSnapshot().draft?.captureState === 'ready', 16);
    expect(target.getSnapshot().draft?.annotation).toMatchObject({ id: 'pick-2', comment: 'Why 42?' });
    expect(target.getSnapshot().drafts).toEqual([]);

    scene.cell.remove();
    target.getSnapshot().draft?.recapture?.();
    expect(target.getSnapshot()).toMatchObject({ error: 'Reopen the surface and select the element to capture it.', draft: { annotation: { id: 'pick-2' } } });
  });

  it('asks to reopen the surface when the viewport of the draft left', async () => {
    const scene = world();
    const target = session({ includeScreenshot: false });
    await finished(capture(target, scene));
    scene.root = null;

    target.getSnapshot().draft?.recapture?.();
    expect(target.getSnapshot().error).toBe('Reopen the surface and select the element to capture it.');
  });
});

describe('liveAnchorOf and findAnchoredElement', () => {
  const cases: { name: string; change: (scene: World) => void; found: boolean }[] = [
    { name: 'the same element', change: () => undefined, found: true },
    { name: 'an identical element put in its place', change: (scene) => scene.cell.replaceWith(scene.cell.cloneNode(true)), found: true },
    { name: 'another tag at the path', change: (scene) => scene.cell.replaceWith(Object.assign(document.createElement('th'), { textContent: '42' })), found: false },
    { name: 'another column key', change: (scene) => scene.cell.setAttribute('data-column-key', 'total'), found: false },
    { name: 'another row id', change: (scene) => scene.cell.parentElement?.setAttribute('data-row-id', 'r2'), found: false },
    { name: 'a path that no longer exists', change: (scene) => scene.cell.parentElement?.remove(), found: false },
  ];

  it.each(cases)('finds the element again: $name', ({ change, found }) => {
    const scene = world();
    const root = scene.root!;
    const anchor = liveAnchorOf(scene.cell, root, 'resource:c1:app:aa:1', 'production:visible:1:{}');
    expect(anchor).toEqual({ appId: 'resource:c1:app:aa:1', declarationKey: 'production:visible:1:{}', path: [0, 0, 1, 0], tagName: 'TD', columnKey: 'amount', rowId: 'r1' });
    change(scene);

    const element = findAnchoredElement(root, anchor!);
    expect(element === null ? null : element.outerHTML).toBe(found ? '<td id="cell" data-column-key="amount">42</td>' : null);
  });

  it('gives no anchor for an element outside the root', () => {
    const scene = world();
    expect(liveAnchorOf(document.getElementById('tab')!, scene.root!, 'k', 'd')).toBeUndefined();
  });
});
