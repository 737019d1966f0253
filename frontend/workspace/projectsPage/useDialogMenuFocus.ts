// A menu whose items may open a dialog. Closing, a menu gives the focus back to its trigger a
// moment later; after an item that opened a dialog it leaves the focus to the dialog instead, which
// moves it to its first field. The other items still give it back to the trigger.
import { useRef } from 'react';

export interface DialogMenuFocus {
  /** Runs an item's action that opens a dialog. */
  openDialog: (open: () => void) => void;
  /** For the menu content's `onCloseAutoFocus`. */
  onCloseAutoFocus: (event: Event) => void;
}

export function useDialogMenuFocus(): DialogMenuFocus {
  const openedDialog = useRef(false);
  return {
    openDialog: (open) => {
      openedDialog.current = true;
      open();
    },
    onCloseAutoFocus: (event) => {
      if (openedDialog.current) event.preventDefault();
      openedDialog.current = false;
    },
  };
}
