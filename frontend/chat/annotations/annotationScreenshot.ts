// The screenshot that goes with a comment: the surface's root drawn into a PNG with everything
// sensitive blanked. The screenshot library is loaded on the first capture, so pages that never
// capture carry none of it.
import type { Options } from 'modern-screenshot';
import { SCREENSHOT_STYLE_PROPERTIES } from '../../platform/screenshots';
import { ANNOTATION_EXCLUDE_SELECTOR } from './annotationElements';
import { AnnotationCaptureError } from './annotationTexts';

export const ANNOTATION_SCREENSHOT_TIMEOUT_MS = 10_000;
export const MAX_ANNOTATION_IMAGE_BYTES = 8 * 1024 * 1024;

const SKIPPED_TAGS: ReadonlySet<string> = new Set(['SCRIPT', 'STYLE', 'IFRAME']);

/** A 1 × 1 transparent GIF drawn where an image could not be embedded; the capture then fails. */
const PLACEHOLDER_IMAGE = 'data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7';

function isElement(node: Node): node is Element {
  return node.nodeType === Node.ELEMENT_NODE;
}

/** False for the nodes that never go into a screenshot: scripts, styles and frames. */
export function keepsInScreenshot(node: Node): boolean {
  return !isElement(node) || !SKIPPED_TAGS.has(node.tagName);
}

const TABLE_PARTS: ReadonlySet<string> = new Set(['TABLE', 'THEAD', 'TBODY', 'TFOOT']);

export interface ScreenshotCloneFilter {
  /** The library's filter: false for what the picture leaves out. */
  keeps: (node: Node) => boolean;
  /** Called with every cloned element, children first: sizes a table that lost rows to its remaining ones. */
  finish: (cloned: Node) => void;
}

/**
 * What of the root goes into its picture. The picture is the root's box, so an element that starts
 * at or below the box's bottom cannot show in it and is not cloned: a long table clones the rows on
 * screen, not all of them. Those elements come after the shown ones in the flow, and every clone
 * keeps its copied size, so what is shown keeps its place; only a table spreads its copied height
 * over the rows it kept, so a table (and its row groups) that lost rows takes the height of its
 * remaining rows. What lies right of the box stays: a wide table's row that lost its last cells
 * would spread its copied width over the others.
 */
export function screenshotCloneFilter(root: Element): ScreenshotCloneFilter {
  const box = root.getBoundingClientRect();
  const bottom = box.top + box.height;
  const shortened = new Set<Element>();
  // The kept table parts whose clones are not finished yet, innermost last.
  const openParts: Element[] = [];
  const keeps = (node: Node): boolean => {
    if (!keepsInScreenshot(node)) return false;
    if (!isElement(node)) return true;
    const rect = node.getBoundingClientRect();
    if (rect.top >= bottom) {
      const parent = node.parentElement;
      if (parent && TABLE_PARTS.has(parent.tagName)) shortened.add(parent);
      return false;
    }
    if (TABLE_PARTS.has(node.tagName)) openParts.push(node);
    return true;
  };
  const finish = (cloned: Node): void => {
    if (!isElement(cloned) || !TABLE_PARTS.has(cloned.tagName)) return;
    // The root's own clone was never filtered, so it finds no part of its own.
    const original = openParts.pop();
    if (!original || !shortened.has(original)) return;
    const style = (cloned as HTMLElement).style;
    style.removeProperty('height');
    style.removeProperty('block-size');
    const parent = original.parentElement;
    if (parent && TABLE_PARTS.has(parent.tagName)) shortened.add(parent);
  };
  return { keeps, finish };
}

/** Blanks one cloned node: an excluded element becomes invisible and empty, a field loses its value. */
export function blankClonedNode(node: Node): void {
  if (!isElement(node)) return;
  if (node.matches(ANNOTATION_EXCLUDE_SELECTOR)) {
    (node as HTMLElement).style.setProperty('visibility', 'hidden', 'important');
    node.replaceChildren();
  }
  if (node instanceof HTMLInputElement || node instanceof HTMLTextAreaElement) {
    node.removeAttribute('value');
    node.value = '';
    if (node instanceof HTMLTextAreaElement) node.replaceChildren();
  }
}

export interface SurfaceScreenshotWatch {
  /** True once the surface changed (or its viewport went) since the capture began. */
  hasChanged: () => boolean;
}

/** What the screenshot library is asked for; `failedImages` counts the images it could not embed. */
export function annotationScreenshotOptions(root: Element, watch: SurfaceScreenshotWatch): { options: Options; failedImages: () => number } {
  const { width, height } = root.getBoundingClientRect();
  const clones = screenshotCloneFilter(root);
  let failed = 0;
  const stopWhenChanged = () => {
    if (watch.hasChanged()) throw new AnnotationCaptureError('surface-changed');
  };
  const options: Options = {
    type: 'image/png',
    scale: 1,
    width: Math.floor(width),
    height: Math.floor(height),
    timeout: ANNOTATION_SCREENSHOT_TIMEOUT_MS,
    features: { restoreScrollPosition: true },
    includeStyleProperties: [...SCREENSHOT_STYLE_PROPERTIES],
    filter: clones.keeps,
    onCloneEachNode: (cloned) => {
      stopWhenChanged();
      clones.finish(cloned);
      blankClonedNode(cloned);
    },
    onCloneNode: stopWhenChanged,
    fetch: {
      placeholderImage: () => {
        failed += 1;
        return PLACEHOLDER_IMAGE;
      },
    },
  };
  return { options, failedImages: () => failed };
}

function timeLimit(): { expired: Promise<never>; stop: () => void } {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const expired = new Promise<never>((_resolve, reject) => {
    timer = setTimeout(() => reject(new AnnotationCaptureError('invalid-image')), ANNOTATION_SCREENSHOT_TIMEOUT_MS);
  });
  return { expired, stop: () => clearTimeout(timer) };
}

/**
 * A PNG of the surface's root. Fails with "surface-changed" when the surface changes while it is
 * cloned, "missing-image" when one of its images cannot be embedded and "invalid-image" when no
 * PNG comes within the time limit or it is over 8 MiB.
 */
export async function captureSurfaceScreenshot(root: HTMLElement, watch: SurfaceScreenshotWatch): Promise<Blob> {
  const { options, failedImages } = annotationScreenshotOptions(root, watch);
  const limit = timeLimit();
  try {
    const drawing = import('modern-screenshot').then(({ domToBlob }) => domToBlob(root, options));
    // A drawing that fails after the time limit has nobody left to tell.
    drawing.catch(() => undefined);
    const blob = await Promise.race([drawing, limit.expired]);
    if (failedImages() > 0) throw new AnnotationCaptureError('missing-image');
    if (blob.size === 0 || blob.size > MAX_ANNOTATION_IMAGE_BYTES) throw new AnnotationCaptureError('invalid-image');
    return blob;
  } finally {
    limit.stop();
  }
}

/** The screenshot as the file a draft carries. */
export function annotationImageFile(image: Blob, annotationId: string): File {
  return new File([image], `anotacion-${annotationId}.png`, { type: 'image/png' });
}
