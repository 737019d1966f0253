// DOM rules of the animated tab list, apart from React: which child is selected, where it sits,
// roving tab index and keyboard moves among tabs.

const SELECTED_SELECTOR =
  '[aria-selected="true"], [aria-current="page"], [aria-pressed="true"], [role="menuitemradio"][aria-checked="true"]';

/** Elements whose size changes move the indicator. */
export const MEASURED_ITEMS_SELECTOR = 'button, a, [role="menuitemradio"]';

/** Attribute changes that can change the selected child. */
export const SELECTION_ATTRIBUTES = ['aria-selected', 'aria-current', 'aria-pressed', 'aria-checked'];

export interface IndicatorBox {
  left: number;
  top: number;
  width: number;
  height: number;
}

export function findSelectedItem(list: HTMLElement): HTMLElement | null {
  return list.querySelector<HTMLElement>(SELECTED_SELECTOR);
}

/** The box of an element relative to the padding box of the list, where the indicator is placed. */
export function boxWithinList(list: HTMLElement, item: HTMLElement): IndicatorBox {
  const listRect = list.getBoundingClientRect();
  const itemRect = item.getBoundingClientRect();
  return {
    left: itemRect.left - listRect.left - list.clientLeft + list.scrollLeft,
    top: itemRect.top - listRect.top - list.clientTop + list.scrollTop,
    width: itemRect.width,
    height: itemRect.height,
  };
}

export function sameBox(a: IndicatorBox | null, b: IndicatorBox | null): boolean {
  if (a === null || b === null) return a === b;
  return a.left === b.left && a.top === b.top && a.width === b.width && a.height === b.height;
}

function tabsOf(list: HTMLElement): HTMLElement[] {
  return Array.from(list.querySelectorAll<HTMLElement>('[role="tab"]'));
}

function isEnabled(tab: HTMLElement): boolean {
  return !tab.hasAttribute('disabled') && tab.getAttribute('aria-disabled') !== 'true';
}

/**
 * The selected tab is the one keyboard stop of the list. When none is selected, the first enabled
 * tab takes that place, so the list can still be reached with the keyboard.
 */
export function applyRovingTabIndex(list: HTMLElement): void {
  const tabs = tabsOf(list);
  const selected = tabs.find((tab) => tab.getAttribute('aria-selected') === 'true') ?? tabs.find(isEnabled);
  for (const tab of tabs) {
    const tabIndex = tab === selected ? '0' : '-1';
    if (tab.getAttribute('tabindex') !== tabIndex) tab.setAttribute('tabindex', tabIndex);
  }
}

/** Scrolls the list (not the page) just far enough to show the item. */
export function scrollIntoViewWithinList(list: HTMLElement, item: HTMLElement): void {
  const box = boxWithinList(list, item);
  if (box.left < list.scrollLeft) list.scrollLeft = box.left;
  else if (box.left + box.width > list.scrollLeft + list.clientWidth) list.scrollLeft = box.left + box.width - list.clientWidth;
  if (box.top < list.scrollTop) list.scrollTop = box.top;
  else if (box.top + box.height > list.scrollTop + list.clientHeight) list.scrollTop = box.top + box.height - list.clientHeight;
}

/**
 * Home, End and the left and right arrows move among the enabled tabs, wrapping around, while one
 * of them has focus; the target is focused, scrolled into view within the list and clicked, so
 * moving selects. Answers whether the key was used.
 */
export function moveAmongTabs(list: HTMLElement, event: Pick<KeyboardEvent, 'key' | 'altKey' | 'ctrlKey' | 'metaKey' | 'defaultPrevented'>): boolean {
  if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return false;
  if (!['Home', 'End', 'ArrowLeft', 'ArrowRight'].includes(event.key)) return false;
  const tabs = tabsOf(list).filter(isEnabled);
  const current = tabs.findIndex((tab) => tab === document.activeElement);
  if (current < 0) return false;
  const last = tabs.length - 1;
  const targetIndex =
    event.key === 'Home' ? 0 : event.key === 'End' ? last : event.key === 'ArrowRight' ? (current === last ? 0 : current + 1) : current === 0 ? last : current - 1;
  const target = tabs[targetIndex];
  if (!target) return false;
  target.focus({ preventScroll: true });
  scrollIntoViewWithinList(list, target);
  target.click();
  return true;
}
