// A modal that asks before an action that cannot be taken back. It opens with "Cancel" focused and
// without the error of the opening before; while the action runs nothing dismisses it and a second
// confirm is ignored; a failure shows inside and keeps it open; success closes it.
import { Loader2 } from 'lucide-react';
import { useEffect, useId, useRef, useState, type ReactNode } from 'react';
import { Alert, AlertDescription } from '../Alert';
import { Button } from '../Button';
import { DialogSurface, ModalCloseButton } from './Dialog';
import { useModalDialog } from './useModalDialog';

export interface ConfirmDialogProps {
  open: boolean;
  title: ReactNode;
  description: ReactNode;
  /** What the action concerns, shown under the description. */
  children?: ReactNode;
  cancelLabel: string;
  confirmLabel: string;
  /** The confirm button's text while the action runs. */
  busyLabel: string;
  /** The buttons' title while the action runs. */
  busyTitle?: string;
  /** The label of a close button beside the title; without it there is none. */
  closeLabel?: string;
  /**
   * Runs the action. A promise keeps the dialog busy until it settles: a rejection's text shows
   * inside, a fulfilment closes the dialog. An owner that runs the action itself returns nothing
   * and passes `busy` and `error`.
   */
  onConfirm: () => Promise<unknown> | undefined;
  onClose: () => void;
  /** The text shown for a rejected action. */
  failureText?: (failure: unknown) => string;
  /** The owner's action runs. */
  busy?: boolean;
  /** The owner's text of a failed action. */
  error?: string | null;
  /** Keeps the confirm button disabled, as while another action of the owner runs. */
  confirmDisabled?: boolean;
  id?: string;
  className?: string;
  'data-testid'?: string;
}

export function ConfirmDialog({
  open,
  title,
  description,
  children,
  cancelLabel,
  confirmLabel,
  busyLabel,
  busyTitle,
  closeLabel,
  onConfirm,
  onClose,
  failureText,
  busy: ownerBusy = false,
  error: ownerError = null,
  confirmDisabled = false,
  id,
  className,
  'data-testid': testId,
}: ConfirmDialogProps) {
  const dialogRef = useModalDialog(open);
  const cancelRef = useRef<HTMLButtonElement>(null);
  const confirmRef = useRef<HTMLButtonElement>(null);
  const titleId = useId();
  const descriptionId = useId();
  const [running, setRunning] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  // Set at once, so a second click in the same event finds the action running.
  const runningNow = useRef(false);

  const [wasOpen, setWasOpen] = useState(open);
  if (wasOpen !== open) {
    setWasOpen(open);
    if (open) setFailure(null);
  }
  useEffect(() => {
    if (open) cancelRef.current?.focus();
  }, [open]);

  const busy = ownerBusy || running;
  const error = failure ?? ownerError;
  // The confirm button lost the focus while it was disabled; a failure gives it back for a retry.
  const wasBusy = useRef(false);
  useEffect(() => {
    if (wasBusy.current && !busy && error !== null) confirmRef.current?.focus();
    wasBusy.current = busy;
  }, [busy, error]);
  const shownTitle = busy ? busyTitle : undefined;

  const close = () => {
    if (!runningNow.current && !ownerBusy) onClose();
  };
  const confirm = async () => {
    if (runningNow.current || ownerBusy) return;
    const action = onConfirm();
    if (action === undefined) return;
    runningNow.current = true;
    setRunning(true);
    setFailure(null);
    try {
      await action;
    } catch (rejection) {
      runningNow.current = false;
      setRunning(false);
      setFailure(failureText?.(rejection) ?? (rejection instanceof Error ? rejection.message : String(rejection)));
      return;
    }
    runningNow.current = false;
    setRunning(false);
    onClose();
  };

  const heading = (
    <h2 id={titleId} className="text-base leading-5 font-medium break-words">
      {title}
    </h2>
  );

  return (
    <DialogSurface
      ref={dialogRef}
      id={id}
      role="alertdialog"
      aria-labelledby={titleId}
      aria-describedby={descriptionId}
      onDismiss={close}
      isDismissDisabled={busy}
      className={className}
      data-testid={testId}
    >
      {open && (
        <div data-slot="confirm-dialog" className="flex flex-col gap-(--modal-space)">
          {closeLabel === undefined ? (
            heading
          ) : (
            <div className="flex items-start justify-between gap-2">
              {heading}
              <ModalCloseButton aria-label={closeLabel} disabled={busy} onClick={close} />
            </div>
          )}
          <p id={descriptionId} className="break-words text-muted-foreground">
            {description}
          </p>
          {children}
          {error !== null && (
            <Alert variant="destructive">
              <AlertDescription>{error}</AlertDescription>
            </Alert>
          )}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button ref={cancelRef} type="button" variant="outline" disabled={busy} title={shownTitle} onClick={close}>
              {cancelLabel}
            </Button>
            <Button ref={confirmRef} type="button" variant="destructive" disabled={busy || confirmDisabled} title={shownTitle} onClick={() => void confirm()}>
              {busy && <Loader2 className="animate-spin" aria-hidden="true" />}
              {busy ? busyLabel : confirmLabel}
            </Button>
          </div>
        </div>
      )}
    </DialogSurface>
  );
}
