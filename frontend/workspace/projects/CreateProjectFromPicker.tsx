// The dialog of "New Project" in the project chooser: creates a project and chooses it.
import { Loader2 } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import {
  Alert,
  AlertDescription,
  Button,
  DialogCloseButton,
  DialogSurface,
  useApiErrorText,
  useModalDialog,
  useTexts,
  type ApiErrorInfo,
} from '../../platform';
import { ProjectDetailsFields } from './ProjectDetailsFields';
import { useProjectCreation } from './projectFormWorkflows';
import { PROJECT_DESCRIPTION_MAX_LENGTH, PROJECT_NAME_MAX_LENGTH } from './projectRecords';
import { useProjects } from './ProjectsContext';

/** What the creation dialog says of a failure. */
export function projectCreationErrorText(error: ApiErrorInfo, apiText: (error: ApiErrorInfo) => string, texts: { nameRequired: string; createFailed: string }): string {
  if (error.code === 'PROJECT_NAME_EMPTY') return texts.nameRequired;
  if (error.code === 'UNKNOWN' || error.code === 'PROJECT_CREATE_FAILED') return texts.createFailed;
  return apiText(error);
}

interface CreateDialogProps {
  open: boolean;
  onClose: () => void;
  onCreated: (projectId: string, name: string) => void;
}

export function CreateProjectFromPicker({ open, onClose, onCreated }: CreateDialogProps) {
  const { t } = useTexts('chat');
  const apiText = useApiErrorText();
  const creation = useProjectCreation(useProjects());
  const dialogRef = useModalDialog(open);
  const nameRef = useRef<HTMLInputElement>(null);
  const titleId = useId();
  const [missingId, setMissingId] = useState(false);

  useEffect(() => {
    if (!open) return undefined;
    const frame = requestAnimationFrame(() => nameRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [open]);

  const close = () => {
    if (creation.creating) return;
    creation.reset();
    setMissingId(false);
    onClose();
  };
  const submit = async () => {
    if (creation.creating) return;
    const name = creation.form.name.trim();
    setMissingId(false);
    if (!(await creation.submit())) return;
    const id = creation.createdId();
    if (id === null) {
      setMissingId(true);
      return;
    }
    onCreated(id, name);
  };
  const texts = { nameRequired: t('projectPicker.nameRequired'), createFailed: t('projectPicker.createFailed') };
  const error = missingId ? texts.createFailed : creation.error ? projectCreationErrorText(creation.error, apiText, texts) : null;

  return (
    <DialogSurface ref={dialogRef} aria-labelledby={titleId} onDismiss={close} isDismissDisabled={creation.creating} data-testid="choose-project-create-dialog">
      {open && (
        <form
          className="flex flex-col gap-(--modal-space)"
          onSubmit={(event) => {
            event.preventDefault();
            void submit();
          }}
        >
          <h2 id={titleId} className="pr-(--modal-close-clearance) text-base leading-5 font-medium">
            {t('projectPicker.dialogTitle')}
          </h2>
          <DialogCloseButton type="button" aria-label={t('projectPicker.close')} disabled={creation.creating} onClick={close} />
          <ProjectDetailsFields
            form={creation.form}
            onNameChange={creation.setName}
            onDescriptionChange={creation.setDescription}
            onAppearanceChange={creation.setAppearance}
            onSubmitName={() => void submit()}
            disabled={creation.creating}
            nameRef={nameRef}
            namePlaceholder={t('projectPicker.namePlaceholder')}
            nameMaxLength={PROJECT_NAME_MAX_LENGTH}
            descriptionMaxLength={PROJECT_DESCRIPTION_MAX_LENGTH}
            labels={{
              name: t('projectPicker.name'),
              description: t('projectPicker.description'),
              descriptionPlaceholder: t('projectPicker.descriptionPlaceholder'),
            }}
          />
          {error !== null && (
            <Alert variant="destructive" data-testid="choose-project-create-error">
              <AlertDescription>{error}</AlertDescription>
            </Alert>
          )}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button type="button" variant="outline" disabled={creation.creating} onClick={close}>
              {t('projectPicker.cancel')}
            </Button>
            <Button type="submit" aria-busy={creation.creating || undefined} disabled={creation.creating}>
              {creation.creating ? <Loader2 aria-hidden="true" className="animate-spin" /> : null}
              {t('projectPicker.submit')}
            </Button>
          </div>
        </form>
      )}
    </DialogSurface>
  );
}
