// Confirms deleting the selected sessions. Each opening starts without an error with "Cancel"
// focused; while the deletion runs nothing dismisses it, and a press on the backdrop never does.
import {
  BULK_DELETE_SESSIONS_TEXTS as TEXTS,
  bulkDeleteConfirm,
  bulkDeleteDescription,
  bulkDeleteHeading,
} from './sessionDialogTexts';
import { SessionDeleteConfirm } from './SessionDeleteConfirm';

export interface BulkDeleteSessionsDialogProps {
  open: boolean;
  count: number;
  onClose: () => void;
  onDelete: () => Promise<unknown>;
}

const TEST_IDS = { dialog: 'sessions-bulk-delete-dialog', cancel: 'sessions-bulk-delete-cancel', confirm: 'sessions-bulk-delete-confirm' };

export function BulkDeleteSessionsDialog({ open, count, onClose, onDelete }: BulkDeleteSessionsDialogProps) {
  return (
    <SessionDeleteConfirm
      subject={open}
      heading={bulkDeleteHeading(count)}
      description={bulkDeleteDescription(count)}
      confirmLabel={bulkDeleteConfirm(count)}
      deletingLabel={TEXTS.deleting}
      cancelLabel={TEXTS.cancel}
      failedText={TEXTS.failed}
      busyTitle={TEXTS.busy}
      testIds={TEST_IDS}
      onClose={onClose}
      onDelete={onDelete}
    />
  );
}
