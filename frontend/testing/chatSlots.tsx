// The chat's slots as the app fills them, for a test of a chat view that shows a later subsystem's
// view (a sent question about an App's reconciliation filter).
import type { ReactNode } from 'react';
import { CHAT_SLOTS } from '../app/chatSlots';
import { ChatSlotsContext } from '../chat';

export function WithAppChatSlots({ children }: { children: ReactNode }) {
  return <ChatSlotsContext.Provider value={CHAT_SLOTS}>{children}</ChatSlotsContext.Provider>;
}
