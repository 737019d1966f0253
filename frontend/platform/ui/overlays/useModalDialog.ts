// The owner's side of a modal dialog surface: its state opens and closes the native element.
import { useLayoutEffect, useRef, type RefObject } from 'react';

/**
 * Shows the native dialog element as a modal while `open` is true and closes it otherwise. Where
 * the element cannot be shown as a modal (a test document), it is opened as a plain dialog.
 */
export function useModalDialog(open: boolean): RefObject<HTMLDialogElement | null> {
  const ref = useRef<HTMLDialogElement>(null);
  useLayoutEffect(() => {
    const dialog = ref.current;
    if (!dialog) return;
    if (open && !dialog.open) {
      if (typeof dialog.showModal === 'function') dialog.showModal();
      else dialog.setAttribute('open', '');
    } else if (!open && dialog.open) {
      if (typeof dialog.close === 'function') dialog.close();
      else dialog.removeAttribute('open');
    }
  }, [open]);
  return ref;
}
