// The decisions of reordering tabs by dragging, apart from the DOM: when a press becomes a drag,
// and which order the row takes while the pointer moves over it.

/** How far the pointer moves, in CSS pixels, before a press on a tab becomes a drag. */
export const TAB_DRAG_THRESHOLD_PX = 6;

export interface PointerPosition {
  x: number;
  y: number;
}

export interface HorizontalBox {
  left: number;
  width: number;
}

export function passedDragThreshold(start: PointerPosition, now: PointerPosition): boolean {
  return Math.hypot(now.x - start.x, now.y - start.y) >= TAB_DRAG_THRESHOLD_PX;
}

/**
 * The order once the dragged tab follows the pointer: it moves past every tab whose middle the
 * pointer has crossed, after those to its right or before those to its left. Null when it crossed
 * no middle, so the order stays as it is.
 */
export function reorderedTabIds(
  order: readonly string[],
  draggedId: string,
  pointerX: number,
  boxOf: (id: string) => HorizontalBox | undefined,
): string[] | null {
  const from = order.indexOf(draggedId);
  if (from < 0) return null;
  const middleOf = (id: string) => {
    const box = boxOf(id);
    return box === undefined ? undefined : box.left + box.width / 2;
  };
  let to = from;
  for (let index = from + 1; index < order.length; index += 1) {
    const middle = middleOf(order[index] ?? '');
    if (middle !== undefined && pointerX > middle) to = index;
  }
  if (to === from) {
    for (let index = from - 1; index >= 0; index -= 1) {
      const middle = middleOf(order[index] ?? '');
      if (middle !== undefined && pointerX < middle) to = index;
    }
  }
  if (to === from) return null;
  const next = order.filter((id) => id !== draggedId);
  next.splice(to, 0, draggedId);
  return next;
}
