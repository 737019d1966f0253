// The development page's view: the project's documents and folders as the server lists them, the
// upload queue's entries with retry and discard, a drop area for files and folders, and the upload
// dialog. Its own texts are fixed English, as it is a tool for developers and tests.
import { useEffect, useState, type DragEvent } from 'react';
import { PROJECT_DOCUMENTS_CHANGED_EVENT, onWindowEvent } from '../../../platform/events';
import { formatByteSize } from '../../../platform/files';
import { Badge, Button, Card, CardContent, mergeClassNames, type BadgeProps } from '../../../platform/ui';
import { CardDescription, CardHeader, CardTitle } from '../../../platform/ui/Card';
import type { Document, DocumentFolder } from '../../../workspace/documents/documentRecords';
import { fetchAllProjectDocuments, fetchDocumentFolders } from '../../../workspace/documents/documentsClient';
import { discardDocumentUpload, pruneListedDocumentUploads, retryDocumentUpload, useDocumentUploads } from '../../../workspace/documents/documentUploads';
import { filesFromDataTransfer, type FileSelection } from '../../../workspace/documents/droppedFiles';
import type { DocumentUploadStatus } from '../../../workspace/documents/uploadQueue';
import { UploadDocumentsDialog } from '../../../workspace/documents/UploadDocumentsDialog';

const STATUSES: Record<DocumentUploadStatus, { label: string; variant: BadgeProps['variant'] }> = {
  uploading: { label: 'Uploading', variant: 'default' },
  complete: { label: 'Uploaded', variant: 'success' },
  failed: { label: 'Failed', variant: 'destructive' },
};

interface Library {
  documents: Document[];
  folders: DocumentFolder[];
}

/** The project's whole library, loaded again whenever its documents change. */
function useLibrary(projectId: string): Library | null {
  const [library, setLibrary] = useState<Library | null>(null);
  const [generation, setGeneration] = useState(0);
  useEffect(
    () =>
      onWindowEvent(PROJECT_DOCUMENTS_CHANGED_EVENT, (event) => {
        if (event.detail.projectId === projectId) setGeneration((value) => value + 1);
      }),
    [projectId],
  );
  useEffect(() => {
    const controller = new AbortController();
    Promise.all([fetchAllProjectDocuments(projectId, controller.signal), fetchDocumentFolders(projectId, controller.signal)]).then(
      ([documents, folders]) => {
        if (!controller.signal.aborted) setLibrary({ documents, folders });
      },
      () => undefined,
    );
    return () => controller.abort();
  }, [projectId, generation]);
  return library;
}

export function DocumentsDevPage({ projectId }: { projectId: string }) {
  const library = useLibrary(projectId);
  const uploads = useDocumentUploads(projectId);
  const [dialog, setDialog] = useState<{ selection?: FileSelection } | null>(null);
  const [dragging, setDragging] = useState(false);

  useEffect(() => {
    if (library) pruneListedDocumentUploads(projectId, library.documents);
  }, [library, projectId]);

  const drop = (event: DragEvent<HTMLElement>) => {
    event.preventDefault();
    setDragging(false);
    void filesFromDataTransfer(event.dataTransfer).then((selection) => setDialog({ selection }));
  };

  return (
    <main
      className={mergeClassNames('mx-auto flex min-h-screen max-w-3xl flex-col gap-4 bg-background p-6 text-foreground', dragging && 'outline-2 outline-primary outline-dashed')}
      data-testid="documents-dev-drop"
      onDragOver={(event) => {
        event.preventDefault();
        setDragging(true);
      }}
      onDragLeave={(event) => {
        if (!(event.relatedTarget instanceof Node && event.currentTarget.contains(event.relatedTarget))) setDragging(false);
      }}
      onDrop={drop}
    >
      <header className="flex items-start gap-4">
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <h1 className="text-xl font-semibold">Documents</h1>
          <p className="text-sm text-muted-foreground">Drop files or folders anywhere on this page, or upload them through the dialog.</p>
        </div>
        <Button onClick={() => setDialog({})}>Upload Document</Button>
      </header>
      <Card>
        <CardHeader>
          <CardTitle>Uploads</CardTitle>
          <CardDescription>The page's queue: three uploads run at a time.</CardDescription>
        </CardHeader>
        <CardContent>
          {uploads.length > 0 ? (
            <ul aria-label="Uploads" className="flex flex-col">
              {uploads.map((upload) => (
                <li key={upload.id} aria-label={upload.path} data-upload-status={upload.status} className="flex items-center gap-2 border-b py-2 text-sm last:border-b-0">
                  <span className="min-w-0 flex-1 truncate">{upload.path}</span>
                  {upload.error ? <span className="text-destructive">{upload.error}</span> : null}
                  <Badge variant={STATUSES[upload.status].variant}>{STATUSES[upload.status].label}</Badge>
                  {upload.status === 'failed' ? (
                    <>
                      <Button size="sm" variant="outline" onClick={() => retryDocumentUpload(upload.id)}>
                        Retry
                      </Button>
                      <Button size="sm" variant="ghost" onClick={() => discardDocumentUpload(upload.id)}>
                        Discard
                      </Button>
                    </>
                  ) : null}
                </li>
              ))}
            </ul>
          ) : (
            <p className="text-sm text-muted-foreground">Nothing uploading.</p>
          )}
        </CardContent>
      </Card>
      <Card>
        <CardHeader>
          <CardTitle>Library</CardTitle>
          <CardDescription>Declared folders and documents, as the server lists them.</CardDescription>
        </CardHeader>
        <CardContent className="flex flex-col gap-3 text-sm">
          {library === null ? (
            <p className="text-muted-foreground">Loading…</p>
          ) : (
            <>
              <ul aria-label="Folders" className="flex flex-col gap-1">
                {library.folders.map((folder) => (
                  <li key={folder.path} className="font-mono text-xs">
                    {folder.path}/
                  </li>
                ))}
              </ul>
              <ul aria-label="Documents" className="flex flex-col gap-1">
                {library.documents.map((document) => (
                  <li key={document.id} className="flex items-center gap-2">
                    <span className="min-w-0 flex-1 truncate font-mono text-xs">{document.path}</span>
                    <span className="text-muted-foreground">{formatByteSize(document.bytes)}</span>
                  </li>
                ))}
              </ul>
            </>
          )}
        </CardContent>
      </Card>
      <UploadDocumentsDialog
        projectId={projectId}
        isOpen={dialog !== null}
        initialFolder=""
        {...(dialog?.selection ? { initialSelection: dialog.selection } : {})}
        onClose={() => setDialog(null)}
      />
    </main>
  );
}
