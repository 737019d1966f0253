// Edits a project's name, description and icon. "Save changes" stays disabled until something
// changed; while the save runs the dialog cannot be dismissed.
import { useEffect, useId, useRef } from 'react';
import { useApiErrorText } from '../../platform/api';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, Button, DialogCloseButton, DialogSurface, useModalDialog } from '../../platform/ui';
import { ProjectDetailsFields } from './ProjectDetailsFields';
import { useProjectEditing } from './projectFormWorkflows';
import type { Project } from './projectRecords';

export interface EditProjectDialogProps {
  project: Project;
  onClose: () => void;
  /** After a successful save (the owner reloads, closes and confirms). */
  onSaved: () => unknown;
}

export function EditProjectDialog({ project, onClose, onSaved }: EditProjectDialogProps) {
  const { t } = useTexts('projects');
  const errorText = useApiErrorText();
  const editing = useProjectEditing(project, onSaved);
  const dialogRef = useModalDialog(true);
  const nameRef = useRef<HTMLInputElement>(null);
  const titleId = useId();

  useEffect(() => {
    const frame = requestAnimationFrame(() => {
      nameRef.current?.focus();
      nameRef.current?.select();
    });
    return () => cancelAnimationFrame(frame);
  }, []);

  const close = () => {
    if (!editing.saving) onClose();
  };
  const busyTitle = editing.saving ? t('edit.busy') : undefined;
  const error = editing.error;

  return (
    <DialogSurface
      ref={dialogRef}
      aria-labelledby={titleId}
      onDismiss={close}
      isDismissDisabled={editing.saving}
      data-testid="edit-project-dialog"
    >
      <form
        className="flex flex-col gap-(--modal-space)"
        onSubmit={(event) => {
          event.preventDefault();
          void editing.submit();
        }}
      >
        <h2 id={titleId} className="truncate pr-(--modal-close-clearance) text-base leading-5 font-medium">
          {t('edit.title', { name: project.name })}
        </h2>
        <DialogCloseButton type="button" aria-label={t('edit.close')} title={busyTitle} disabled={editing.saving} onClick={close} />
        <ProjectDetailsFields
          form={editing.form}
          onNameChange={editing.setName}
          onDescriptionChange={editing.setDescription}
          onAppearanceChange={editing.setAppearance}
          onSubmitName={() => void editing.submit()}
          disabled={editing.saving}
          nameRef={nameRef}
        />
        {error !== null && (
          <Alert variant="destructive" data-testid="edit-project-error">
            <AlertDescription>
              {error === 'nameEmpty' ? t('edit.nameEmpty') : error === 'saveFailed' ? t('edit.saveFailed') : errorText(error)}
            </AlertDescription>
          </Alert>
        )}
        <div className="flex justify-end gap-(--modal-action-gap)">
          <Button type="button" variant="outline" disabled={editing.saving} title={busyTitle} onClick={close}>
            {t('cancel')}
          </Button>
          <Button
            type="submit"
            disabled={editing.saving || editing.unchanged}
            title={editing.unchanged && !editing.saving ? t('edit.unchanged') : busyTitle}
          >
            {editing.saving ? t('edit.saving') : t('edit.save')}
          </Button>
        </div>
      </form>
    </DialogSurface>
  );
}
