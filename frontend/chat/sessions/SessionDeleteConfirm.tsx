// The alert dialog that confirms deleting one or many sessions: "Cancel" focused on opening, the
// failure's text kept in the dialog, nothing that dismisses it while the deletion runs, and a press
// on the backdrop that never does.
import { Loader2 } from 'lucide-react';
import { useEffect, useId, useLayoutEffect, useRef, type ReactNode } from 'react';
import { Button, DialogSurface, useModalDialog } from '../../platform/ui';
import { useDialogWork } from './useDialogWork';

export interface SessionDeleteConfirmProps {
  /** What is being deleted (an id, or a flag); null or false keeps the dialog closed. */
  subject: string | boolean | null;
  heading: ReactNode;
  description: ReactNode;
  confirmLabel: string;
  deletingLabel: string;
  cancelLabel: string;
  failedText: string;
  /** The buttons' title while the deletion runs. */
  busyTitle?: string;
  testIds: { dialog: string; cancel: string; confirm: string };
  onClose: () => void;
  onDelete: () => Promise<unknown>;
  /** Gives the focus back, when the dialog closes, to where it was when it opened. */
  returnsFocus?: boolean;
}

/** Where the focus should go back to: the focused element, or the trigger of the menu it sits in. */
export function focusReturnTarget(doc: Document): HTMLElement | null {
  const active = doc.activeElement;
  if (!(active instanceof HTMLElement) || active === doc.body) return null;
  const menu = active.closest('[role="menu"]');
  const labelledBy = menu?.getAttribute('aria-labelledby');
  if (labelledBy) {
    const trigger = doc.getElementById(labelledBy);
    if (trigger) return trigger;
  }
  return active;
}

export function SessionDeleteConfirm(props: SessionDeleteConfirmProps) {
  const { subject, testIds, onClose } = props;
  const open = subject !== null && subject !== false;
  const returnTo = useRef<HTMLElement | null>(null);
  const returnsFocus = props.returnsFocus ?? false;
  // Noted before the modal, opened by the next effect, takes the focus.
  useLayoutEffect(() => {
    if (!open || !returnsFocus) return;
    returnTo.current = focusReturnTarget(document);
    return () => {
      const target = returnTo.current;
      returnTo.current = null;
      if (target?.isConnected) requestAnimationFrame(() => target.focus());
    };
  }, [open, returnsFocus]);
  const dialogRef = useModalDialog(open);
  const cancelRef = useRef<HTMLButtonElement>(null);
  const titleId = useId();
  const descriptionId = useId();
  const work = useDialogWork(subject);

  useEffect(() => {
    if (!open) return;
    const frame = requestAnimationFrame(() => cancelRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [open]);

  const close = () => {
    if (!work.busy) onClose();
  };
  const confirm = async () => {
    if (await work.run(props.onDelete, props.failedText)) onClose();
  };
  const busyTitle = work.busy ? props.busyTitle : undefined;

  return (
    <DialogSurface
      ref={dialogRef}
      role="alertdialog"
      aria-labelledby={titleId}
      aria-describedby={descriptionId}
      onDismiss={close}
      isDismissDisabled={work.busy}
      onPointerDown={(event) => {
        // A press on the backdrop lands on the dialog element itself; it never dismisses this one.
        if (event.target === event.currentTarget) event.preventDefault();
      }}
      data-testid={testIds.dialog}
    >
      {open && (
        <div className="flex flex-col gap-(--modal-space)">
          <h2 id={titleId} className="text-base leading-5 font-medium">
            {props.heading}
          </h2>
          <p id={descriptionId} className="break-words text-muted-foreground">
            {props.description}
          </p>
          {work.error !== null && (
            <p role="alert" className="text-destructive">
              {work.error}
            </p>
          )}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button ref={cancelRef} type="button" variant="outline" disabled={work.busy} title={busyTitle} onClick={close} data-testid={testIds.cancel}>
              {props.cancelLabel}
            </Button>
            <Button
              type="button"
              variant="destructive"
              disabled={work.busy}
              title={busyTitle}
              aria-busy={work.busy}
              onClick={() => void confirm()}
              data-testid={testIds.confirm}
            >
              {work.busy && <Loader2 className="animate-spin" aria-hidden="true" />}
              {work.busy ? props.deletingLabel : props.confirmLabel}
            </Button>
          </div>
        </div>
      )}
    </DialogSurface>
  );
}
