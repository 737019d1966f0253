// Turning a picked element of a surface into the current annotation draft: its description, the
// surface's version text and, when screenshots are on, a checked PNG of the surface. The viewport
// lends a capture what it knows through an `AnnotationViewportLink`.
import { annotationElementBox, isEmptyBox } from './annotationElements';
import { queueAnnotationDraft, updateAnnotationDraft } from './annotationOperations';
import { MAX_ANNOTATION_DRAFTS, type Annotation, type AnnotationBounds, type AnnotationCaptureRecord, type AnnotationSurface, type AnnotationTarget } from './annotationRecords';
import {
  MAX_ANNOTATION_IMAGE_BYTES,
  annotationImageFile,
  captureSurfaceScreenshot,
  type SurfaceScreenshotWatch,
} from './annotationScreenshot';
import { sortedAnnotationDrafts, type AnnotationDraft, type AnnotationLiveAnchor, type AnnotationSession } from './annotationSession';
import { annotationSnapshotVersion, annotationSurfaceKey } from './annotationSurfaces';
import { ANNOTATION_CAPTURE_TEXTS, AnnotationCaptureError, captureErrorMessage } from './annotationTexts';

/** What a mounted viewport lends a capture; it outlives nothing: `root()` is null once it left. */
export interface AnnotationViewportLink {
  surface: AnnotationSurface;
  snapshot: unknown;
  /** `annotationSurfaceKey(surface)`. */
  surfaceKey: string;
  /** `annotationDeclarationKey(surface, snapshot)`. */
  declarationKey: string;
  /** The current root, or null once the viewport was removed or left. */
  root: () => HTMLElement | null;
  /** Grows with every significant mutation, resize or scroll of the root. */
  changeCount: () => number;
  describe: (element: Element, root: Element) => AnnotationTarget;
  resolveTitle?: (element: Element) => string | undefined;
  /** The element each draft (by annotation id) was picked from, while the viewport lives. */
  pickedElements: Map<string, Element>;
}

/** The child-index path from the root to the element, or null when it is not inside the root. */
export function childIndexPath(element: Element, root: Element): number[] | null {
  const path: number[] = [];
  let node: Element = element;
  while (node !== root) {
    const parent = node.parentElement;
    if (!parent) return null;
    path.unshift(Array.from(parent.children).indexOf(node));
    node = parent;
  }
  return path;
}

/** How to find the element again after the surface reloads. */
export function liveAnchorOf(element: Element, root: Element, surfaceKey: string, declarationKey: string): AnnotationLiveAnchor | undefined {
  const path = childIndexPath(element, root);
  if (!path) return undefined;
  const columnKey = element.getAttribute('data-column-key') ?? undefined;
  const rowId = element.closest('[data-row-id]')?.getAttribute('data-row-id') ?? undefined;
  return {
    appId: surfaceKey,
    declarationKey,
    path,
    tagName: element.tagName,
    ...(columnKey !== undefined ? { columnKey } : {}),
    ...(rowId !== undefined ? { rowId } : {}),
  };
}

/** The element an anchor points at, when its tag, column key and row id still match. */
export function findAnchoredElement(root: Element, anchor: AnnotationLiveAnchor): Element | null {
  let node: Element | undefined = root;
  for (const index of anchor.path) {
    node = node.children[index];
    if (!node) return null;
  }
  if (node.tagName !== anchor.tagName) return null;
  if ((node.getAttribute('data-column-key') ?? undefined) !== anchor.columnKey) return null;
  const rowId = node.closest('[data-row-id]')?.getAttribute('data-row-id') ?? undefined;
  return rowId === anchor.rowId ? node : null;
}

/** What a capture waits on and draws with; tests replace them. */
export interface AnnotationCaptureDeps {
  screenshot?: (root: HTMLElement, watch: SurfaceScreenshotWatch) => Promise<Blob>;
  now?: () => Date;
  /** Resolves after the next animation frame and a zero timer, once the surface has rendered. */
  nextFrame?: () => Promise<void>;
  newId?: () => string;
}

/** How often, and how long at most, a capture waits for the surface to stop changing. */
export const SURFACE_STABLE_STEP_MS = 100;
export const SURFACE_STABLE_LIMIT_MS = 6_000;

function afterNextFrame(): Promise<void> {
  return new Promise((resolve) => {
    requestAnimationFrame(() => {
      setTimeout(resolve, 0);
    });
  });
}

function pause(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/** The page's "surface" parameter: the panel surface a draft returns to. */
function pageSurfaceToken(): string | undefined {
  return new URLSearchParams(window.location.search).get('surface') ?? undefined;
}

function findDraft(session: AnnotationSession, id: string): AnnotationDraft | undefined {
  const state = session.getSnapshot();
  return state.draft?.annotation.id === id ? state.draft : state.drafts.find((draft) => draft.annotation.id === id);
}

interface CaptureGeometry {
  width: number;
  height: number;
  bounds: AnnotationBounds;
}

/** The element's box relative to the root, and the root's size rounded down; null for an empty box. */
function geometryOf(element: Element, root: Element): CaptureGeometry | null {
  const box = annotationElementBox(element, root);
  if (isEmptyBox(box)) return null;
  const rootBox = root.getBoundingClientRect();
  return {
    width: Math.floor(rootBox.width),
    height: Math.floor(rootBox.height),
    bounds: { x: box.x - rootBox.left, y: box.y - rootBox.top, width: box.width, height: box.height },
  };
}

/** The capture gave up without a word: its draft went, or screenshots were switched off. */
class CaptureEnded extends Error {}

/** The running part of one capture: its draft's id and what it checks after every wait. */
class CaptureRun {
  constructor(
    private readonly session: AnnotationSession,
    private readonly link: AnnotationViewportLink,
    readonly id: string,
    private readonly picked: Element,
    private readonly pickedTarget: string,
    private readonly anchor: AnnotationLiveAnchor | undefined,
  ) {}

  draft(): AnnotationDraft {
    const draft = findDraft(this.session, this.id);
    if (!draft) throw new CaptureEnded();
    return draft;
  }

  /** After a wait for the screenshot: the draft is still there, screenshots are still on. */
  stillWanted(): void {
    this.draft();
    if (!this.session.getSnapshot().includeScreenshot) throw new CaptureEnded();
  }

  root(): HTMLElement {
    const root = this.link.root();
    if (!root) throw new AnnotationCaptureError('surface-changed');
    return root;
  }

  /** The picked element found again, unchanged in tag and description, with its geometry now. */
  refind(root: HTMLElement): CaptureGeometry {
    const remembered = this.link.pickedElements.get(this.id) ?? this.picked;
    const element = root.contains(remembered) ? remembered : this.anchor ? findAnchoredElement(root, this.anchor) : null;
    const geometry = element && element.tagName === this.picked.tagName && JSON.stringify(this.link.describe(element, root)) === this.pickedTarget ? geometryOf(element, root) : null;
    if (!geometry) throw new AnnotationCaptureError('surface-changed');
    return geometry;
  }

  /** Waits until the change counter holds still for one step; fails when it never does in time. */
  async untilStable(): Promise<void> {
    let previous = this.link.changeCount();
    for (let waited = 0; waited < SURFACE_STABLE_LIMIT_MS; ) {
      await pause(SURFACE_STABLE_STEP_MS);
      waited += SURFACE_STABLE_STEP_MS;
      this.stillWanted();
      this.root();
      const current = this.link.changeCount();
      if (current === previous) return;
      previous = current;
    }
    throw new AnnotationCaptureError('surface-changed');
  }

  update(changes: Partial<AnnotationDraft>): void {
    updateAnnotationDraft(this.session, this.id, changes);
  }

  updateCapture(capture: Partial<AnnotationCaptureRecord>, changes: Partial<AnnotationDraft> = {}): void {
    const { annotation } = this.draft();
    this.update({ ...changes, annotation: { ...annotation, capture: { ...annotation.capture, ...capture } } });
  }
}

/** Refuses a capture the session cannot take; the reason becomes the session's error. */
function refusal(session: AnnotationSession, link: AnnotationViewportLink, recapture: boolean): string | null {
  const state = session.getSnapshot();
  if (recapture) {
    return state.draft && annotationSurfaceKey(state.draft.annotation.surface) !== link.surfaceKey ? ANNOTATION_CAPTURE_TEXTS.recaptureElsewhere : null;
  }
  const commented = sortedAnnotationDrafts(state).filter((draft) => draft.annotation.comment.trim() !== '').length;
  return commented >= MAX_ANNOTATION_DRAFTS ? ANNOTATION_CAPTURE_TEXTS.limitExceeded(MAX_ANNOTATION_DRAFTS) : null;
}

/**
 * Captures the element into the session's current draft (a new pick, or the current draft again
 * when `recapture` is set). Never throws: a failure ends on the draft or as the session's error.
 */
export async function captureAnnotation(
  session: AnnotationSession,
  link: AnnotationViewportLink,
  element: Element,
  recapture: boolean,
  deps: AnnotationCaptureDeps = {},
): Promise<void> {
  let run: CaptureRun | null = null;
  try {
    run = startCapture(session, link, element, recapture, deps);
    if (run) await finishCapture(session, link, run, deps);
  } catch (failure) {
    if (failure instanceof CaptureEnded) return;
    if (!run) {
      session.update({ error: captureErrorMessage(failure, 'capture') });
      return;
    }
    const draft = findDraft(session, run.id);
    // A screenshot switched off meanwhile left the draft ready without one: its failure no longer matters.
    if (!draft || (draft.captureState === 'ready' && !session.getSnapshot().includeScreenshot)) return;
    // A version that could not be worked out stays the surface's own; it is no longer pending.
    run.update({ captureState: 'failed', error: captureErrorMessage(failure, 'capture'), versionPending: false });
  }
}

/** Makes the picked element the current draft, or refuses it; null when nothing is to be captured. */
function startCapture(session: AnnotationSession, link: AnnotationViewportLink, element: Element, recapture: boolean, deps: AnnotationCaptureDeps): CaptureRun | null {
  const state = session.getSnapshot();
  if (state.submitting || state.isRestoring) return null;
  const isRecapture = (recapture || state.isRecapturing) && state.draft !== null;
  const refused = refusal(session, link, isRecapture);
  if (refused) {
    session.update({ error: refused });
    return null;
  }
  // An uncommented current draft is not queued: the new pick takes its place.
  if (!isRecapture) queueAnnotationDraft(session);
  const root = link.root();
  if (!root) return null;
  const geometry = geometryOf(element, root);
  if (!geometry) return null;
  const previous = session.getSnapshot().draft;
  const id = (deps.newId ?? (() => crypto.randomUUID()))();
  const title = link.resolveTitle?.(element) || link.surface.title;
  const target = link.describe(element, root);
  const annotation = JSON.parse(
    JSON.stringify({
      id,
      comment: isRecapture && previous ? previous.annotation.comment : '',
      capturedAt: (deps.now ?? (() => new Date()))().toISOString(),
      surface: { ...link.surface, title },
      target,
      capture: { status: 'omitted', ...geometry },
    } satisfies Annotation),
  ) as Annotation;
  const anchor = link.surfaceKey ? liveAnchorOf(element, root, link.surfaceKey, link.declarationKey) : undefined;
  const surfaceToken = pageSurfaceToken();
  const draft: AnnotationDraft = {
    annotation,
    ...(surfaceToken !== undefined ? { surfaceToken } : {}),
    captureState: 'pending',
    versionPending: true,
    ...(previous?.retryContent !== undefined ? { retryContent: previous.retryContent } : {}),
    ...(previous?.retryFiles !== undefined ? { retryFiles: previous.retryFiles } : {}),
    recapture: () => recaptureElement(session, link, id, element, deps),
    ...(anchor ? { liveAnchor: anchor } : {}),
  };
  link.pickedElements.set(id, element);
  const rootBox = root.getBoundingClientRect();
  const { bounds } = geometry;
  session.update({
    draft,
    selecting: false,
    isRecapturing: false,
    highlight: { x: bounds.x + rootBox.left, y: bounds.y + rootBox.top, width: bounds.width, height: bounds.height },
    error: null,
  });
  return new CaptureRun(session, link, id, element, JSON.stringify(target), anchor);
}

/** Captures a draft's element again: the remembered one while it is in the root, else the picked one. */
function recaptureElement(session: AnnotationSession, link: AnnotationViewportLink, id: string, picked: Element, deps: AnnotationCaptureDeps): void {
  const root = link.root();
  const remembered = link.pickedElements.get(id);
  const element = root && remembered && root.contains(remembered) ? remembered : root?.contains(picked) ? picked : null;
  if (!element) {
    session.update({ error: ANNOTATION_CAPTURE_TEXTS.recaptureGone });
    return;
  }
  void captureAnnotation(session, link, element, true, deps);
}

/** The version text, then, with screenshots on, the checked screenshot of the surface. */
async function finishCapture(session: AnnotationSession, link: AnnotationViewportLink, run: CaptureRun, deps: AnnotationCaptureDeps): Promise<void> {
  const screenshotsAtStart = session.getSnapshot().includeScreenshot;
  await (deps.nextFrame ?? afterNextFrame)();
  run.draft();
  const version = await annotationSnapshotVersion(link.surface, link.snapshot);
  const { annotation } = run.draft();
  run.update({ annotation: { ...annotation, surface: { ...annotation.surface, version } }, versionPending: false });
  if (!screenshotsAtStart || !session.getSnapshot().includeScreenshot) {
    run.update({ captureState: 'ready' });
    return;
  }
  await run.untilStable();
  const root = run.root();
  run.refind(root);
  const countAtStart = link.changeCount();
  const watch: SurfaceScreenshotWatch = { hasChanged: () => link.changeCount() !== countAtStart || link.root() !== root };
  const image = await (deps.screenshot ?? captureSurfaceScreenshot)(root, watch);
  if (image.size === 0 || image.size > MAX_ANNOTATION_IMAGE_BYTES) throw new AnnotationCaptureError('invalid-image');
  run.stillWanted();
  if (run.root() !== root) throw new AnnotationCaptureError('surface-changed');
  const geometry = run.refind(root);
  run.updateCapture({ status: 'captured', ...geometry }, { image: annotationImageFile(image, run.id), captureState: 'ready' });
}
