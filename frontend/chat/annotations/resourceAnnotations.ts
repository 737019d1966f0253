// How an element of a panel surface is named and described in a comment.
import type { AnnotationTarget, AnnotationTargetKind } from './annotationRecords';
import { visibleElementText } from './annotationElements';

const MAX_LABEL = 240;
const MAX_PATH_STEPS = 20;
const CONTROL_TAGS: ReadonlySet<string> = new Set(['BUTTON', 'INPUT', 'SELECT', 'TEXTAREA', 'A']);

function filledAttribute(element: Element, name: string): string | null {
  const value = element.getAttribute(name)?.trim();
  return value ? value : null;
}

/** The label of the tab whose panel holds the element, or null outside a labelled tab panel. */
export function resourceTitle(element: Element): string | null {
  const labelledBy = element.closest('[role=tabpanel]')?.getAttribute('aria-labelledby')?.trim().split(/\s+/)[0];
  const tab = labelledBy ? element.ownerDocument.getElementById(labelledBy) : null;
  if (!tab) return null;
  return filledAttribute(tab, 'aria-label') ?? (tab.textContent.trim() || null);
}

/** Where the element sits under the root, root side first: "<tag>:nth-child(<n>)" steps. */
function componentPath(element: Element, root: Element): string {
  const steps: string[] = [];
  for (let node: Element | null = element; node && node !== root && steps.length < MAX_PATH_STEPS; node = node.parentElement) {
    const position = node.parentElement ? [...node.parentElement.children].indexOf(node) + 1 : 1;
    steps.push(`${node.tagName.toLowerCase()}:nth-child(${position})`);
  }
  return steps.reverse().join(' > ');
}

function enclosingCell(element: Element, root: Element): HTMLTableCellElement | null {
  const cell = element.closest('td, th');
  return cell && root.contains(cell) ? (cell as HTMLTableCellElement) : null;
}

function targetKind(element: Element, cell: HTMLTableCellElement | null): AnnotationTargetKind {
  if (element.tagName === 'TABLE') return 'table';
  if (cell) return cell.tagName === 'TH' ? 'column' : 'cell';
  return CONTROL_TAGS.has(element.tagName) ? 'control' : 'element';
}

/** Where a cell is shown: its row among all rows of the table and its place in the row, from 0. */
function displayPosition(cell: HTMLTableCellElement | null): Record<string, unknown> {
  const row = cell?.parentElement;
  if (!cell || !row || row.tagName !== 'TR') return {};
  return { displayedRowIndex: (row as HTMLTableRowElement).rowIndex, displayedColumnIndex: cell.cellIndex, identityScope: 'display-position-only' };
}

/** What a picked element of a panel surface is, as the user sees it. */
export function describeResourceElement(element: Element, root: Element): AnnotationTarget {
  const value = visibleElementText(element, root);
  const cell = element.tagName === 'TABLE' ? null : enclosingCell(element, root);
  const label =
    filledAttribute(element, 'aria-label') ??
    filledAttribute(element, 'title') ??
    filledAttribute(element, 'alt') ??
    (value ? value.slice(0, MAX_LABEL) : element.tagName.toLowerCase());
  return {
    kind: targetKind(element, cell),
    componentPath: componentPath(element, root),
    label,
    role: filledAttribute(element, 'role') ?? element.tagName.toLowerCase(),
    value,
    metadata: { evidence: 'visible-resource-content', ...displayPosition(cell) },
  };
}
