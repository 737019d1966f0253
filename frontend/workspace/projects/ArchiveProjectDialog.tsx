// Confirms archiving a project. Each opening starts without an error with "Cancel" focused; while
// the archive runs nothing dismisses the dialog and a second confirm is ignored.
import { Loader2 } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { Alert, AlertDescription, ApiRequestError, Button, DialogSurface, apiErrorText, useModalDialog, useTexts } from '../../platform';
import type { Project } from './projectRecords';

export interface ArchiveProjectDialogProps {
  /** The project to archive; null keeps the dialog closed. */
  project: Pick<Project, 'id' | 'name'> | null;
  onClose: () => void;
  /** Archives the project; a rejection's message is shown in the dialog. */
  onArchive: (projectId: string) => Promise<unknown>;
}

export function ArchiveProjectDialog({ project, onClose, onArchive }: ArchiveProjectDialogProps) {
  const { t } = useTexts('projects');
  const dialogRef = useModalDialog(project !== null);
  const cancelRef = useRef<HTMLButtonElement>(null);
  const titleId = useId();
  const descriptionId = useId();
  const [archiving, setArchiving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const running = useRef(false);
  const projectId = project?.id ?? null;

  // Each opening starts without the error of the one before.
  const [shownProject, setShownProject] = useState(project);
  if (shownProject !== project) {
    setShownProject(project);
    setError(null);
  }
  useEffect(() => {
    if (projectId !== null) cancelRef.current?.focus();
  }, [projectId]);

  const close = () => {
    if (!running.current) onClose();
  };
  const confirm = async () => {
    if (running.current || project === null) return;
    running.current = true;
    setArchiving(true);
    setError(null);
    try {
      await onArchive(project.id);
      running.current = false;
      setArchiving(false);
      onClose();
    } catch (failure) {
      running.current = false;
      setArchiving(false);
      setError(failureText(failure) ?? t('archive.failed'));
    }
  };
  const busyTitle = archiving ? t('archive.busy') : undefined;

  return (
    <DialogSurface
      ref={dialogRef}
      role="alertdialog"
      aria-labelledby={titleId}
      aria-describedby={descriptionId}
      onDismiss={close}
      isDismissDisabled={archiving}
      data-testid="archive-project-dialog"
    >
      {project && (
        <div className="flex flex-col gap-(--modal-space)">
          <h2 id={titleId} className="text-base leading-5 font-medium break-words">
            {t('archive.title', { name: project.name })}
          </h2>
          <p id={descriptionId} className="text-muted-foreground">
            {t('archive.description')}
          </p>
          {error !== null && (
            <Alert variant="destructive">
              <AlertDescription>{error}</AlertDescription>
            </Alert>
          )}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button ref={cancelRef} type="button" variant="outline" disabled={archiving} title={busyTitle} onClick={close}>
              {t('cancel')}
            </Button>
            <Button type="button" variant="destructive" disabled={archiving} title={busyTitle} onClick={() => void confirm()}>
              {archiving && <Loader2 className="animate-spin" aria-hidden="true" />}
              {archiving ? t('archive.archiving') : t('archive.confirm')}
            </Button>
          </div>
        </div>
      )}
    </DialogSurface>
  );
}

/** The text a failed archive carries, if any. */
function failureText(failure: unknown): string | null {
  if (failure instanceof ApiRequestError) return apiErrorText(failure.info);
  return failure instanceof Error && failure.message !== '' ? failure.message : null;
}
