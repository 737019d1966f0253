// A sidebar project's menu and the dialogs it opens: pin or unpin, clone, and for members who manage
// the project's access, share, edit details and archive. It loads when a project's menu first opens.
import { dispatchWindowEvent, CHATS_CHANGED_EVENT } from '../../platform/events';
import { useTexts, fixedTexts } from '../../platform/i18n';
import { DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, keepFocusTakenElsewhere, toast } from '../../platform/ui';
import { ArchiveProjectDialog } from '../projects/ArchiveProjectDialog';
import { EditProjectDialog } from '../projects/EditProjectDialog';
import { ProjectAccessDialog } from '../projects/ProjectAccessDialog';
import { archiveProject } from '../projects/projectsClient';
import type { Project } from '../projects/projectRecords';

const DESTRUCTIVE_ITEM = 'text-destructive focus:text-destructive data-highlighted:text-destructive';

export type ProjectDialog = 'share' | 'edit' | 'archive';

export interface ProjectMenuContentProps {
  project: Project;
  /** The row stands in the Pinned list: the first item unpins. */
  canUnpin: boolean;
  pinBusy: boolean;
  onTogglePin: () => void;
  clone: { cloning: boolean; run: () => void };
  archiving: boolean;
  onOpenDialog: (dialog: ProjectDialog) => void;
}

export function ProjectMenuContent({ project, canUnpin, pinBusy, onTogglePin, clone, archiving, onOpenDialog }: ProjectMenuContentProps) {
  const { t } = useTexts('sidebar');
  const projectTexts = useTexts('projects').t;
  const id = project.id;
  return (
    <DropdownMenuContent align="end" className="w-52" onCloseAutoFocus={keepFocusTakenElsewhere}>
      <DropdownMenuItem disabled={pinBusy} title={pinBusy ? t('pinning.updatingProject') : undefined} onSelect={onTogglePin} data-testid={`sidebar-project-pin-${id}`}>
        {canUnpin ? t('actions.unpin') : t('actions.pin')}
      </DropdownMenuItem>
      <DropdownMenuItem
        disabled={clone.cloning}
        title={clone.cloning ? projectTexts('menu.cloning') : undefined}
        onSelect={clone.run}
        data-testid={`sidebar-project-clone-${id}`}
      >
        {projectTexts('menu.clone')}
      </DropdownMenuItem>
      {project.canManageAccess ? (
        <>
          <DropdownMenuItem onSelect={() => onOpenDialog('share')} data-testid={`sidebar-project-share-${id}`}>
            {t('actions.share')}
          </DropdownMenuItem>
          <DropdownMenuItem onSelect={() => onOpenDialog('edit')} data-testid={`sidebar-project-edit-${id}`}>
            {t('actions.editDetails')}
          </DropdownMenuItem>
          <DropdownMenuSeparator />
          <DropdownMenuItem
            className={DESTRUCTIVE_ITEM}
            disabled={archiving}
            title={archiving ? t('project.archiving') : undefined}
            onSelect={() => onOpenDialog('archive')}
            data-testid={`sidebar-project-archive-${id}`}
          >
            {t('actions.archive')}
          </DropdownMenuItem>
        </>
      ) : null}
    </DropdownMenuContent>
  );
}

/**
 * Archives the project: a refused answer fails with the fixed text the dialog shows; success tells
 * the session lists, waits for the projects list to reload, then confirms.
 */
export async function archiveSidebarProject(projectId: string, reloadProjects: () => Promise<void>): Promise<void> {
  try {
    await archiveProject(projectId);
  } catch {
    throw new Error(fixedTexts('errors')('PROJECT_ARCHIVE_FAILED'));
  }
  dispatchWindowEvent(CHATS_CHANGED_EVENT);
  await reloadProjects();
  toast.success(fixedTexts('sidebar')('project.archived'));
}

export interface ProjectRowDialogsProps {
  project: Project;
  dialog: ProjectDialog | null;
  onClose: () => void;
  reloadProjects: () => Promise<void>;
  /** Runs the archive once at a time; the dialog shows its failure. */
  onArchive: (projectId: string) => Promise<unknown>;
}

export function ProjectRowDialogs({ project, dialog, onClose, reloadProjects, onArchive }: ProjectRowDialogsProps) {
  return (
    <>
      {dialog === 'share' ? <ProjectAccessDialog project={project} onClose={onClose} onChanged={reloadProjects} /> : null}
      {dialog === 'edit' ? (
        <EditProjectDialog
          project={project}
          onClose={onClose}
          onSaved={async () => {
            await reloadProjects();
            onClose();
            toast.success(fixedTexts('sidebar')('project.detailsUpdated'));
          }}
        />
      ) : null}
      <ArchiveProjectDialog project={dialog === 'archive' ? project : null} onClose={onClose} onArchive={onArchive} />
    </>
  );
}
