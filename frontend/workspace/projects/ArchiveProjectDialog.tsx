// Confirms archiving a project; a rejection's message, or a generic one, shows inside the dialog.
import { ApiRequestError, apiErrorText } from '../../platform/api';
import { useTexts } from '../../platform/i18n';
import { ConfirmDialog } from '../../platform/ui';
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
  return (
    <ConfirmDialog
      open={project !== null}
      title={project === null ? '' : t('archive.title', { name: project.name })}
      description={t('archive.description')}
      cancelLabel={t('cancel')}
      confirmLabel={t('archive.confirm')}
      busyLabel={t('archive.archiving')}
      busyTitle={t('archive.busy')}
      onConfirm={() => (project === null ? undefined : onArchive(project.id))}
      failureText={(failure) => failureText(failure) ?? t('archive.failed')}
      onClose={onClose}
      data-testid="archive-project-dialog"
    />
  );
}

/** The text a failed archive carries, if any. */
function failureText(failure: unknown): string | null {
  if (failure instanceof ApiRequestError) return apiErrorText(failure.info);
  return failure instanceof Error && failure.message !== '' ? failure.message : null;
}
