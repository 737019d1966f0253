// Confirms deleting a session. It opens with "Cancel" focused and gives the focus back, when it
// closes, to where it was (the menu's trigger when it was inside a menu); while the deletion runs
// nothing dismisses it, and a press on the backdrop never does.
import { Loader2 } from 'lucide-react';
import { useEffect, useId, useLayoutEffect, useRef } from 'react';
import { Button, DialogSurface, useModalDialog } from '../../platform';
import type { SessionSummary } from './RenameSessionDialog';
import { DELETE_SESSION_TEXTS as TEXTS } from './sessionDialogTexts';
import { useDialogWork } from './useDialogWork';

export interface DeleteSessionDialogProps {
  /** The session to delete; null closes the dialog. */
  session: SessionSummary | null;
  onClose: () => void;
  onDelete: (id: string) => Promise<unknown>;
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

export function DeleteSessionDialog({ session, onClose, onDelete }: DeleteSessionDialogProps) {
  const dialogRef = useModalDialog(session !== null);
  const cancelRef = useRef<HTMLButtonElement>(null);
  const returnTo = useRef<HTMLElement | null>(null);
  const titleId = useId();
  const descriptionId = useId();
  const work = useDialogWork(session?.id ?? null);
  const open = session !== null;

  // Noted before the modal takes the focus.
  useLayoutEffect(() => {
    if (!open) return;
    returnTo.current = focusReturnTarget(document);
    return () => {
      const target = returnTo.current;
      returnTo.current = null;
      if (target?.isConnected) requestAnimationFrame(() => target.focus());
    };
  }, [open]);
  useEffect(() => {
    if (!open) return;
    const frame = requestAnimationFrame(() => cancelRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [open]);

  const close = () => {
    if (!work.busy) onClose();
  };
  const confirm = async () => {
    if (session === null) return;
    if (await work.run(() => onDelete(session.id), TEXTS.failed)) onClose();
  };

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
      data-testid="session-delete-dialog"
    >
      {session && (
        <div className="flex flex-col gap-(--modal-space)">
          <h2 id={titleId} className="text-base leading-5 font-medium">
            {TEXTS.heading}
          </h2>
          <p id={descriptionId} className="break-words text-muted-foreground">
            <strong className="font-medium text-foreground">{session.title}</strong>
            {TEXTS.description}
          </p>
          {work.error !== null && (
            <p role="alert" className="text-destructive">
              {work.error}
            </p>
          )}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button ref={cancelRef} type="button" variant="outline" disabled={work.busy} onClick={close} data-testid="session-delete-cancel">
              {TEXTS.cancel}
            </Button>
            <Button
              type="button"
              variant="destructive"
              disabled={work.busy}
              aria-busy={work.busy}
              onClick={() => void confirm()}
              data-testid="session-delete-confirm"
            >
              {work.busy && <Loader2 className="animate-spin" aria-hidden="true" />}
              {work.busy ? TEXTS.deleting : TEXTS.confirm}
            </Button>
          </div>
        </div>
      )}
    </DialogSurface>
  );
}
