// Which rows of a long table are drawn: the rows in view of the scrolling area that holds the table
// and a few either side, however many the table holds, plus the row that holds the keyboard focus
// and the row being dragged, so that neither is lost when it scrolls out of view. The rows not
// drawn are stood in for by the space they take, above and below the drawn ones (`UndrawnRows`).
import { defaultRangeExtractor, measureElement, observeElementRect, useVirtualizer, type Range, type Virtualizer } from '@tanstack/react-virtual';
import { useCallback, useLayoutEffect, useState, type DragEvent, type FocusEvent } from 'react';

/** A table row's height before it is measured (one line of text and its padding). */
export const TABLE_ROW_ESTIMATE_PX = 41;
const ROWS_BEYOND_VIEW = 10;

/**
 * Reports a scrolling area's size to a virtualizer; an area without layout yet (a hidden surface,
 * a document without layout) counts as the window's, so that it still draws a screenful.
 */
export function observeScrollerRect<Item extends Element>(instance: Virtualizer<HTMLElement, Item>, report: (rect: { width: number; height: number }) => void) {
  return observeElementRect(instance, (rect) => report(rect.height > 0 ? rect : { width: rect.width, height: window.innerHeight }));
}

/** Measures a drawn row for a virtualizer; a row without layout yet counts as `estimate`, so that a hidden list does not draw every row. */
export function measureRowOr<Item extends Element>(estimate: number) {
  return (element: Item, entry: ResizeObserverEntry | undefined, instance: Virtualizer<HTMLElement, Item>) => {
    const size = measureElement(element, entry, instance);
    return size > 0 ? size : estimate;
  };
}

/**
 * Measures a drawn row for a virtualizer from its resize observer's report alone: as a row is put
 * in, it counts as the size known for its item (or `estimate`) and reads no layout, so drawing many
 * rows forces no layout; the observer's first report, after the frame's layout, gives its size.
 * For rows whose height rarely differs from `estimate`. A row without layout counts as `estimate`.
 */
export function measureRowWhenObserved<Item extends Element>(estimate: number) {
  return (element: Item, entry: ResizeObserverEntry | undefined, instance: Virtualizer<HTMLElement, Item>) => {
    if (entry === undefined) {
      const index = instance.indexFromElement(element);
      return instance.itemSizeCache.get(instance.options.getItemKey(index)) ?? estimate;
    }
    const size = measureElement(element, entry, instance);
    return size > 0 ? size : estimate;
  };
}

const measureTableRow = measureRowOr<HTMLTableRowElement>(TABLE_ROW_ESTIMATE_PX);

/**
 * A virtualizer's range extractor that draws the `keep` rows (the focused one, the dragged one)
 * besides those in view, so that they are not lost when they scroll out of view.
 */
export function useKeptRowsRange(keep: readonly number[]): (range: Range) => number[] {
  // The kept rows are few numbers; a new extractor only when they change makes the virtualizer recompute.
  const kept = keep.join(',');
  return useCallback(
    (range: Range) => {
      const indexes = defaultRangeExtractor(range);
      const extra = kept === '' ? [] : kept.split(',').map(Number).filter((index) => !indexes.includes(index));
      return extra.length === 0 ? indexes : [...indexes, ...extra].sort((first, second) => first - second);
    },
    [kept],
  );
}

/** The index that a drawn row carries in `data-index`, of the row around the event's target. */
function rowIndexOf(target: EventTarget | null): number | null {
  const row = target instanceof Element ? target.closest<HTMLElement>('tr[data-index]') : null;
  const index = row === null ? Number.NaN : Number(row.dataset.index);
  return Number.isInteger(index) ? index : null;
}

/** What stands above `start` inside `scroller` and may change its height: the elements before it and around it at each level. */
function elementsAboveRows(start: HTMLElement, scroller: HTMLElement): Element[] {
  const found: Element[] = [];
  for (let level: Element | null = start; level !== null && level !== scroller; level = level.parentElement) {
    for (let sibling = level.previousElementSibling; sibling !== null; sibling = sibling.previousElementSibling) found.push(sibling);
    // A parent grows when an element is put in above the rows (an alert); the rows' own growth
    // measures again too, which is one read of layout that the new rows need anyway.
    if (level.parentElement !== null && level.parentElement !== scroller) found.push(level.parentElement);
  }
  return found;
}

interface MeasuredMargin {
  start: HTMLElement;
  scroller: HTMLElement;
  margin: number;
}

function useMarginMeasure(start: HTMLElement | null, scroller: HTMLElement | null): MeasuredMargin | null {
  const [measured, setMeasured] = useState<MeasuredMargin | null>(null);
  useLayoutEffect(() => {
    if (!start || scroller === null) return;
    const measure = () => {
      const margin = Math.round(start.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop);
      setMeasured((current) => (current?.start === start && current.scroller === scroller && current.margin === margin ? current : { start, scroller, margin }));
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    for (const element of elementsAboveRows(start, scroller)) observer.observe(element);
    return () => observer.disconnect();
  }, [start, scroller]);
  return measured;
}

/**
 * Where `start` (the element holding a list's rows) begins inside `scroller`, in the scrolled
 * content's coordinates, measured again when what stands above it changes height; the last
 * measure (0 before the first) until `start` and `scroller` are measured.
 */
export function useScrollMargin(start: HTMLElement | null, scroller: HTMLElement | null): number {
  return useMarginMeasure(start, scroller)?.margin ?? 0;
}

/**
 * The same, null until it is measured for these `start` and `scroller`: a list that draws its rows
 * only once it knows where it stands draws no rows of a wrong window (those at the scroller's top
 * when the list stands far below it) that the next render would take away again.
 */
export function useMeasuredScrollMargin(start: HTMLElement | null, scroller: HTMLElement | null): number | null {
  const measured = useMarginMeasure(start, scroller);
  return measured !== null && measured.start === start && measured.scroller === scroller ? measured.margin : null;
}

export interface TableRowWindow {
  /** The rows to draw in order, each with the height of the rows not drawn just above it. */
  drawn: { index: number; spaceBefore: number }[];
  /** The height of the rows not drawn below the last drawn one. */
  spaceBelow: number;
  /** Given to each drawn row (with its index in `data-index`) so that its height is measured. */
  measureRow: (row: HTMLTableRowElement | null) => void;
  /** Given to the body that holds the rows: where it starts, and which row holds focus or is dragged. */
  bodyRef: (body: HTMLTableSectionElement | null) => void;
  bodyEvents: {
    onFocus: (event: FocusEvent) => void;
    onBlur: (event: FocusEvent) => void;
    onDragStart: (event: DragEvent) => void;
    onDragEnd: () => void;
  };
}

/**
 * The rows of a table body to draw, of `count` rows in all, inside `scroller` (the element that
 * scrolls: the table's own container or an area further out that holds more than the table).
 */
export function useTableRowWindow(count: number, rowKey: (index: number) => string, scroller: HTMLElement | null): TableRowWindow {
  const [body, setBody] = useState<HTMLTableSectionElement | null>(null);
  const [focused, setFocused] = useState<number | null>(null);
  const [dragged, setDragged] = useState<number | null>(null);

  // Where the rows start in the scrolling area: below the header, and whatever stands above the
  // table there.
  const scrollMargin = useScrollMargin(body, scroller);

  const rangeExtractor = useKeptRowsRange([focused, dragged].filter((index): index is number => index !== null && index < count));

  // The virtualizer's functions are read afresh on each render.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer<HTMLElement, HTMLTableRowElement>({
    count,
    getScrollElement: () => scroller,
    estimateSize: () => TABLE_ROW_ESTIMATE_PX,
    overscan: ROWS_BEYOND_VIEW,
    scrollMargin,
    getItemKey: rowKey,
    rangeExtractor,
    observeElementRect: observeScrollerRect,
    measureElement: measureTableRow,
  });

  let end = scrollMargin;
  const drawn = virtualizer.getVirtualItems().map((item) => {
    const spaceBefore = Math.max(0, item.start - end);
    end = item.end;
    return { index: item.index, spaceBefore };
  });
  const spaceBelow = Math.max(0, virtualizer.getTotalSize() + scrollMargin - end);

  return {
    drawn,
    spaceBelow,
    measureRow: virtualizer.measureElement,
    bodyRef: setBody,
    bodyEvents: {
      onFocus: (event) => setFocused(rowIndexOf(event.target)),
      onBlur: (event) => {
        if (rowIndexOf(event.relatedTarget) === null) setFocused(null);
      },
      onDragStart: (event) => setDragged(rowIndexOf(event.target)),
      onDragEnd: () => setDragged(null),
    },
  };
}

/** Where a drawn row stands in a table that draws only some of its rows. */
export interface DrawnRowPlace {
  /** The row's index among the rows that are drawn in turn. */
  index: number;
  /** Its position among all the table's rows, the header's row first (1). */
  rowIndex: number;
  measure: (row: HTMLTableRowElement | null) => void;
}

/** The attributes of a drawn row: measured, found again by its index, and placed for assistive technology. */
export function drawnRowProps(place: DrawnRowPlace | undefined) {
  return place === undefined ? {} : { ref: place.measure, 'data-index': place.index, 'aria-rowindex': place.rowIndex };
}

const scrolls = (style: CSSStyleDeclaration) => style.overflowY === 'auto' || style.overflowY === 'scroll';

/**
 * The element that scrolls a table's rows: its own container when that has a bounded height, else
 * the nearest area around it that scrolls; the container itself when nothing does (a document
 * without layout), so that the table still draws a screenful.
 */
export function scrollingAreaOf(container: HTMLElement): HTMLElement {
  const own = getComputedStyle(container);
  if (scrolls(own) && own.maxHeight !== 'none' && own.maxHeight !== '') return container;
  for (let element = container.parentElement; element !== null; element = element.parentElement) {
    if (scrolls(getComputedStyle(element))) return element;
  }
  return container;
}

/**
 * The element that scrolls the rows of the table given `tableRef` (see `scrollingAreaOf`), found
 * again when the window's size changes: a page may scroll in an area of its own on a wide window,
 * where on a narrow one the table's container holds the rows in a bounded height.
 */
export function useTableScroller(): { tableRef: (table: HTMLTableElement | null) => void; scroller: HTMLElement | null } {
  const [container, setContainer] = useState<HTMLElement | null>(null);
  const tableRef = useCallback((table: HTMLTableElement | null) => setContainer(table?.parentElement ?? null), []);
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  useLayoutEffect(() => {
    if (container === null) return;
    const find = () => setScroller(scrollingAreaOf(container));
    find();
    window.addEventListener('resize', find);
    return () => window.removeEventListener('resize', find);
  }, [container]);
  return { tableRef, scroller };
}

/** The height of rows that are not drawn, as one row that assistive technology skips. */
export function UndrawnRows({ height, columnCount }: { height: number; columnCount: number }) {
  if (height <= 0) return null;
  return (
    <tr aria-hidden="true">
      <td colSpan={columnCount} className="p-0" style={{ height }} />
    </tr>
  );
}
