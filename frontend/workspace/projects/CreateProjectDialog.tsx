// "Create project": a name (with its icon) and an optional description. Success reloads the
// project list and then closes; while the create runs the dialog cannot be dismissed.
import { Info } from 'lucide-react';
import { useEffect, useId, useRef } from 'react';
import {
  Alert,
  AlertDescription,
  Button,
  DialogCloseButton,
  DialogSurface,
  useApiErrorText,
  useModalDialog,
  useTexts,
} from '../../platform';
import { ProjectDetailsFields } from './ProjectDetailsFields';
import { useProjectCreation } from './projectFormWorkflows';
import { PROJECT_DESCRIPTION_MAX_LENGTH, PROJECT_NAME_MAX_LENGTH } from './projectRecords';
import { useProjects } from './ProjectsContext';

export interface CreateProjectDialogProps {
  open: boolean;
  onClose: () => void;
}

export function CreateProjectDialog({ open, onClose }: CreateProjectDialogProps) {
  const { t } = useTexts('projects');
  const errorText = useApiErrorText();
  const creation = useProjectCreation(useProjects());
  const dialogRef = useModalDialog(open);
  const nameRef = useRef<HTMLInputElement>(null);
  const titleId = useId();

  useEffect(() => {
    if (!open) return undefined;
    const frame = requestAnimationFrame(() => nameRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [open]);

  const close = () => {
    if (creation.creating) return;
    creation.reset();
    onClose();
  };
  const submit = async () => {
    if (await creation.submit()) onClose();
  };
  const blankName = creation.form.name.trim() === '';
  const busyTitle = creation.creating ? t('create.busy') : undefined;

  return (
    <DialogSurface
      ref={dialogRef}
      aria-labelledby={titleId}
      onDismiss={close}
      isDismissDisabled={creation.creating}
      data-testid="create-project-dialog"
    >
      {open && (
        <form
          className="flex flex-col gap-(--modal-space)"
          onSubmit={(event) => {
            event.preventDefault();
            void submit();
          }}
        >
          <h2 id={titleId} className="pr-(--modal-close-clearance) text-base leading-5 font-medium">
            {t('create.title')}
          </h2>
          <DialogCloseButton type="button" aria-label={t('create.close')} title={busyTitle} disabled={creation.creating} onClick={close} />
          <ProjectDetailsFields
            form={creation.form}
            onNameChange={creation.setName}
            onDescriptionChange={creation.setDescription}
            onAppearanceChange={creation.setAppearance}
            onSubmitName={() => void submit()}
            disabled={creation.creating}
            nameRef={nameRef}
            namePlaceholder={t('create.namePlaceholder')}
            nameMaxLength={PROJECT_NAME_MAX_LENGTH}
            descriptionMaxLength={PROJECT_DESCRIPTION_MAX_LENGTH}
          />
          <Alert variant="info">
            <Info aria-hidden="true" />
            <AlertDescription>{t('create.infoNoAgents')}</AlertDescription>
          </Alert>
          {creation.error && (
            <Alert variant="destructive" data-testid="create-project-error">
              <AlertDescription>{errorText(creation.error)}</AlertDescription>
            </Alert>
          )}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button type="button" variant="outline" disabled={creation.creating} title={busyTitle} onClick={close}>
              {t('cancel')}
            </Button>
            <Button type="submit" disabled={creation.creating || blankName} title={blankName ? t('create.nameRequired') : undefined}>
              {creation.creating ? t('create.creating') : t('create.submit')}
            </Button>
          </div>
        </form>
      )}
    </DialogSurface>
  );
}
