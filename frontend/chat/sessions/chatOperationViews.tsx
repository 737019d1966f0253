// The chat operations' dialogs and submenus, loaded on demand by the chat bands' menus
// (chatOperationsOnDemand.tsx).
export { ChatChangeProjectItem } from './ChatChangeProjectItem';
export { ChatForkSubmenu } from './ChatForkMenuItems';
export { ChatRenameDialog } from './ChatRenameDialog';
export { ChatDownloadMenuItem } from './ChatDownloadMenuItem';
