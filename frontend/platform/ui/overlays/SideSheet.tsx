// A modal sheet at the right edge of the window: a header with the title, an optional description
// and a close button over a scrolling body. It opens when mounted; Escape and a press outside its
// box ask the owner to close it, and when it goes the focus returns to the element that had it
// before, while that element is still in the document.
import { useId, useLayoutEffect, useState, type ReactNode, type RefObject } from 'react';
import { mergeClassNames } from '../mergeClassNames';
import { DialogSurface, ModalCloseButton } from './Dialog';
import { useModalDialog } from './useModalDialog';

export interface SideSheetProps {
  title: ReactNode;
  description?: ReactNode;
  /** The close button's accessible name. */
  closeLabel: string;
  onClose: () => void;
  className?: string;
  children?: ReactNode;
}

/**
 * Keeps the element that had the focus when the sheet opened and gives the focus back when it
 * closes. The dialog is closed first: while it is an open modal, the page behind it is inert and
 * takes no focus.
 */
function useFocusReturn(dialogRef: RefObject<HTMLDialogElement | null>): void {
  const [opener] = useState(() => (typeof document === 'undefined' ? null : document.activeElement));
  useLayoutEffect(() => {
    const dialog = dialogRef.current;
    return () => {
      if (dialog?.open && typeof dialog.close === 'function') dialog.close();
      if (opener instanceof HTMLElement && opener.isConnected) opener.focus();
    };
  }, [dialogRef, opener]);
}

export function SideSheet({ title, description, closeLabel, onClose, className, children }: SideSheetProps) {
  const ref = useModalDialog(true);
  useFocusReturn(ref);
  const titleId = useId();
  const descriptionId = useId();
  return (
    <DialogSurface
      ref={ref}
      data-slot="side-sheet"
      aria-labelledby={titleId}
      aria-describedby={description === undefined ? undefined : descriptionId}
      onDismiss={onClose}
      className={mergeClassNames(
        'm-2 ml-auto flex h-[calc(100dvh-1rem)] max-h-none w-[calc(100vw-1rem)] max-w-md flex-col overflow-hidden p-0',
        className,
      )}
    >
      <header className="flex items-start gap-3 border-b px-5 py-4">
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <h2 id={titleId} className="text-base leading-tight font-semibold tracking-tight break-words">
            {title}
          </h2>
          {description === undefined ? null : (
            <p id={descriptionId} className="text-sm text-muted-foreground">
              {description}
            </p>
          )}
        </div>
        <ModalCloseButton aria-label={closeLabel} title={closeLabel} onClick={onClose} />
      </header>
      <div data-slot="side-sheet-body" className="min-h-0 flex-1 overflow-y-auto px-5 py-4">
        {children}
      </div>
    </DialogSurface>
  );
}
