// The automatic screenshot of a feedback report: what the user sees in front, drawn into a PNG. The
// screenshot library is loaded on the first capture, so pages that never report carry none of it.
import type { Options } from 'modern-screenshot';
import { SCREENSHOT_STYLE_PROPERTIES } from '../../platform/screenshots';

export const FEEDBACK_SCREENSHOT_MAX_WIDTH = 1600;

/** True for a dialog shown as a modal; a document that cannot tell counts every open dialog. */
function isModal(dialog: HTMLDialogElement): boolean {
  try {
    return dialog.matches(':modal');
  } catch {
    return true;
  }
}

/** The open modal dialog holding the focus, else the last open modal one, else the body. */
export function feedbackScreenshotTarget(document: Document): HTMLElement {
  const modals = [...document.querySelectorAll('dialog[open]')].filter(
    (dialog): dialog is HTMLDialogElement => dialog instanceof HTMLDialogElement && isModal(dialog),
  );
  const focused = document.activeElement;
  const holdingFocus = focused ? modals.find((dialog) => dialog.contains(focused)) : undefined;
  return holdingFocus ?? modals.at(-1) ?? document.body;
}

/** The scale that keeps an element of this width within the maximum width. */
export function feedbackScreenshotScale(element: Pick<HTMLElement, 'scrollWidth' | 'clientWidth'>, innerWidth: number, maxWidth = FEEDBACK_SCREENSHOT_MAX_WIDTH): number {
  const width = element.scrollWidth || element.clientWidth || innerWidth || maxWidth;
  return width > maxWidth ? maxWidth / width : 1;
}

interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** How an element stands on the screen, as far as its picture needs. */
interface Placed {
  /** Some of the element's box can show. */
  shows: boolean;
  /** Where its children can show: the area it stands in, cut to its own box when it clips what overflows. */
  area: Box;
  top: number;
  /** Placed out of the flow (absolute or fixed), so it moves nothing else. */
  isOutOfFlow: boolean;
  /** It lays its children out one below the other from its top: taking away the last ones moves none of the others. */
  stacksDown: boolean;
  grows: boolean;
  /** One of the children it keeps grows into free space, which taking away later children would leave. */
  hasGrowingChild: boolean;
}

const overlaps = (box: Box, area: Box) => box.right > area.left && box.left < area.right && box.bottom > area.top && box.top < area.bottom;

const cut = (box: Box, area: Box): Box => ({
  left: Math.max(box.left, area.left),
  top: Math.max(box.top, area.top),
  right: Math.min(box.right, area.right),
  bottom: Math.min(box.bottom, area.bottom),
});

/**
 * The boxes whose content may go when they cannot show: they keep their copied size without it. An
 * inline box's size comes from its text, and a row group's is not kept by a copied height, so
 * those keep their content.
 */
const SIZED_DISPLAYS: ReadonlySet<string> = new Set(['block', 'flow-root', 'flex', 'grid', 'list-item', 'table', 'table-row', 'table-cell']);
const BLOCK_FLOWS: ReadonlySet<string> = new Set(['block', 'flow-root', 'list-item']);
const CLIPPING_OVERFLOWS: ReadonlySet<string> = new Set(['auto', 'scroll', 'hidden', 'clip']);
const FLEX_STARTS: ReadonlySet<string> = new Set(['normal', 'flex-start', 'start']);

function stacksDown(style: CSSStyleDeclaration): boolean {
  if (style.columnCount !== 'auto' && style.columnCount !== '') return false;
  if (BLOCK_FLOWS.has(style.display)) return true;
  return style.display === 'flex' && style.flexDirection === 'column' && style.flexWrap === 'nowrap' && FLEX_STARTS.has(style.justifyContent);
}

/**
 * What of the target goes into its picture. The pages behind a report hold thousands of elements
 * of which a few hundred show, and every cloned element costs the picture, so only what can show
 * is cloned whole. What can be seen is the target's box, cut by every area around an element that
 * clips what overflows (a scrolled thread, a long document in the panel):
 * - an element wholly outside it keeps its box, with its copied size, so that what shows keeps
 *   its place, but not its content;
 * - where children stack down from their parent's top (a block, a flex column that starts at the
 *   top and whose kept children do not grow), a child that starts below it goes altogether, since
 *   taking away the last children moves none of the others.
 * Elements placed out of the flow (absolute or fixed) are judged against the target's box alone,
 * since the areas they escape are not known here; an element without a box of its own, or an
 * inline one, keeps its content.
 */
export function visibleContentFilter(target: Element): (node: Node) => boolean {
  const targetBox = target.getBoundingClientRect();
  const root: Placed = {
    shows: true,
    area: { left: targetBox.left, top: targetBox.top, right: targetBox.right, bottom: targetBox.bottom },
    top: targetBox.top,
    isOutOfFlow: false,
    stacksDown: false,
    grows: false,
    hasGrowingChild: false,
  };
  const known = new WeakMap<Element, Placed>([[target, root]]);
  const placedOf = (element: Element | null): Placed => {
    if (element === null) return root;
    const remembered = known.get(element);
    if (remembered !== undefined) return remembered;
    const style = getComputedStyle(element);
    const isOutOfFlow = style.position === 'absolute' || style.position === 'fixed';
    const around = isOutOfFlow ? root.area : placedOf(element.parentElement).area;
    const box = element.getBoundingClientRect();
    const sized = SIZED_DISPLAYS.has(style.display) && box.width > 0 && box.height > 0;
    const clips = CLIPPING_OVERFLOWS.has(style.overflowX) || CLIPPING_OVERFLOWS.has(style.overflowY);
    const placed: Placed = {
      shows: !sized || overlaps(box, around),
      area: clips && sized ? cut(box, around) : around,
      top: box.top,
      isOutOfFlow,
      stacksDown: sized && stacksDown(style),
      grows: style.flexGrow !== '0' && style.flexGrow !== '',
      hasGrowingChild: false,
    };
    known.set(element, placed);
    return placed;
  };
  return (node) => {
    const parent = node.parentElement;
    if (parent === null) return true;
    const outer = placedOf(parent);
    if (!outer.shows) return false;
    if (!outer.stacksDown || !(node instanceof Element)) return true;
    const own = placedOf(node);
    if (!own.isOutOfFlow && !outer.hasGrowingChild && own.top >= outer.area.bottom) return false;
    if (own.grows) outer.hasGrowingChild = true;
    return true;
  };
}

/**
 * What the screenshot library is asked for: the styles that shape the page, the scroll positions
 * of what is scrolled (else every scrolled area shows its top) and only the content that can show.
 * The library drops the root's margins, so the root is drawn at the picture's corner.
 */
export function feedbackScreenshotOptions(target: HTMLElement, scale: number): Options {
  return {
    scale,
    type: 'image/png',
    includeStyleProperties: [...SCREENSHOT_STYLE_PROPERTIES],
    features: { restoreScrollPosition: true },
    style: { margin: '0' },
    filter: visibleContentFilter(target),
  };
}

/** A PNG of the element (by default the screen in front), or null when it cannot be drawn. */
export async function captureFeedbackScreenshot(element?: HTMLElement, maxWidth = FEEDBACK_SCREENSHOT_MAX_WIDTH): Promise<Blob | null> {
  try {
    const target = element ?? feedbackScreenshotTarget(document);
    const scale = feedbackScreenshotScale(target, window.innerWidth, maxWidth);
    const { domToBlob } = await import('modern-screenshot');
    const blob = await domToBlob(target, feedbackScreenshotOptions(target, scale));
    return blob.size > 0 ? blob : null;
  } catch (error) {
    // Kept in the page's diagnostics, so the report that goes without a picture tells why.
    console.warn('The feedback screenshot could not be taken', error);
    return null;
  }
}
