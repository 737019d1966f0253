// The chat bands' menus offer rename, change of project, fork and the conversation's download. Their dialogs and submenus load
// on demand, so the start of the page does not carry them; a band preloads them when the page is
// idle, so they show at once when the member opens the menu. The rename item itself is a plain
// menu item that opens the dialog.
import { useState } from 'react';
import { onDemandModule } from '../../platform/routing';
import { DropdownMenuItem } from '../../platform/ui';

export const chatOperationViews = onDemandModule(() => import('./chatOperationViews'));

export const ChatRenameDialogOnDemand = chatOperationViews.view((views) => views.ChatRenameDialog);
export const ChatChangeProjectItemOnDemand = chatOperationViews.view((views) => views.ChatChangeProjectItem);
export const ChatForkSubmenuOnDemand = chatOperationViews.view((views) => views.ChatForkSubmenu);
export const ChatDownloadMenuItemOnDemand = chatOperationViews.view((views) => views.ChatDownloadMenuItem);

export const RENAME_MENU_TEXT = 'Rename';

export function ChatRenameMenuItem({ onSelect }: { onSelect: () => void }) {
  return (
    <DropdownMenuItem data-testid="chat-rename-menu-item" onSelect={onSelect}>
      {RENAME_MENU_TEXT}
    </DropdownMenuItem>
  );
}

/** Whether the rename dialog is open, for a band that shows the item and the dialog. */
export function useRenameDialogState() {
  const [open, setOpen] = useState(false);
  return { open, show: () => setOpen(true), close: () => setOpen(false) };
}
