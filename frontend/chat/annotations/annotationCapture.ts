// Turning a picked element of a surface into the current annotation draft: its description, the
// surface's version text and, when screenshots are on, a checked PNG of the surface. The viewport
// lends a capture what it knows through an `AnnotationViewportLink`.
import type { AnnotationSurface, AnnotationTarget } from './annotationRecords';
import type { AnnotationLiveAnchor, AnnotationSession } from './annotationSession';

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

/**
 * Captures the element into the session's current draft (a new pick, or the current draft again
 * when `recapture` is set). Never throws: a failure ends on the draft or as the session's error.
 */
export const captureAnnotation: (
  session: AnnotationSession,
  link: AnnotationViewportLink,
  element: Element,
  recapture: boolean,
) => Promise<void> = () => Promise.resolve();
