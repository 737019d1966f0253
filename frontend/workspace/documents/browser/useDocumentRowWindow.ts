// Which rows of the documents table are drawn: the rows in view of the table's scrolling area and
// a few either side, however many the table holds, plus the row that holds the keyboard focus and
// the row being dragged, so that neither is lost when it scrolls out of view. The rows not drawn
// are stood in for by the space they take, above and below the drawn ones.
import { defaultRangeExtractor, measureElement, observeElementRect, useVirtualizer, type Range, type Virtualizer } from '@tanstack/react-virtual';
import { useCallback, useLayoutEffect, useState, type DragEvent, type FocusEvent } from 'react';

/** A row's height before it is measured (one line of text and its padding). */
export const DOCUMENT_ROW_ESTIMATE_PX = 41;
const ROWS_BEYOND_VIEW = 10;

/** The scrolling area's size; one without layout yet (a hidden surface, a document without layout) counts as the window's. */
function observeScrollerRect(instance: Virtualizer<HTMLElement, HTMLTableRowElement>, report: (rect: { width: number; height: number }) => void) {
  return observeElementRect(instance, (rect) => report(rect.height > 0 ? rect : { width: rect.width, height: window.innerHeight }));
}

/** A row's height; one without layout yet counts as its estimate, so that a hidden table does not draw every row. */
function measureRow(element: HTMLTableRowElement, entry: ResizeObserverEntry | undefined, instance: Virtualizer<HTMLElement, HTMLTableRowElement>) {
  const size = measureElement(element, entry, instance);
  return size > 0 ? size : DOCUMENT_ROW_ESTIMATE_PX;
}

/** The index that a drawn row carries in `data-index`, of the row around the event's target. */
function rowIndexOf(target: EventTarget | null): number | null {
  const row = target instanceof Element ? target.closest<HTMLElement>('tr[data-index]') : null;
  const index = row === null ? Number.NaN : Number(row.dataset.index);
  return Number.isInteger(index) ? index : null;
}

export interface DocumentRowWindow {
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

export function useDocumentRowWindow(count: number, rowKey: (index: number) => string, scroller: HTMLElement | null): DocumentRowWindow {
  const [body, setBody] = useState<HTMLTableSectionElement | null>(null);
  const [scrollMargin, setScrollMargin] = useState(0);
  const [focused, setFocused] = useState<number | null>(null);
  const [dragged, setDragged] = useState<number | null>(null);

  // Where the rows start in the scrolling area: below the header and the uploads' rows, whose
  // height may change.
  useLayoutEffect(() => {
    const table = body?.parentElement;
    if (!body || !table || scroller === null) return;
    const measure = () => {
      const margin = Math.round(body.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop);
      setScrollMargin((current) => (current === margin ? current : margin));
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    for (const section of Array.from(table.children)) if (section !== body) observer.observe(section);
    return () => observer.disconnect();
  }, [body, scroller]);

  const keep = [focused, dragged].filter((index): index is number => index !== null && index < count);
  const rangeExtractor = useCallback(
    (range: Range) => {
      const indexes = defaultRangeExtractor(range);
      const extra = keep.filter((index) => !indexes.includes(index));
      return extra.length === 0 ? indexes : [...indexes, ...extra].sort((first, second) => first - second);
    },
    // The kept rows are few numbers; a new extractor when they change makes the virtualizer recompute.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [keep.join(',')],
  );

  // The virtualizer's functions are read afresh on each render.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer<HTMLElement, HTMLTableRowElement>({
    count,
    getScrollElement: () => scroller,
    estimateSize: () => DOCUMENT_ROW_ESTIMATE_PX,
    overscan: ROWS_BEYOND_VIEW,
    scrollMargin,
    getItemKey: rowKey,
    rangeExtractor,
    observeElementRect: observeScrollerRect,
    measureElement: measureRow,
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
