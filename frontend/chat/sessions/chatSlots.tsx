// The views of later subsystems that the chat shows inside its own views: the bubbles of sent
// messages they read as theirs, what shows above a project chat's messages, the sessions page's
// project filter and the sharing panel of an artifact. They belong to subsystems that build on the
// chat, so the chat cannot import them: the app lends the list it composes through this context,
// as it lends the chat's workspaces. Without it, a place shows nothing of theirs.
import { createContext, useContext, useMemo } from 'react';
import type { ChatSlotEntry, ChatSlotEntryOf, ChatSlotPlace } from './chatSlotEntry';

export const ChatSlotsContext = createContext<readonly ChatSlotEntry[]>([]);

/** The entries of the place, in the list's order. */
export function useChatSlots<Place extends ChatSlotPlace>(place: Place): readonly ChatSlotEntryOf<Place>[] {
  const entries = useContext(ChatSlotsContext);
  return useMemo(() => entries.filter((entry): entry is ChatSlotEntryOf<Place> => entry.place === place), [entries, place]);
}
