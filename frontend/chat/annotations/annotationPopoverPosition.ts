// Where the comment popover goes: below its element when it fits, else above, else as low as the
// window allows, always inside an 8 px margin.
import { isDraftSendable, sortedAnnotationDrafts } from './annotationOperations';
import type { AnnotationBounds } from './annotationRecords';
import type { AnnotationSessionState } from './annotationSession';

const MARGIN = 8;

export interface PopoverPlacement {
  left: number;
  top: number;
  maxWidth: number;
  maxHeight: number;
}

export function annotationPopoverPosition(
  anchor: AnnotationBounds | null,
  popover: { width: number; height: number },
  window: { width: number; height: number },
): PopoverPlacement {
  const maxLeft = Math.max(MARGIN, window.width - popover.width - MARGIN);
  const maxTop = Math.max(MARGIN, window.height - popover.height - MARGIN);
  const below = anchor ? anchor.y + anchor.height + MARGIN : MARGIN;
  const above = anchor ? anchor.y - popover.height - MARGIN : MARGIN;
  const top = below <= maxTop ? below : above >= MARGIN ? above : maxTop;
  const clamp = (value: number, high: number) => Math.min(Math.max(value, MARGIN), high);
  return {
    left: clamp(anchor ? anchor.x : maxLeft, maxLeft),
    top: clamp(top, maxTop),
    maxWidth: Math.max(0, window.width - 2 * MARGIN),
    maxHeight: Math.max(0, window.height - 2 * MARGIN),
  };
}

/** "Send" goes when every draft is ready with a comment, nothing else is running and a composer listens. */
export function canSendAnnotations(state: AnnotationSessionState): boolean {
  if (!state.draft || !isDraftSendable(state.draft)) return false;
  if (state.busy || state.submitting || state.isRestoring || !state.sender) return false;
  return sortedAnnotationDrafts(state).every(isDraftSendable);
}
