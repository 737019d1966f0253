// The chat menu's pin toggle: "Pin chat" or "Unpin chat", disabled and reading "Updating pin…"
// while the chat's pin change runs. Its failures are told by the pin change itself.
import { DropdownMenuItem } from '../../platform/ui';
import { usePinnedChats } from './pinnedChats';

export function ChatPinMenuItem({ chatId }: { chatId: string }) {
  const pins = usePinnedChats();
  const pinned = pins.ids.has(chatId);
  const busy = pins.pinning.has(chatId);
  return (
    <DropdownMenuItem data-testid="chat-pin-button" disabled={busy} title={busy ? 'Updating pin' : undefined} onSelect={() => void pins.setPinned(chatId, !pinned)}>
      {busy ? 'Updating pin…' : pinned ? 'Unpin chat' : 'Pin chat'}
    </DropdownMenuItem>
  );
}
