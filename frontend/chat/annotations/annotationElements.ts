// Reading the elements of an annotatable surface: what may be picked, the box to outline, the text a
// user sees, and which mutations change what the surface shows.
import type { AnnotationBounds } from './annotationRecords';

/** Elements that are never picked, never give text and are blanked in screenshots, with all they hold. */
export const ANNOTATION_EXCLUDE_SELECTOR =
  '[data-annotation-ui], [data-annotation-exclude], [data-sensitive], [data-masked], input[type=password], input[type=hidden], [autocomplete*=password], [hidden], [aria-hidden=true], script, style, iframe';

/** What a surface's mutation observer must record for `isSignificantMutation` to tell real changes. */
export const ANNOTATION_MUTATION_OPTIONS: MutationObserverInit = {
  subtree: true,
  childList: true,
  attributes: true,
  attributeOldValue: true,
  characterData: true,
  characterDataOldValue: true,
};

export const MAX_VISIBLE_TEXT = 4096;

/** Edge markers are small; they are outlined as at least this many pixels square. */
const MIN_EDGE_BOX = 12;
const TABLE_EDGE_SLACK = 3;
const CLIPPING_OVERFLOW: ReadonlySet<string> = new Set(['auto', 'scroll', 'hidden', 'clip']);
const INTERACTIVE_SELECTOR = 'button, [role=button], a[href], [role=link], input, select, textarea, [role=checkbox], [role=switch]';

export const EMPTY_BOX: AnnotationBounds = { x: 0, y: 0, width: 0, height: 0 };

export function isEmptyBox(box: AnnotationBounds): boolean {
  return box.width <= 0 || box.height <= 0;
}

export function isExcludedElement(element: Element): boolean {
  return element.closest(ANNOTATION_EXCLUDE_SELECTOR) !== null;
}

/** A client rectangle as a box. */
export function boxOf(rect: { left: number; top: number; width: number; height: number }): AnnotationBounds {
  return { x: rect.left, y: rect.top, width: rect.width, height: rect.height };
}

interface Span {
  start: number;
  end: number;
}

function clipSpan(span: Span, by: Span): Span {
  return { start: Math.max(span.start, by.start), end: Math.max(Math.max(span.start, by.start), Math.min(span.end, by.end)) };
}

function grownToMinimum(box: AnnotationBounds): AnnotationBounds {
  const width = Math.max(box.width, MIN_EDGE_BOX);
  const height = Math.max(box.height, MIN_EDGE_BOX);
  return { x: box.x + box.width / 2 - width / 2, y: box.y + box.height / 2 - height / 2, width, height };
}

/** The box cut to what the window shows (nothing is cut without a window). */
export function windowClippedBox(box: AnnotationBounds, view: Window | null): AnnotationBounds {
  const horizontal = clipSpan({ start: box.x, end: box.x + box.width }, { start: 0, end: view?.innerWidth ?? Infinity });
  const vertical = clipSpan({ start: box.y, end: box.y + box.height }, { start: 0, end: view?.innerHeight ?? Infinity });
  return { x: horizontal.start, y: vertical.start, width: horizontal.end - horizontal.start, height: vertical.end - vertical.start };
}

/** The element's client rectangle, edge markers grown to their minimum. */
function unclippedBox(element: Element): AnnotationBounds {
  const box = boxOf(element.getBoundingClientRect());
  return element.hasAttribute('data-automation-annotation-edge') ? grownToMinimum(box) : box;
}

function overlaps(a: AnnotationBounds, b: AnnotationBounds): boolean {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/**
 * The element's box in the window, cut to what the window, the root and every clipping ancestor up
 * to the root let show.
 */
export function clippedElementBox(element: Element, root: Element): AnnotationBounds {
  const view = element.ownerDocument.defaultView;
  const inWindow = windowClippedBox(unclippedBox(element), view);
  let horizontal: Span = { start: inWindow.x, end: inWindow.x + inWindow.width };
  let vertical: Span = { start: inWindow.y, end: inWindow.y + inWindow.height };
  const clipBy = (ancestor: Element, clipsX: boolean, clipsY: boolean) => {
    if (!clipsX && !clipsY) return;
    const rect = ancestor.getBoundingClientRect();
    if (clipsX) horizontal = clipSpan(horizontal, { start: rect.left, end: rect.left + rect.width });
    if (clipsY) vertical = clipSpan(vertical, { start: rect.top, end: rect.top + rect.height });
  };
  for (let ancestor = element.parentElement; ancestor && ancestor !== root; ancestor = ancestor.parentElement) {
    const style = view?.getComputedStyle(ancestor);
    clipBy(ancestor, CLIPPING_OVERFLOW.has(style?.overflowX ?? ''), CLIPPING_OVERFLOW.has(style?.overflowY ?? ''));
  }
  clipBy(root, true, true);
  return { x: horizontal.start, y: vertical.start, width: horizontal.end - horizontal.start, height: vertical.end - vertical.start };
}

function unionOf(boxes: AnnotationBounds[]): AnnotationBounds {
  const left = Math.min(...boxes.map((box) => box.x));
  const top = Math.min(...boxes.map((box) => box.y));
  const right = Math.max(...boxes.map((box) => box.x + box.width));
  const bottom = Math.max(...boxes.map((box) => box.y + box.height));
  return { x: left, y: top, width: right - left, height: bottom - top };
}

function isCell(element: Element): element is HTMLTableCellElement {
  return element.tagName === 'TD' || element.tagName === 'TH';
}

/**
 * The cells of a header's column in its own table that show inside `shown`: by column key when
 * the header has one, else by position. A cell outside `shown` would be clipped away entirely, so
 * a long column costs a rectangle per cell and the full clipping only for the cells on screen.
 */
function shownColumnCells(header: HTMLTableCellElement, table: Element, shown: AnnotationBounds): HTMLTableCellElement[] {
  const columnKey = header.getAttribute('data-column-key');
  return [...table.querySelectorAll('td, th')].filter(
    (cell): cell is HTMLTableCellElement =>
      isCell(cell) &&
      (columnKey !== null ? cell.getAttribute('data-column-key') === columnKey : cell.cellIndex === header.cellIndex && cell.colSpan === 1) &&
      overlaps(unclippedBox(cell), shown) &&
      cell.closest('table') === table &&
      !isExcludedElement(cell),
  );
}

/** The box outlined for an element: a header cell stands for its whole column. */
export function annotationElementBox(element: Element, root: Element): AnnotationBounds {
  const table = element.closest('table');
  if (element.tagName !== 'TH' || !table) return clippedElementBox(element, root);
  // What the root shows of the window: every box is cut to it.
  const shown = windowClippedBox(boxOf(root.getBoundingClientRect()), root.ownerDocument.defaultView);
  const boxes = shownColumnCells(element as HTMLTableCellElement, table, shown)
    .map((cell) => clippedElementBox(cell, root))
    .filter((box) => !isEmptyBox(box));
  return boxes.length > 0 ? unionOf(boxes) : clippedElementBox(element, root);
}

export interface AnnotationPoint {
  x: number;
  y: number;
}

function nearestInRoot(element: Element, selector: string, root: Element): Element | null {
  const found = element.closest(selector);
  return found && root.contains(found) ? found : null;
}

/** True when the point lies on the table's border: inside its box grown by the slack and near an edge. */
function isOnTableEdge(table: Element, point: AnnotationPoint): boolean {
  const rect = table.getBoundingClientRect();
  const right = rect.left + rect.width;
  const bottom = rect.top + rect.height;
  const inside =
    point.x >= rect.left - TABLE_EDGE_SLACK && point.x <= right + TABLE_EDGE_SLACK && point.y >= rect.top - TABLE_EDGE_SLACK && point.y <= bottom + TABLE_EDGE_SLACK;
  const nearEdge = Math.min(Math.abs(point.x - rect.left), Math.abs(point.x - right), Math.abs(point.y - rect.top), Math.abs(point.y - bottom)) <= TABLE_EDGE_SLACK;
  return inside && nearEdge;
}

function tableAtEdge(element: Element, root: Element, point: AnnotationPoint): Element | null {
  const enclosing = nearestInRoot(element, 'table', root);
  const tables = enclosing ? [enclosing] : [...element.querySelectorAll('table')];
  return tables.find((table) => !isExcludedElement(table) && isOnTableEdge(table, point)) ?? null;
}

function isCheckboxOrInput(element: Element): boolean {
  return element.tagName === 'INPUT' || element.getAttribute('role') === 'checkbox';
}

/**
 * The element a pointer at `element` picks: the table when the point is on its border, a keyed
 * header's column, the enclosing control, cell or table, else the element; none when excluded.
 */
export function defaultAnnotationPick(element: Element, root: Element, point?: AnnotationPoint): Element | null {
  if (!root.contains(element) || isExcludedElement(element)) return null;
  const interactive = nearestInRoot(element, INTERACTIVE_SELECTOR, root);
  if (interactive && isExcludedElement(interactive)) return null;
  if (point) {
    const table = tableAtEdge(element, root, point);
    if (table) return table;
  }
  const header = isCheckboxOrInput(element) ? null : nearestInRoot(element, 'th[data-column-key]', root);
  return header ?? interactive ?? nearestInRoot(element, 'td, th, table', root) ?? element;
}

function isShown(element: Element): boolean {
  const style = element.ownerDocument.defaultView?.getComputedStyle(element);
  return !style || (style.display !== 'none' && style.visibility !== 'hidden' && style.visibility !== 'collapse');
}

/** The text the user sees in the element, blank-joined, trimmed and cut to 4,096 characters. */
export function visibleElementText(element: Element, root: Element): string {
  const walker = element.ownerDocument.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  const verdicts = new Map<Element, boolean>();
  const isVisibleParent = (parent: Element) => {
    let verdict = verdicts.get(parent);
    if (verdict === undefined) {
      verdict = !isExcludedElement(parent) && !(parent as HTMLElement).hidden && isShown(parent) && !isEmptyBox(clippedElementBox(parent, root));
      verdicts.set(parent, verdict);
    }
    return verdict;
  };
  let text = '';
  for (let node = walker.nextNode(); node && text.length < MAX_VISIBLE_TEXT; node = walker.nextNode()) {
    const parent = node.parentElement;
    const part = (node.nodeValue ?? '').replace(/\s+/g, ' ').trim();
    if (!parent || !part || !isVisibleParent(parent)) continue;
    text = text ? `${text} ${part}` : part;
  }
  return text.trim().slice(0, MAX_VISIBLE_TEXT);
}

interface ChildListGroup {
  target: Node;
  previous: Node | null;
  next: Node | null;
  removed: Node[];
  added: Node[];
}

/**
 * True when the records change what the surface shows: an attribute or text whose value really
 * changed, or children removed and added that differ (a node replaced by an identical one does not).
 * The observer must record old values (`ANNOTATION_MUTATION_OPTIONS`).
 */
export function isSignificantMutation(records: readonly MutationRecord[]): boolean {
  const groups: ChildListGroup[] = [];
  for (const record of records) {
    if (record.type === 'attributes') {
      const current = record.attributeName === null ? null : (record.target as Element).getAttribute(record.attributeName);
      if (current !== record.oldValue) return true;
    } else if (record.type === 'characterData') {
      if (record.target.nodeValue !== record.oldValue) return true;
    } else {
      let group = groups.find((entry) => entry.target === record.target && entry.previous === record.previousSibling && entry.next === record.nextSibling);
      if (!group) {
        group = { target: record.target, previous: record.previousSibling, next: record.nextSibling, removed: [], added: [] };
        groups.push(group);
      }
      group.removed.push(...record.removedNodes);
      group.added.push(...record.addedNodes);
    }
  }
  // Compared node by node, never written out: a frame or text of megabytes added is told apart
  // from what it replaced at its first difference.
  return groups.some(({ removed, added }) => removed.length !== added.length || removed.some((node, index) => added[index]?.isEqualNode(node) !== true));
}
