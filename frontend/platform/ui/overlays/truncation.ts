// Finding text that the page cuts off, for the page-wide truncation tooltip.

export const TRUNCATION_TOOLTIP_DELAY_MS = 300;
export const TRUNCATION_TOOLTIP_GAP_PX = 4;
export const TRUNCATION_TOOLTIP_MARGIN_PX = 8;

const MAX_ANCESTORS = 4;
const OPTED_OUT_SELECTOR = '[data-truncated-text], [data-no-truncation-tooltip]';
const TEXT_INPUT_TYPES = new Set(['text', 'search', 'email', 'url', 'tel', 'password', 'number']);

function isEditable(element: HTMLElement): boolean {
  if (element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement) return true;
  if (element instanceof HTMLInputElement) return TEXT_INPUT_TYPES.has(element.type);
  return element.isContentEditable || element.matches('[contenteditable]:not([contenteditable="false"])');
}

function cutsText(element: HTMLElement): boolean {
  const style = getComputedStyle(element);
  if (style.textOverflow === 'ellipsis') return true;
  const clamp = style.getPropertyValue('-webkit-line-clamp') || style.getPropertyValue('line-clamp');
  return clamp !== '' && clamp !== 'none';
}

/** The element around `target` (itself or one of 4 ancestors) that cuts its text, if any. */
export function findTruncatedElement(target: EventTarget | null): HTMLElement | null {
  let node: unknown = target;
  for (let step = 0; step <= MAX_ANCESTORS; step += 1) {
    if (!(node instanceof HTMLElement)) return null;
    if (node.closest(OPTED_OUT_SELECTOR) || isEditable(node)) return null;
    if (cutsText(node)) return node.hasAttribute('title') ? null : node;
    node = node.parentElement;
  }
  return null;
}

let measuringContext: CanvasRenderingContext2D | null | undefined;

function measuredTextWidth(element: HTMLElement): number {
  if (measuringContext === undefined) {
    try {
      measuringContext = document.createElement('canvas').getContext('2d');
    } catch {
      measuringContext = null;
    }
  }
  if (!measuringContext) return 0;
  measuringContext.font = getComputedStyle(element).font;
  return measuringContext.measureText(element.textContent).width;
}

/** Whether the element's content is wider or taller than its box, or its text measures wider. */
export function isTextTruncated(element: HTMLElement): boolean {
  if (element.scrollWidth > element.clientWidth) return true;
  if (element.scrollHeight > element.clientHeight + 1) return true;
  return measuredTextWidth(element) > element.getBoundingClientRect().width + 0.1;
}

export interface TooltipPlacement {
  top: number;
  left: number;
}

interface Box {
  top: number;
  bottom: number;
  left: number;
}

/** Above the anchor when 8 px stay free above, else below; left edges aligned, kept 8 px inside. */
export function placeTruncationTooltip(anchor: Box, tooltip: { width: number; height: number }, viewportWidth: number): TooltipPlacement {
  const above = anchor.top - TRUNCATION_TOOLTIP_GAP_PX - tooltip.height;
  const top = above >= TRUNCATION_TOOLTIP_MARGIN_PX ? above : anchor.bottom + TRUNCATION_TOOLTIP_GAP_PX;
  const maxLeft = viewportWidth - TRUNCATION_TOOLTIP_MARGIN_PX - tooltip.width;
  const left = Math.max(TRUNCATION_TOOLTIP_MARGIN_PX, Math.min(anchor.left, maxLeft));
  return { top, left };
}
