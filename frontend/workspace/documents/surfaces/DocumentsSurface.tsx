// The project's documents in the contextual panel: the documents browser with a folder of its own
// per project, remembered while the panel shows, and the upload dialog for what is chosen or dropped.
import { useState } from 'react';
import { useTexts } from '../../../platform/i18n';
import { ProjectIcon } from '../../../platform/ui';
import { useProjects } from '../../projects/ProjectsContext';
import { DocumentsBrowser } from '../browser/DocumentsBrowser';
import type { Document } from '../documentRecords';
import type { FileSelection } from '../droppedFiles';
import { useRememberedDocumentFolder } from '../folderMemory';
import { UploadDocumentsDialog } from '../UploadDocumentsDialog';

export interface DocumentsSurfaceProps {
  isVisible?: boolean;
  projectId: string;
  projectName: string;
  onOpenDocument: (document: Document) => void;
  /** The link of a document's own surface. */
  documentHref: (document: Document) => string;
}

interface UploadRequest {
  folder: string;
  selection?: FileSelection;
}

export function DocumentsSurface({ isVisible = true, projectId, projectName, onOpenDocument, documentHref }: DocumentsSurfaceProps) {
  const { t } = useTexts('projects');
  const { projects } = useProjects();
  const project = projects?.find((entry) => entry.id === projectId);
  const name = project?.name ?? projectName;
  const [folderOf, setFolderOf] = useState<{ projectId: string; folder: string }>({ projectId, folder: '' });
  const folder = folderOf.projectId === projectId ? folderOf.folder : '';
  const navigate = (path: string) => setFolderOf({ projectId, folder: path });
  const [upload, setUpload] = useState<UploadRequest | null>(null);
  useRememberedDocumentFolder(projectId, folder, isVisible);

  return (
    <div data-testid="project-documents-surface" className="flex h-full min-h-0 flex-col p-3">
      <DocumentsBrowser
        key={projectId}
        projectId={projectId}
        folderNavigation={{ folder, onNavigate: navigate }}
        onRequestUpload={(target, selection) => setUpload(selection ? { folder: target, selection } : { folder: target })}
        onOpenDocument={onOpenDocument}
        documentHref={documentHref}
        titleDescription={name !== '' ? name : undefined}
        titleDescriptionPrefix={t('documents.browser.projectPrefix')}
        titleDescriptionIcon={<ProjectIcon appearance={project?.appearance ?? null} className="size-3.5" />}
        emptyDescription={name !== '' ? t('documents.browser.surfaceEmptyDescription', { name }) : undefined}
      />
      <UploadDocumentsDialog
        projectId={projectId}
        isOpen={upload !== null}
        initialFolder={upload?.folder ?? folder}
        {...(upload?.selection ? { initialSelection: upload.selection } : {})}
        onClose={() => setUpload(null)}
        onUploadStarted={navigate}
      />
    </div>
  );
}
