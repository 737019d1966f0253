// Confirms deleting the selected sessions. Each opening starts without an error with "Cancel"
// focused; while the deletion runs nothing dismisses it, and a press on the backdrop never does.
import { Loader2 } from 'lucide-react';
import { useEffect, useId, useRef } from 'react';
import { Button, DialogSurface, useModalDialog } from '../../platform';
import {
  BULK_DELETE_SESSIONS_TEXTS as TEXTS,
  bulkDeleteConfirm,
  bulkDeleteDescription,
  bulkDeleteHeading,
} from './sessionDialogTexts';
import { useDialogWork } from './useDialogWork';

export interface BulkDeleteSessionsDialogProps {
  open: boolean;
  count: number;
  onClose: () => void;
  onDelete: () => Promise<unknown>;
}

export function BulkDeleteSessionsDialog({ open, count, onClose, onDelete }: BulkDeleteSessionsDialogProps) {
  const dialogRef = useModalDialog(open);
  const cancelRef = useRef<HTMLButtonElement>(null);
  const titleId = useId();
  const descriptionId = useId();
  const work = useDialogWork(open);

  useEffect(() => {
    if (!open) return;
    const frame = requestAnimationFrame(() => cancelRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [open]);

  const close = () => {
    if (!work.busy) onClose();
  };
  const confirm = async () => {
    if (await work.run(onDelete, TEXTS.failed)) onClose();
  };
  const busyTitle = work.busy ? TEXTS.busy : undefined;

  return (
    <DialogSurface
      ref={dialogRef}
      role="alertdialog"
      aria-labelledby={titleId}
      aria-describedby={descriptionId}
      onDismiss={close}
      isDismissDisabled={work.busy}
      onPointerDown={(event) => {
        if (event.target === event.currentTarget) event.preventDefault();
      }}
      data-testid="sessions-bulk-delete-dialog"
    >
      {open && (
        <div className="flex flex-col gap-(--modal-space)">
          <h2 id={titleId} className="text-base leading-5 font-medium">
            {bulkDeleteHeading(count)}
          </h2>
          <p id={descriptionId} className="text-muted-foreground">
            {bulkDeleteDescription(count)}
          </p>
          {work.error !== null && (
            <p role="alert" className="text-destructive">
              {work.error}
            </p>
          )}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button
              ref={cancelRef}
              type="button"
              variant="outline"
              disabled={work.busy}
              title={busyTitle}
              onClick={close}
              data-testid="sessions-bulk-delete-cancel"
            >
              {TEXTS.cancel}
            </Button>
            <Button
              type="button"
              variant="destructive"
              disabled={work.busy}
              title={busyTitle}
              aria-busy={work.busy}
              onClick={() => void confirm()}
              data-testid="sessions-bulk-delete-confirm"
            >
              {work.busy && <Loader2 className="animate-spin" aria-hidden="true" />}
              {work.busy ? TEXTS.deleting : bulkDeleteConfirm(count)}
            </Button>
          </div>
        </div>
      )}
    </DialogSurface>
  );
}
