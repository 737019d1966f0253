// The geometry of the split workspace as three style sets: the root, the chat column and the panel
// laid over the split. The chat's share travels in one custom property on the root, so a divider
// drag can move both columns by writing that property alone.
import type { CSSProperties } from 'react';
import { MIN_CHAT_COLUMN_WIDTH, type ChatPosition } from './workspaceLayout';

export const CHAT_SHARE_PROPERTY = '--workspace-chat-share';

export interface WorkspaceSplitStyleInput {
  isVisible: boolean;
  isMaximized: boolean;
  chatRatio: number;
  chatPosition: ChatPosition;
  /** Turns the movement off. */
  prefersReducedMotion?: boolean;
  /** While the divider is dragged the columns follow the pointer without easing. */
  isResizing?: boolean;
  /** Inside the desktop shell the split fills its container; in a browser the viewport. */
  fillsContainer?: boolean;
}

export interface WorkspaceSplitStyles {
  root: CSSProperties;
  chat: CSSProperties;
  panel: CSSProperties;
}

/** The share as the custom property's value: "33.3333…%". */
export function chatShareValue(chatRatio: number): string {
  return `${String(chatRatio * 100)}%`;
}

const CHAT_WIDTH = `max(${String(MIN_CHAT_COLUMN_WIDTH)}px, var(${CHAT_SHARE_PROPERTY}))`;
const EASING = 'var(--dur-slow) ease-in-out';

function movement(properties: readonly string[], input: WorkspaceSplitStyleInput): CSSProperties {
  if (input.isResizing === true) return { transition: 'none', willChange: properties.join(', ') };
  if (input.prefersReducedMotion === true) return { transition: 'none' };
  return { transition: properties.map((property) => `${property} ${EASING}`).join(', ') };
}

export function workspaceSplitStyles(input: WorkspaceSplitStyleInput): WorkspaceSplitStyles {
  const { isVisible, isMaximized, chatPosition } = input;
  const root = {
    [CHAT_SHARE_PROPERTY]: chatShareValue(input.chatRatio),
    position: 'relative',
    display: 'flex',
    width: '100%',
    height: input.fillsContainer === true ? '100%' : '100dvh',
    minHeight: 0,
    overflow: 'hidden',
  } as CSSProperties;
  const chat: CSSProperties = {
    flexGrow: 0,
    flexShrink: 0,
    flexBasis: !isVisible ? '100%' : isMaximized ? '0%' : CHAT_WIDTH,
    minWidth: isVisible && !isMaximized ? MIN_CHAT_COLUMN_WIDTH : 0,
    maxWidth: '100%',
    marginLeft: chatPosition === 'right' ? 'auto' : undefined,
    ...movement(['flex-basis', 'min-width'], input),
  };
  const panelEdge = chatPosition === 'left' ? 'right' : 'left';
  const panel: CSSProperties = {
    position: 'absolute',
    top: 0,
    bottom: 0,
    [panelEdge]: 0,
    width: isMaximized ? '100%' : `max(0px, calc(100% - ${CHAT_WIDTH}))`,
    visibility: isVisible ? 'visible' : 'hidden',
    transform: isVisible ? 'none' : `translateX(${panelEdge === 'right' ? '100%' : '-100%'})`,
    ...movement(['width', 'transform', 'visibility'], input),
  };
  return { root, chat, panel };
}
