// The rename dialog of an open chat: renames it, tells every chat list, then lets its owner reload
// what it shows.
import { useCallback } from 'react';
import { renameChat, notifyChatsChanged } from './chatOperations';
import { RenameSessionDialog } from './RenameSessionDialog';

export interface ChatRenameDialogProps {
  /** The chat to rename; null keeps the dialog closed. */
  chat: { id: string; title: string } | null;
  onClose: () => void;
  onRenamed?: () => void;
}

export function ChatRenameDialog({ chat, onClose, onRenamed }: ChatRenameDialogProps) {
  const rename = useCallback(
    async (id: string, title: string) => {
      await renameChat(id, title);
      notifyChatsChanged();
      onRenamed?.();
    },
    [onRenamed],
  );
  return <RenameSessionDialog session={chat} onClose={onClose} onRename={rename} testIdPrefix="chat-session-rename" />;
}
