// The split workspace's geometry: its limits and the decisions a sidebar or divider drag makes.
// Pure arithmetic; the layout state applies and stores the decisions.

export const MIN_SIDEBAR_WIDTH = 240;
export const MAX_SIDEBAR_WIDTH = 400;
export const DEFAULT_SIDEBAR_WIDTH = 280;
/** A sidebar dragged narrower than its minimum by more than this collapses. */
export const SIDEBAR_COLLAPSE_MARGIN = 40;
/** The narrowest chat column beside a visible panel. */
export const MIN_CHAT_COLUMN_WIDTH = 400;
/** The width kept for the panel when the chat is dragged wide. */
export const MIN_CONTEXTUAL_PANEL_WIDTH = 520;
/** Dragging the chat further than this past that limit hides the panel. */
export const CONTEXTUAL_HIDE_MARGIN = 40;
export const MIN_CHAT_RATIO = 0.15;
export const MAX_CHAT_RATIO = 0.85;
/** The chat's share beside a panel until the user chooses one. */
export const DEFAULT_CHAT_RATIO = 1 / 3;
/** The chat's share while no panel shows, until the user chooses one. */
export const WIDE_CHAT_RATIO = 2 / 3;
/** How far one arrow key moves the divider. */
export const DIVIDER_KEY_STEP = 24;

export type ChatPosition = 'left' | 'right';

export type SidebarDecision = { kind: 'collapse' } | { kind: 'width'; width: number };
export type SplitDecision = { kind: 'ratio'; chatRatio: number } | { kind: 'hideContextual'; chatRatio: number };

function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value));
}

export function clampSidebarWidth(width: number): number {
  return clamp(width, MIN_SIDEBAR_WIDTH, MAX_SIDEBAR_WIDTH);
}

export function clampChatRatio(ratio: number): number {
  return clamp(ratio, MIN_CHAT_RATIO, MAX_CHAT_RATIO);
}

/** A sidebar dragged to width x: collapsed below 200 px, else the width within its limits. */
export function sidebarDecisionForWidth(x: number): SidebarDecision {
  return x < MIN_SIDEBAR_WIDTH - SIDEBAR_COLLAPSE_MARGIN ? { kind: 'collapse' } : { kind: 'width', width: clampSidebarWidth(x) };
}

/**
 * The chat column dragged to width c in a split w wide: a share that keeps the chat at least 400 px
 * and the panel 520 px, or, past that limit by more than 40 px, the panel hidden.
 */
export function chatRatioForDrag(chatWidth: number, splitWidth: number): SplitDecision {
  if (splitWidth <= 0) return { kind: 'ratio', chatRatio: DEFAULT_CHAT_RATIO };
  const widest = splitWidth - MIN_CONTEXTUAL_PANEL_WIDTH;
  if (chatWidth > widest + CONTEXTUAL_HIDE_MARGIN) return { kind: 'hideContextual', chatRatio: clampChatRatio(widest / splitWidth) };
  const width = clamp(chatWidth, MIN_CHAT_COLUMN_WIDTH, Math.max(MIN_CHAT_COLUMN_WIDTH, widest));
  return { kind: 'ratio', chatRatio: clampChatRatio(width / splitWidth) };
}

/** The chat's width for a divider at pointerX in a split box starting at left. */
export function chatWidthForPointer(pointerX: number, left: number, width: number, position: ChatPosition): number {
  return position === 'left' ? pointerX - left : left + width - pointerX;
}

/** The divider's x when the chat takes chatRatio of a split box starting at left. */
export function dividerPosition(chatRatio: number, left: number, width: number, position: ChatPosition): number {
  return position === 'left' ? left + width * chatRatio : left + width * (1 - chatRatio);
}

/**
 * The double-click toggle: between half the split (more when 400 px need more) and the narrowest
 * chat. A split without width keeps the share.
 */
export function toggledChatRatio(chatRatio: number, splitWidth: number): number {
  if (splitWidth <= 0) return chatRatio;
  const narrowest = clampChatRatio(MIN_CHAT_COLUMN_WIDTH / splitWidth);
  const half = Math.max(0.5, narrowest);
  return Math.abs(chatRatio - half) <= 0.01 ? narrowest : half;
}
