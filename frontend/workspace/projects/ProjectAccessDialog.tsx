// The project's share dialog. Until sharing is built it shows the project's name and closes.
import { useId } from 'react';
import { Button, DialogCloseButton, DialogSurface, useModalDialog, useTexts } from '../../platform';
import type { Project } from './projectRecords';

export interface ProjectAccessDialogProps {
  project: Pick<Project, 'id' | 'name'>;
  onClose: () => void;
  /** The project's access changed. */
  onChanged: () => void;
}

export function ProjectAccessDialog({ project, onClose }: ProjectAccessDialogProps) {
  const { t } = useTexts('projects');
  const dialogRef = useModalDialog(true);
  const titleId = useId();
  return (
    <DialogSurface ref={dialogRef} aria-labelledby={titleId} onDismiss={onClose} data-testid="project-access-dialog">
      <div className="flex flex-col gap-(--modal-space)">
        <h2 id={titleId} className="pr-(--modal-close-clearance) text-base leading-5 font-medium">
          {t('shareStandIn.title', { name: project.name })}
        </h2>
        <DialogCloseButton type="button" aria-label={t('shareStandIn.close')} onClick={onClose} />
        <div className="flex justify-end">
          <Button type="button" variant="outline" onClick={onClose}>
            {t('shareStandIn.close')}
          </Button>
        </div>
      </div>
    </DialogSurface>
  );
}
