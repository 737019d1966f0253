// What the chat's views need of the layout they are shown in: the side and share of the chat
// column, the contextual panel beside it, and the sidebar's room. The workspace that hosts a chat
// provides it; a chat shown without a workspace has none, and its views draw as if alone.
import { createContext, useContext } from 'react';

export interface ChatLayout {
  readonly chatPosition: 'left' | 'right';
  readonly setChatPosition: (position: 'left' | 'right') => void;
  /** The chat column's share of the split. */
  readonly chatRatio: number;
  readonly contextualVisible: boolean;
  readonly setContextualVisible: (visible: boolean) => void;
  /** The panel takes the whole split: the thread floats its composer. */
  readonly isContextualMaximized: boolean;
  readonly sidebarCollapsed: boolean;
  readonly sidebarWidth: number;
}

export const ChatLayoutContext = createContext<ChatLayout | null>(null);

/** The layout the chat is shown in, or null outside a workspace. */
export function useChatLayout(): ChatLayout | null {
  return useContext(ChatLayoutContext);
}
