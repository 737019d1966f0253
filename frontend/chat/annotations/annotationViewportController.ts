// What a mounted annotation viewport does with its surface while it is active: it reports the
// surface's box and the outline to the annotation session (measured at most once a frame), counts
// the surface's changes, follows the pointer, and in ask mode keeps the surface's own clicks and
// keys from it, turning a click (or Enter or Space) into a pick that is captured.
import { captureAnnotation, findAnchoredElement, type AnnotationViewportLink } from './annotationCapture';
import { ANNOTATION_MUTATION_OPTIONS, annotationElementBox, boxOf, isEmptyBox, isSignificantMutation, windowClippedBox, type AnnotationPoint } from './annotationElements';
import type { AnnotationSurface, AnnotationTarget } from './annotationRecords';
import type { AnnotationHighlight, AnnotationSession, AnnotationSessionState } from './annotationSession';
import { annotationDeclarationKey, annotationSurfaceKey } from './annotationSurfaces';

export type AnnotationPick = (element: Element, root: Element, point?: AnnotationPoint) => Element | null;

export interface AnnotationViewportOptions {
  session: AnnotationSession;
  /** The viewport's wrapper element. */
  wrapper: HTMLElement;
  surface: AnnotationSurface;
  snapshot: unknown;
  describe: (element: Element, root: Element) => AnnotationTarget;
  pick: AnnotationPick;
  resolveTitle?: ((element: Element) => string | null | undefined) | undefined;
  /** The root is the visible tab panel inside the wrapper, not the wrapper. */
  captureActivePanel: boolean;
}

/** The events a surface does not see in ask mode (keys other than Enter and Space still pass). */
export const INTERCEPTED_EVENTS = ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'click', 'dblclick', 'contextmenu', 'keydown', 'keyup'] as const;

const PICK_KEYS: ReadonlySet<string> = new Set(['Enter', ' ']);

/** The first tab panel inside the wrapper that is not hidden. */
export function activeTabPanel(wrapper: Element): HTMLElement | null {
  for (const panel of wrapper.querySelectorAll<HTMLElement>('[role=tabpanel]')) {
    if (!panel.hidden) return panel;
  }
  return null;
}

/** No draft, a draft being chosen again, or a draft of another surface: the next pick starts here. */
function isChoosing(state: AnnotationSessionState, surfaceKey: string): boolean {
  return state.draft === null || state.selecting || annotationSurfaceKey(state.draft.annotation.surface) !== surfaceKey;
}

/**
 * What to outline: nothing outside ask mode (nothing draws it then, and a pointer crossing a
 * panel must not describe elements or wake the session's readers), else the pick under the
 * pointer while choosing, else the current draft's element.
 */
function outlineMode(state: AnnotationSessionState, surfaceKey: string): 'none' | 'pointer' | 'draft' {
  if (!state.active) return 'none';
  return isChoosing(state, surfaceKey) ? 'pointer' : 'draft';
}

function sameJson(a: unknown, b: unknown): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

function isMouseEvent(event: Event): event is MouseEvent {
  return 'clientX' in event;
}

/** Starts the viewport's work; the returned function ends it and clears the session's geometry. */
export function startAnnotationViewport(options: AnnotationViewportOptions): () => void {
  const { session, wrapper, surface, snapshot, describe, pick, resolveTitle, captureActivePanel } = options;
  const view = wrapper.ownerDocument.defaultView ?? window;
  const surfaceKey = annotationSurfaceKey(surface);
  let root: HTMLElement | null = null;
  let left = false;
  let changes = 0;
  let frame: number | null = null;
  let pointer: AnnotationPoint | null = null;
  let pointed: Element | null = null;
  // The label of the last picked element under the pointer, so a move within it describes nothing again.
  let labelled: { element: Element; label: string } | null = null;
  let detachRoot: (() => void) | null = null;
  let writingGeometry = false;

  const link: AnnotationViewportLink = {
    surface,
    snapshot,
    surfaceKey,
    declarationKey: annotationDeclarationKey(surface, snapshot),
    root: () => (left ? null : root),
    changeCount: () => changes,
    describe,
    ...(resolveTitle ? { resolveTitle: (element: Element) => resolveTitle(element) ?? undefined } : {}),
    pickedElements: new Map(),
  };

  /** Writes what was just measured; that change of the session calls for no second measure. */
  const writeOwnGeometry = (update: Partial<AnnotationSessionState>) => {
    writingGeometry = true;
    try {
      session.update(update);
    } finally {
      writingGeometry = false;
    }
  };

  const report = (geometry: Pick<AnnotationSessionState, 'surfaceVisible' | 'surfaceBounds' | 'highlight'>) => {
    const state = session.getSnapshot();
    const update: Partial<AnnotationSessionState> = {};
    if (state.surfaceVisible !== geometry.surfaceVisible) update.surfaceVisible = geometry.surfaceVisible;
    if (!sameJson(state.surfaceBounds, geometry.surfaceBounds)) update.surfaceBounds = geometry.surfaceBounds;
    if (!sameJson(state.highlight, geometry.highlight)) update.highlight = geometry.highlight;
    if (Object.keys(update).length > 0) writeOwnGeometry(update);
  };

  const labelOf = (element: Element, at: Element): string => {
    if (labelled?.element !== element) labelled = { element, label: describe(element, at).label };
    return labelled.label;
  };

  /** The outline of what a pick at the pointed element gives, or null. */
  const pickedHighlight = (at: HTMLElement): AnnotationHighlight | null => {
    if (pointer === null) return null;
    const under = (typeof at.ownerDocument.elementFromPoint === 'function' ? at.ownerDocument.elementFromPoint(pointer.x, pointer.y) : null) ?? pointed;
    const element = under && at.contains(under) ? pick(under, at, pointer) : null;
    if (!element) return null;
    const box = annotationElementBox(element, at);
    return isEmptyBox(box) ? null : { ...box, label: labelOf(element, at) };
  };

  /** The outline of the current draft's element, found again when the surface was rebuilt. */
  const draftHighlight = (at: HTMLElement, state: AnnotationSessionState): AnnotationHighlight | null => {
    const draft = state.draft;
    if (!draft) return null;
    const remembered = link.pickedElements.get(draft.annotation.id);
    const anchor = draft.liveAnchor;
    const element =
      remembered && at.contains(remembered)
        ? remembered
        : anchor && anchor.appId === surfaceKey && anchor.declarationKey === link.declarationKey
          ? findAnchoredElement(at, anchor)
          : null;
    if (!element) return null;
    return { ...annotationElementBox(element, at), label: draft.annotation.target.label };
  };

  const measure = () => {
    frame = null;
    if (left) return;
    if (!root) {
      report({ surfaceVisible: false, surfaceBounds: null, highlight: null });
      return;
    }
    const rect = root.getBoundingClientRect();
    const surfaceVisible = rect.width > 0 && rect.height > 0;
    const state = session.getSnapshot();
    const mode = surfaceVisible ? outlineMode(state, surfaceKey) : 'none';
    const highlight = mode === 'pointer' ? pickedHighlight(root) : mode === 'draft' ? draftHighlight(root, state) : null;
    report({ surfaceVisible, surfaceBounds: windowClippedBox(boxOf(rect), view), highlight });
  };

  const scheduleMeasure = () => {
    if (left || frame !== null) return;
    frame = view.requestAnimationFrame(measure);
  };

  const changed = () => {
    changes += 1;
    scheduleMeasure();
  };

  const onPointerMove = (event: PointerEvent) => {
    if (!root) return;
    pointer = { x: event.clientX, y: event.clientY };
    pointed = event.target instanceof Element ? event.target : null;
    if (outlineMode(session.getSnapshot(), surfaceKey) !== 'pointer') return;
    const highlight = pickedHighlight(root);
    if (!sameJson(session.getSnapshot().highlight, highlight)) writeOwnGeometry({ highlight });
  };

  const onPointerLeave = () => {
    pointer = null;
    pointed = null;
    if (outlineMode(session.getSnapshot(), surfaceKey) === 'pointer' && session.getSnapshot().highlight !== null) session.update({ highlight: null });
  };

  const onIntercepted = (event: Event) => {
    const state = session.getSnapshot();
    if (!state.active || !root) return;
    const isKey = event.type === 'keydown' || event.type === 'keyup';
    if (isKey && !PICK_KEYS.has((event as KeyboardEvent).key)) return;
    event.preventDefault();
    event.stopPropagation();
    const picks = event.type === 'click' || event.type === 'keydown';
    if (!picks || !isChoosing(state, surfaceKey) || !(event.target instanceof Element)) return;
    const point = isMouseEvent(event) ? { x: event.clientX, y: event.clientY } : undefined;
    const element = pick(event.target, root, point);
    if (element) void captureAnnotation(session, link, element, false);
  };

  const attachRoot = (next: HTMLElement) => {
    const observer = new MutationObserver((records) => {
      if (isSignificantMutation(records)) changed();
    });
    observer.observe(next, ANNOTATION_MUTATION_OPTIONS);
    let resizes: ResizeObserver | null = null;
    if (typeof ResizeObserver === 'function') {
      let first = true;
      resizes = new ResizeObserver(() => {
        // The observer reports the size it starts with: that is no change.
        if (first) first = false;
        else changed();
      });
      resizes.observe(next);
    }
    next.addEventListener('scroll', changed, true);
    next.addEventListener('pointermove', onPointerMove, true);
    next.addEventListener('pointerleave', onPointerLeave);
    for (const type of INTERCEPTED_EVENTS) next.addEventListener(type, onIntercepted, true);
    return () => {
      observer.disconnect();
      resizes?.disconnect();
      next.removeEventListener('scroll', changed, true);
      next.removeEventListener('pointermove', onPointerMove, true);
      next.removeEventListener('pointerleave', onPointerLeave);
      for (const type of INTERCEPTED_EVENTS) next.removeEventListener(type, onIntercepted, true);
    };
  };

  const findRoot = () => {
    const next = captureActivePanel ? activeTabPanel(wrapper) : wrapper;
    if (next === root) return;
    detachRoot?.();
    detachRoot = null;
    root = next;
    pointer = null;
    pointed = null;
    labelled = null;
    if (root) detachRoot = attachRoot(root);
    changed();
  };

  findRoot();
  // The visible tab panel changes as panels come, go, hide and show.
  const panels = captureActivePanel ? new MutationObserver(findRoot) : null;
  panels?.observe(wrapper, { childList: true, subtree: true, attributes: true, attributeFilter: ['hidden', 'role'] });
  // The session changes with every key typed in the composer; only what decides the outline, and
  // geometry that another writer changed, calls for a measure.
  const outlineInputs = (state: AnnotationSessionState) => [state.active, state.selecting, state.draft, state.surfaceVisible, state.surfaceBounds, state.highlight];
  let seen = outlineInputs(session.getSnapshot());
  const unsubscribe = session.subscribe(() => {
    const next = outlineInputs(session.getSnapshot());
    if (next.every((value, index) => Object.is(value, seen[index]))) return;
    seen = next;
    if (!writingGeometry) scheduleMeasure();
  });
  view.addEventListener('resize', scheduleMeasure);
  scheduleMeasure();

  return () => {
    left = true;
    if (frame !== null) view.cancelAnimationFrame(frame);
    frame = null;
    panels?.disconnect();
    detachRoot?.();
    detachRoot = null;
    unsubscribe();
    view.removeEventListener('resize', scheduleMeasure);
    link.pickedElements.clear();
    session.update({ surfaceVisible: false, surfaceBounds: null, highlight: null });
  };
}
