// "Create project": a name (with its icon) and an optional description. Success reloads the
// project list and then closes, or hands the created project to whoever opened the dialog; while
// the create runs the dialog cannot be dismissed. The projects page opens it as it is; the project
// chooser opens it with its own element ids and texts (`CreateProjectDialogFace`).
import { Info, Loader2 } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { useApiErrorText, type ApiErrorInfo } from '../../platform/api';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, Button, DialogCloseButton, DialogSurface, useModalDialog } from '../../platform/ui';
import { ProjectDetailsFields } from './ProjectDetailsFields';
import { useProjectCreation } from './projectFormWorkflows';
import { PROJECT_DESCRIPTION_MAX_LENGTH, PROJECT_NAME_MAX_LENGTH } from './projectRecords';
import { useProjects } from './ProjectsContext';

/** How the dialog marks its parts and what it says, where it is opened. */
export interface CreateProjectDialogFace {
  testId: string;
  errorTestId: string;
  title: string;
  close: string;
  name: string;
  namePlaceholder: string;
  description: string;
  descriptionPlaceholder: string;
  /** The information below the fields, when there is any. */
  info?: string;
  cancel: string;
  submit: string;
  /**
   * The submit button's text while creating; without it the button keeps its text beside a spinner.
   */
  creating?: string;
  /** The title of the buttons that are disabled while creating. */
  busyTitle?: string;
  /**
   * Given, the submit button is disabled with this title while the name is blank; without it a
   * submit with a blank name asks for the name.
   */
  blankNameTitle?: string;
  /** The dialog's own text for a blank name; without it, the error table's. */
  nameRequired?: string;
  /** The dialog's own text for a failure the server did not explain; without it, the error table's. */
  createFailed?: string;
}

/** What the dialog says of a failure: its own text for a blank name or an unexplained failure, else the code's. */
export function projectCreationErrorText(
  error: ApiErrorInfo,
  apiText: (error: ApiErrorInfo) => string,
  texts: Pick<CreateProjectDialogFace, 'nameRequired' | 'createFailed'>,
): string {
  if (error.code === 'PROJECT_NAME_EMPTY' && texts.nameRequired !== undefined) return texts.nameRequired;
  if ((error.code === 'UNKNOWN' || error.code === 'PROJECT_CREATE_FAILED') && texts.createFailed !== undefined) return texts.createFailed;
  return apiText(error);
}

export interface CreateProjectDialogProps {
  open: boolean;
  onClose: () => void;
  /** Takes the created project in place of the dialog's closing: its id and the name sent. */
  onCreated?: (projectId: string, name: string) => void;
  /** The element ids and texts of the opener; the projects page's own when absent. */
  face?: CreateProjectDialogFace;
}

function useProjectsPageFace(): CreateProjectDialogFace {
  const { t } = useTexts('projects');
  return {
    testId: 'create-project-dialog',
    errorTestId: 'create-project-error',
    title: t('create.title'),
    close: t('create.close'),
    name: t('fields.name'),
    namePlaceholder: t('create.namePlaceholder'),
    description: t('fields.description'),
    descriptionPlaceholder: t('fields.descriptionPlaceholder'),
    info: t('create.infoNoAgents'),
    cancel: t('cancel'),
    submit: t('create.submit'),
    creating: t('create.creating'),
    busyTitle: t('create.busy'),
    blankNameTitle: t('create.nameRequired'),
  };
}

export function CreateProjectDialog({ open, onClose, onCreated, face: givenFace }: CreateProjectDialogProps) {
  const pageFace = useProjectsPageFace();
  const face = givenFace ?? pageFace;
  const apiText = useApiErrorText();
  const creation = useProjectCreation(useProjects());
  const dialogRef = useModalDialog(open);
  const nameRef = useRef<HTMLInputElement>(null);
  const titleId = useId();
  // A create the server took whose project the reloaded list does not show cannot be chosen.
  const [createdUnseen, setCreatedUnseen] = useState(false);

  useEffect(() => {
    if (!open) return undefined;
    const frame = requestAnimationFrame(() => nameRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [open]);

  const close = () => {
    if (creation.creating) return;
    creation.reset();
    setCreatedUnseen(false);
    onClose();
  };
  const submit = async () => {
    if (creation.creating) return;
    const name = creation.form.name.trim();
    setCreatedUnseen(false);
    if (!(await creation.submit())) return;
    if (onCreated === undefined) {
      onClose();
      return;
    }
    const id = creation.createdId();
    if (id === null) setCreatedUnseen(true);
    else onCreated(id, name);
  };
  const blankName = face.blankNameTitle !== undefined && creation.form.name.trim() === '';
  const busyTitle = creation.creating ? face.busyTitle : undefined;
  const error = createdUnseen
    ? (face.createFailed ?? apiText({ code: 'PROJECT_CREATE_FAILED' }))
    : creation.error
      ? projectCreationErrorText(creation.error, apiText, face)
      : null;

  return (
    <DialogSurface ref={dialogRef} aria-labelledby={titleId} onDismiss={close} isDismissDisabled={creation.creating} data-testid={face.testId}>
      {open && (
        <form
          className="flex flex-col gap-(--modal-space)"
          onSubmit={(event) => {
            event.preventDefault();
            void submit();
          }}
        >
          <h2 id={titleId} className="pr-(--modal-close-clearance) text-base leading-5 font-medium">
            {face.title}
          </h2>
          <DialogCloseButton type="button" aria-label={face.close} title={busyTitle} disabled={creation.creating} onClick={close} />
          <ProjectDetailsFields
            form={creation.form}
            onNameChange={creation.setName}
            onDescriptionChange={creation.setDescription}
            onAppearanceChange={creation.setAppearance}
            onSubmitName={() => void submit()}
            disabled={creation.creating}
            nameRef={nameRef}
            namePlaceholder={face.namePlaceholder}
            nameMaxLength={PROJECT_NAME_MAX_LENGTH}
            descriptionMaxLength={PROJECT_DESCRIPTION_MAX_LENGTH}
            labels={{ name: face.name, description: face.description, descriptionPlaceholder: face.descriptionPlaceholder }}
          />
          {face.info !== undefined && (
            <Alert variant="info">
              <Info aria-hidden="true" />
              <AlertDescription>{face.info}</AlertDescription>
            </Alert>
          )}
          {error !== null && (
            <Alert variant="destructive" data-testid={face.errorTestId}>
              <AlertDescription>{error}</AlertDescription>
            </Alert>
          )}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button type="button" variant="outline" disabled={creation.creating} title={busyTitle} onClick={close}>
              {face.cancel}
            </Button>
            <Button
              type="submit"
              aria-busy={creation.creating || undefined}
              disabled={creation.creating || blankName}
              title={blankName ? face.blankNameTitle : undefined}
            >
              {creation.creating && face.creating === undefined ? <Loader2 aria-hidden="true" className="animate-spin" /> : null}
              {creation.creating && face.creating !== undefined ? face.creating : face.submit}
            </Button>
          </div>
        </form>
      )}
    </DialogSurface>
  );
}
