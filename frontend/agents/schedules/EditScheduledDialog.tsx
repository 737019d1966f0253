// The dialog that edits a schedule, standing in until the schedule editor is built: it opens as a
// modal that can be closed and shows nothing a user can read.
import { useId } from 'react';
import { useTexts } from '../../platform/i18n';
import { SurfacePlaceholder } from '../../platform/routing';
import { DialogCloseButton, DialogSurface, useModalDialog } from '../../platform/ui';
import type { ScheduleActionTarget } from './scheduleActions';

export interface EditScheduledDialogProps {
  target: ScheduleActionTarget;
  onClose: () => void;
}

export function EditScheduledDialog({ target, onClose }: EditScheduledDialogProps) {
  const { t } = useTexts('panels');
  const dialogRef = useModalDialog(true);
  const titleId = useId();
  return (
    <DialogSurface ref={dialogRef} aria-labelledby={titleId} onDismiss={onClose} data-testid="schedule-edit-dialog">
      <h2 id={titleId} className="sr-only">
        {t('schedules.editTitle')}
      </h2>
      <DialogCloseButton type="button" aria-label={t('schedules.close')} onClick={onClose} />
      <SurfacePlaceholder name="EditScheduledDialog" detail={target.id} />
    </DialogSurface>
  );
}
