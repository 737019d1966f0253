// Confirms deleting a session. It opens with "Cancel" focused and gives the focus back, when it
// closes, to where it was (the menu's trigger when it was inside a menu); while the deletion runs
// nothing dismisses it, and a press on the backdrop never does.
import type { SessionSummary } from './RenameSessionDialog';
import { DELETE_SESSION_TEXTS as TEXTS } from './sessionDialogTexts';
import { SessionDeleteConfirm } from './SessionDeleteConfirm';

export interface DeleteSessionDialogProps {
  /** The session to delete; null closes the dialog. */
  session: SessionSummary | null;
  onClose: () => void;
  onDelete: (id: string) => Promise<unknown>;
}

const TEST_IDS = { dialog: 'session-delete-dialog', cancel: 'session-delete-cancel', confirm: 'session-delete-confirm' };

export function DeleteSessionDialog({ session, onClose, onDelete }: DeleteSessionDialogProps) {
  return (
    <SessionDeleteConfirm
      subject={session?.id ?? null}
      heading={TEXTS.heading}
      description={
        <>
          <strong className="font-medium text-foreground">{session?.title}</strong>
          {TEXTS.description}
        </>
      }
      confirmLabel={TEXTS.confirm}
      deletingLabel={TEXTS.deleting}
      cancelLabel={TEXTS.cancel}
      failedText={TEXTS.failed}
      testIds={TEST_IDS}
      onClose={onClose}
      onDelete={() => (session ? onDelete(session.id) : Promise.resolve())}
      returnsFocus
    />
  );
}
