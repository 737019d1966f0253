// Reordering a row of tabs with the pointer. A press with the primary button on a tab (not on its
// close button) becomes a drag once the pointer has moved 6 px; from then on the row takes a new
// order each time the pointer crosses the middle of another tab, and the click that ends the drag
// is swallowed so the tab under the pointer is not selected by it.
import { useCallback, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { passedDragThreshold, reorderedTabIds } from './tabReorder';

/** Marks the parts of a tab where a press never starts a drag (its close button). */
export const TAB_DRAG_IGNORE_ATTRIBUTE = 'data-tab-drag-ignore';

export interface TabDragProps {
  ref: (element: HTMLElement | null) => void;
  onPointerDown: (event: ReactPointerEvent<HTMLElement>) => void;
  'data-dragging'?: 'true';
}

export interface TabReorderDrag {
  getTabDragProps: (id: string) => TabDragProps;
  isReordering: boolean;
}

/** Stops the click that the browser sends after a drag's pointer release, and only that click. */
function swallowNextClick(): void {
  const swallow = (event: MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
  };
  window.addEventListener('click', swallow, { capture: true, once: true });
  // The release's click, when there is one, is dispatched before any timer runs.
  window.setTimeout(() => window.removeEventListener('click', swallow, { capture: true }), 0);
}

export function useTabReorderDrag(ids: readonly string[], onReorder: (ids: string[]) => void): TabReorderDrag {
  const elements = useRef(new Map<string, HTMLElement>());
  const refs = useRef(new Map<string, (element: HTMLElement | null) => void>());
  const latest = useRef({ ids, onReorder });
  const stopCurrent = useRef<(() => void) | null>(null);
  const [draggedId, setDraggedId] = useState<string | null>(null);

  useEffect(() => {
    latest.current = { ids, onReorder };
  });
  useEffect(() => () => stopCurrent.current?.(), []);

  const refFor = useCallback((id: string) => {
    let ref = refs.current.get(id);
    if (!ref) {
      ref = (element: HTMLElement | null) => {
        if (element) elements.current.set(id, element);
        else elements.current.delete(id);
      };
      refs.current.set(id, ref);
    }
    return ref;
  }, []);

  const press = useCallback((id: string, event: ReactPointerEvent<HTMLElement>) => {
    if (event.button !== 0 || latest.current.ids.length < 2) return;
    if (event.target instanceof Element && event.target.closest(`[${TAB_DRAG_IGNORE_ATTRIBUTE}]`)) return;
    stopCurrent.current?.();
    const pointerId = event.pointerId;
    const start = { x: event.clientX, y: event.clientY };
    let order = [...latest.current.ids];
    let dragging = false;

    const move = (moved: PointerEvent) => {
      if (moved.pointerId !== pointerId) return;
      if (!dragging) {
        if (!passedDragThreshold(start, { x: moved.clientX, y: moved.clientY })) return;
        dragging = true;
        setDraggedId(id);
      }
      moved.preventDefault();
      const next = reorderedTabIds(order, id, moved.clientX, (other) => elements.current.get(other)?.getBoundingClientRect());
      if (next) {
        order = next;
        latest.current.onReorder([...next]);
      }
    };
    const stop = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', release);
      window.removeEventListener('pointercancel', stop);
      stopCurrent.current = null;
      if (dragging) setDraggedId(null);
    };
    const release = (released: PointerEvent) => {
      if (released.pointerId !== pointerId) return;
      const wasDragging = dragging;
      stop();
      if (wasDragging) swallowNextClick();
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', release);
    window.addEventListener('pointercancel', stop);
    stopCurrent.current = stop;
  }, []);

  const getTabDragProps = useCallback(
    (id: string): TabDragProps => ({
      ref: refFor(id),
      onPointerDown: (event) => press(id, event),
      ...(draggedId === id ? { 'data-dragging': 'true' as const } : {}),
    }),
    [draggedId, press, refFor],
  );

  return { getTabDragProps, isReordering: draggedId !== null };
}
