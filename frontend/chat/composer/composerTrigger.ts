// The trigger rule of the composer's menus: the trigger character at the start of the text or after
// white space, with no white space between it and the cursor; the text in between is the query.
// Small and pure, so the start route carries it while the menus themselves load at first use.

export interface ComposerTrigger {
  /** Offset of the trigger character in the composer text. */
  start: number;
  /** Offset of the cursor. */
  end: number;
  query: string;
}

export function findComposerTrigger(text: string, offset: number, character: string): ComposerTrigger | null {
  const before = text.slice(0, Math.max(0, Math.min(offset, text.length)));
  const at = before.lastIndexOf(character);
  if (at < 0) return null;
  const query = before.slice(at + 1);
  if (/\s/.test(query)) return null;
  if (at > 0 && !/\s/.test(before.charAt(at - 1))) return null;
  return { start: at, end: before.length, query };
}

/** The text with the trigger and its query replaced by `token` and a space (none added before an existing one). */
export function insertAtTrigger(text: string, trigger: ComposerTrigger, token: string): string {
  const after = text.slice(trigger.end);
  return `${text.slice(0, trigger.start)}${token}${after.startsWith(' ') ? '' : ' '}${after}`;
}

export interface MenuPlacementArea {
  top: number;
  bottom: number;
  left: number;
  width: number;
}

export interface MenuViewport {
  top: number;
  height: number;
  width: number;
}

export interface MenuPlacement {
  side: 'above' | 'below';
  /** Fixed offset of the menu's top edge from the viewport's top (below) or of its bottom edge from the viewport's bottom (above). */
  offset: number;
  left: number;
  width: number;
  maxHeight: number;
}

export const MENU_MAX_HEIGHT = 320;
export const MENU_MAX_WIDTH = 384;
const VIEWPORT_MARGIN = 16;
const EDGE_GAP = 8;

/**
 * Where a menu opens over its composer area: above when there is room for its full height there or
 * no less room than below, else below; as tall as fits up to 320 pixels, as wide as the area up to
 * 384, kept 8 pixels inside the viewport.
 */
export function placeTriggerMenu(area: MenuPlacementArea, viewport: MenuViewport): MenuPlacement {
  const spaceAbove = area.top - viewport.top - VIEWPORT_MARGIN;
  const spaceBelow = viewport.top + viewport.height - area.bottom - VIEWPORT_MARGIN;
  const above = spaceAbove >= MENU_MAX_HEIGHT || spaceAbove >= spaceBelow;
  const maxHeight = Math.max(0, Math.min(MENU_MAX_HEIGHT, above ? spaceAbove : spaceBelow));
  const width = Math.max(0, Math.min(MENU_MAX_WIDTH, area.width, viewport.width - VIEWPORT_MARGIN));
  const left = Math.max(EDGE_GAP, Math.min(area.left, viewport.width - width - EDGE_GAP));
  const offset = above ? viewport.top + viewport.height - area.top + EDGE_GAP : area.bottom + EDGE_GAP;
  return { side: above ? 'above' : 'below', offset, left, width, maxHeight };
}

// The formatting toolbar sits 48 pixels above the selection, 8 pixels inside the window.
const TOOLBAR_OFFSET = 48;
const TOOLBAR_WIDTH_ROOM = 272;
const EDGE = 8;

export interface ToolbarPosition {
  top: number;
  left: number;
}

export function formattingToolbarPosition(selection: { top: number; left: number }, windowWidth: number): ToolbarPosition {
  return { top: Math.max(EDGE, selection.top - TOOLBAR_OFFSET), left: Math.max(EDGE, Math.min(selection.left, windowWidth - TOOLBAR_WIDTH_ROOM)) };
}
