// Where each drawn toast sits: collapsed, older toasts peek 12 px above the newest; expanded, they
// stand one above the other.

export const TOAST_GAP_PX = 12;
export const TOAST_UNMEASURED_HEIGHT_PX = 56;

export interface ToastStackLayout {
  areaHeight: number;
  /** How far each toast (newest first) is moved up from the bottom of the area. */
  offsets: number[];
}

export function toastStackLayout(heights: readonly (number | undefined)[], isExpanded: boolean): ToastStackLayout {
  const sizes = heights.map((height) => height ?? TOAST_UNMEASURED_HEIGHT_PX);
  if (sizes.length === 0) return { areaHeight: 0, offsets: [] };
  if (!isExpanded) {
    return { areaHeight: (sizes[0] ?? 0) + TOAST_GAP_PX * (sizes.length - 1), offsets: sizes.map((_, depth) => TOAST_GAP_PX * depth) };
  }
  const offsets: number[] = [];
  let below = 0;
  for (const size of sizes) {
    offsets.push(below);
    below += size + TOAST_GAP_PX;
  }
  return { areaHeight: below - TOAST_GAP_PX, offsets };
}
