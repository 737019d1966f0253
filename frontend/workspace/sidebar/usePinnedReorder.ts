// Reordering the Pinned list by pointer or keys. A press becomes a drag after 10 px of vertical
// movement: a floating copy of the row (the ghost) follows the pointer, the other rows slide to
// their new places, and the release stores the order and swallows the click that follows; a
// cancelled pointer puts back the order of the press and stores nothing. Arrow keys on a row's
// handle move it one place and store the order at once. During a pointer drag the rows stay where
// they are in the document and are shown in the drag's order by transforms alone, written straight
// to the elements: a pointer move renders nothing and lays nothing out, and no row's compositing
// layer is made again (a row moved in the document would lose its layer). The rows' heights and
// places are read once, as the drag starts; their places in any order are worked out from those.
// The release hands the order over, and the rows then stand in the document where they were shown.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type MouseEvent, type PointerEvent } from 'react';
import { usePrefersReducedMotion } from '../../platform/appearance';
import { movedByOne, orderForDrop, rowPlaces, sameOrder, type RowBox } from './pinnedOrder';

export const DRAG_START_DISTANCE_PX = 10;
export const ROW_SLIDE_MS = 200;
export const GHOST_GLIDE_MS = 180;
const EASING = 'cubic-bezier(0.2, 0, 0, 1)';

/** Elements a press on which never starts a drag, unless marked as a drag source. */
const ACTION_SELECTOR = 'a, button, [role="menuitem"], [data-pinned-action]';

export interface PinnedDragProps extends ItemHandlers {
  itemKey: string;
  /** At least two entries. */
  reorderable: boolean;
  /** This row is being dragged. */
  dragging: boolean;
}

interface ItemHandlers {
  setItemRef: (element: HTMLElement | null) => void;
  onReorderKeyDown: (event: KeyboardEvent<HTMLElement>) => void;
  onPointerDown: (event: PointerEvent<HTMLElement>) => void;
  onPointerMove: (event: PointerEvent<HTMLElement>) => void;
  onPointerUp: (event: PointerEvent<HTMLElement>) => void;
  onPointerCancel: (event: PointerEvent<HTMLElement>) => void;
  onClickCapture: (event: MouseEvent<HTMLElement>) => void;
}

/** Values made once per key, on first asking. */
function keyedValues<Value>() {
  const values = new Map<string, Value>();
  return {
    valueOf(key: string, make: () => Value): Value {
      let value = values.get(key);
      if (value === undefined) {
        value = make();
        values.set(key, value);
      }
      return value;
    },
  };
}

/** Whether a press on `target` inside the row `row` may start a drag. */
export function pressCanDrag(target: Element, row: Element): boolean {
  const item = target.closest('li');
  if (item !== null && item !== row) return false;
  const action = target.closest(ACTION_SELECTOR);
  return action === null || !row.contains(action) || action.closest('[data-drag-source]') !== null;
}

interface PointerSession {
  pointerId: number;
  key: string;
  element: HTMLElement;
  startY: number;
  offsetY: number;
  pressOrder: readonly string[];
  order: readonly string[];
  started: boolean;
  reordered: boolean;
  lastY: number;
  /** Where the ghost was placed when the drag started; it moves from there by a transform. */
  ghostTop: number;
  /** The rows' places below the top of the list in the order of the press, read as the drag starts. */
  pressBoxes: RowBox[];
  /** The rows' places in the order shown; the dragged row's too. */
  boxes: RowBox[];
  /** What held the focus inside the dragged row when the drag started; it gets it back on release. */
  focusAfterDrop: HTMLElement | null;
}

// The top of the list the dragged row lies in, which the drop places are measured from, so that they
// hold while the list scrolls.
const listTop = (current: PointerSession) => current.element.parentElement?.getBoundingClientRect().top ?? 0;

/** The rows' places below the top of the list, in the order given. */
function measuredBoxes(rows: ReadonlyMap<string, HTMLElement>, order: readonly string[], origin: number): RowBox[] {
  const boxes: RowBox[] = [];
  for (const key of order) {
    const box = rows.get(key)?.getBoundingClientRect();
    if (box !== undefined) boxes.push({ key, top: box.top - origin, height: box.height });
  }
  return boxes;
}

/** Shows each row of the session at its place in `boxes` by a transform from its place at the press. */
function showPlaces(rows: ReadonlyMap<string, HTMLElement>, current: PointerSession, boxes: readonly RowBox[]): void {
  const from = new Map(current.pressBoxes.map((box) => [box.key, box.top]));
  for (const box of boxes) {
    const element = rows.get(box.key);
    const top = from.get(box.key);
    if (element === undefined || top === undefined) continue;
    const shift = box.top - top;
    element.style.transform = shift === 0 ? 'translateY(0)' : `translateY(${String(shift)}px)`;
  }
}

/** Gives every row but the dragged one (which the ghost covers) its slide to a new place. */
function giveSlides(rows: ReadonlyMap<string, HTMLElement>, draggedKey: string, slide: string): void {
  for (const [key, element] of rows) element.style.transition = key === draggedKey ? '' : slide;
}

/** Takes back the transforms and slides of a drag from the rows. */
function clearPlaces(rows: Iterable<HTMLElement>): void {
  for (const element of rows) {
    element.style.transition = '';
    element.style.transform = '';
  }
}

export interface PinnedReorder {
  getItemDragProps: (key: string) => PinnedDragProps;
  isReordering: boolean;
}

export function usePinnedReorder(
  orderKeys: readonly string[],
  onPreview: (order: readonly string[]) => void,
  onCommit: (order: readonly string[]) => void,
): PinnedReorder {
  const reducedMotion = usePrefersReducedMotion();
  const [draggingKey, setDraggingKey] = useState<string | null>(null);
  const latest = useRef({ orderKeys, onPreview, onCommit, reducedMotion });
  useLayoutEffect(() => {
    latest.current = { orderKeys, onPreview, onCommit, reducedMotion };
  });
  const elements = useRef(new Map<string, HTMLElement>());
  const session = useRef<PointerSession | null>(null);
  const ghost = useRef<HTMLElement | null>(null);
  const animations = useRef<Animation[]>([]);
  const measured = useRef<Map<string, number> | null>(null);
  const frame = useRef<number | null>(null);
  const clickTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const swallowClick = useRef(false);
  const refocusKey = useRef<string | null>(null);

  const cancelAnimations = () => {
    for (const animation of animations.current) animation.cancel();
    animations.current = [];
  };
  const measure = () => new Map([...elements.current].map(([key, element]) => [key, element.getBoundingClientRect().top]));
  const removeGhost = () => {
    ghost.current?.remove();
    ghost.current = null;
  };

  // After an order change with measured positions, the rows that moved slide to their new places.
  useLayoutEffect(() => {
    const before = measured.current;
    if (before !== null) {
      measured.current = null;
      cancelAnimations();
      // The rows' new places, read before any slide moves them.
      const after = measure();
      if (!latest.current.reducedMotion) {
        for (const [key, element] of elements.current) {
          const top = before.get(key);
          const now = after.get(key);
          if (top === undefined || now === undefined || typeof element.animate !== 'function') continue;
          const shift = top - now;
          if (shift === 0) continue;
          animations.current.push(
            element.animate([{ transform: `translateY(${String(shift)}px)` }, { transform: 'translateY(0)' }], { duration: ROW_SLIDE_MS, easing: EASING }),
          );
        }
      }
    }
    const key = refocusKey.current;
    if (key !== null) {
      refocusKey.current = null;
      const handle = elements.current.get(key)?.querySelector<HTMLElement>('[data-drag-handle]');
      if (handle && document.activeElement !== handle) handle.focus();
    }
  }, [orderKeys]);

  // A drag's rows keep their transforms until the render that ends the drag, which also puts the rows
  // in the handed-over order in the document: they then stand where the transforms showed them.
  const settling = useRef<HTMLElement[]>([]);
  useLayoutEffect(() => {
    if (draggingKey !== null || settling.current.length === 0) return;
    clearPlaces(settling.current);
    settling.current = [];
  }, [draggingKey]);

  useEffect(
    () => () => {
      removeGhost();
      cancelAnimations();
      if (frame.current !== null) cancelAnimationFrame(frame.current);
      if (clickTimer.current !== null) clearTimeout(clickTimer.current);
    },
    [],
  );

  const startDrag = (current: PointerSession) => {
    current.started = true;
    try {
      current.element.setPointerCapture(current.pointerId);
    } catch {
      // The pointer may already be gone; the drag goes on without the capture.
    }
    cancelAnimations();
    // The press focused the row's link. A focused element that React moves in the document loses the
    // focus, and React gives it back after each order change, reading the scroll places of all its
    // ancestors each time: the focus waits outside the row until the release instead.
    const focused = document.activeElement;
    if (focused instanceof HTMLElement && current.element.contains(focused)) {
      current.focusAfterDrop = focused;
      focused.blur();
    }
    // Every row's place is read here once; the rows keep a layer of their own (see sidebar.css) and
    // slide to their new places by a transition of the transform alone.
    current.pressBoxes = measuredBoxes(elements.current, current.pressOrder, listTop(current));
    current.boxes = current.pressBoxes;
    // Read before any style is written, so that the drag's start lays the page out once.
    const box = current.element.getBoundingClientRect();
    giveSlides(elements.current, current.key, latest.current.reducedMotion ? '' : `transform ${String(ROW_SLIDE_MS)}ms ${EASING}`);
    current.ghostTop = box.top;
    const copy = current.element.cloneNode(true) as HTMLElement;
    copy.removeAttribute('id');
    for (const withId of copy.querySelectorAll('[id]')) withId.removeAttribute('id');
    copy.setAttribute('aria-hidden', 'true');
    copy.setAttribute('inert', '');
    copy.setAttribute('data-reordering', 'true');
    copy.setAttribute('data-testid', 'pinned-drag-ghost');
    Object.assign(copy.style, {
      position: 'fixed',
      left: `${String(box.left)}px`,
      top: `${String(box.top)}px`,
      width: `${String(box.width)}px`,
      height: `${String(box.height)}px`,
      margin: '0',
      zIndex: '100',
      pointerEvents: 'none',
      listStyle: 'none',
      background: 'var(--color-sidebar, Canvas)',
      boxShadow: '0 8px 24px rgb(0 0 0 / 0.18)',
      borderRadius: '9999px',
      opacity: '1',
      willChange: 'transform',
    });
    document.body.append(copy);
    ghost.current = copy;
    setDraggingKey(current.key);
  };

  const writeGhost = () => {
    frame.current = null;
    const current = session.current;
    if (current && ghost.current) ghost.current.style.transform = `translateY(${String(current.lastY - current.offsetY - current.ghostTop)}px)`;
  };

  const endSession = (current: PointerSession) => {
    try {
      if (current.element.hasPointerCapture(current.pointerId)) current.element.releasePointerCapture(current.pointerId);
    } catch {
      // Nothing to release.
    }
    if (frame.current !== null) {
      cancelAnimationFrame(frame.current);
      frame.current = null;
    }
    session.current = null;
    if (current.started) settling.current = [...elements.current.values()];
    setDraggingKey(null);
    if (current.focusAfterDrop?.isConnected) current.focusAfterDrop.focus({ preventScroll: true });
  };

  // A row's handlers read everything through refs, so each key keeps one set for good.
  const makeItemHandlers = (key: string): ItemHandlers => {
    return {
      setItemRef: (element) => {
        if (element) elements.current.set(key, element);
        else elements.current.delete(key);
      },
      onReorderKeyDown: (event) => {
        if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') return;
        event.preventDefault();
        event.stopPropagation();
        if (session.current !== null) return;
        const next = movedByOne(latest.current.orderKeys, key, event.key === 'ArrowUp' ? -1 : 1);
        if (next === null) return;
        measured.current = measure();
        refocusKey.current = key;
        latest.current.onPreview(next);
        latest.current.onCommit(next);
      },
      onPointerDown: (event) => {
        if (event.button !== 0 || latest.current.orderKeys.length < 2 || session.current !== null) return;
        if (!(event.target instanceof Element) || !pressCanDrag(event.target, event.currentTarget)) return;
        const box = event.currentTarget.getBoundingClientRect();
        session.current = {
          pointerId: event.pointerId,
          key,
          element: event.currentTarget,
          startY: event.clientY,
          offsetY: event.clientY - box.top,
          pressOrder: latest.current.orderKeys,
          order: latest.current.orderKeys,
          started: false,
          reordered: false,
          lastY: event.clientY,
          ghostTop: box.top,
          pressBoxes: [],
          boxes: [],
          focusAfterDrop: null,
        };
      },
      onPointerMove: (event) => {
        const current = session.current;
        if (current?.pointerId !== event.pointerId) return;
        current.lastY = event.clientY;
        if (!current.started) {
          if (Math.abs(event.clientY - current.startY) < DRAG_START_DISTANCE_PX) return;
          startDrag(current);
        }
        event.preventDefault();
        frame.current ??= requestAnimationFrame(writeGhost);
        const others = current.boxes.filter((box) => box.key !== current.key);
        const next = orderForDrop(current.order, current.key, event.clientY - listTop(current), others);
        if (sameOrder(next, current.order)) return;
        current.order = next;
        current.reordered = true;
        current.boxes = rowPlaces(next, current.pressBoxes);
        showPlaces(elements.current, current, current.boxes);
      },
      onPointerUp: (event) => {
        const current = session.current;
        if (current?.pointerId !== event.pointerId) return;
        if (!current.started) {
          session.current = null;
          return;
        }
        swallowClick.current = true;
        if (clickTimer.current !== null) clearTimeout(clickTimer.current);
        clickTimer.current = setTimeout(() => {
          swallowClick.current = false;
          clickTimer.current = null;
        }, 0);
        writeGhost();
        const copy = ghost.current;
        ghost.current = null;
        if (copy) {
          // The dragged row's place in the order shown, in the list as it lies now (it may have scrolled).
          const shownTop = current.boxes.find((box) => box.key === current.key)?.top ?? 0;
          const target = listTop(current) + shownTop;
          if (latest.current.reducedMotion || typeof copy.animate !== 'function') copy.remove();
          else {
            const glide = copy.animate([{ transform: copy.style.transform }, { transform: `translateY(${String(target - current.ghostTop)}px)` }], {
              duration: GHOST_GLIDE_MS,
              easing: EASING,
              fill: 'forwards',
            });
            glide.onfinish = () => copy.remove();
            glide.oncancel = () => copy.remove();
          }
        }
        endSession(current);
        if (current.reordered) latest.current.onCommit(current.order);
      },
      onPointerCancel: (event) => {
        const current = session.current;
        if (current?.pointerId !== event.pointerId) return;
        removeGhost();
        cancelAnimations();
        // The rows go back to their places at the press, which the document never left.
        endSession(current);
      },
      onClickCapture: (event) => {
        if (!swallowClick.current) return;
        swallowClick.current = false;
        event.preventDefault();
        event.stopPropagation();
      },
    };
  };
  const [itemHandlers] = useState(() => keyedValues<ItemHandlers>());

  // The same props object for a key until its own drag state changes, so that a row kept from
  // rendering while its props stay the same does not render again as the order changes, nor when
  // another row's drag starts or ends. Whether some row is dragged is the list's to show.
  const reorderable = orderKeys.length >= 2;
  const [itemProps] = useState(() => new Map<string, PinnedDragProps>());
  const getItemDragProps = useCallback(
    (key: string): PinnedDragProps => {
      const dragging = draggingKey === key;
      const held = itemProps.get(key);
      if (held?.dragging === dragging && held.reorderable === reorderable) return held;
      const props = { itemKey: key, reorderable, dragging, ...itemHandlers.valueOf(key, () => makeItemHandlers(key)) };
      itemProps.set(key, props);
      return props;
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the handlers read the latest values through refs
    [draggingKey, reorderable],
  );

  return { getItemDragProps, isReordering: draggingKey !== null };
}
