// The session dialogs the sidebar opens, loaded when one first opens.
export { DeleteSessionDialog, RenameSessionDialog } from '../../chat';
