// The dialogs of the documents browser: rename and move a document or folder, create and rename a
// folder, delete a document or folder, and move or delete a selection. Each shows its error inside
// and stays open; while its work runs nothing dismisses it and a second confirm is ignored.
import { Loader2, X } from 'lucide-react';
import { useEffect, useId, useRef, useState, type SyntheticEvent, type ReactNode } from 'react';
import { useTexts } from '../../../platform/i18n';
import { Alert, AlertDescription, Button, DialogSurface, Input, Label, ModalCloseButton, toast, useModalDialog } from '../../../platform/ui';
import type { Document, DocumentFolder } from '../documentRecords';
import { createDocumentFolder, deleteDocumentFolder, deleteProjectDocument, moveDocumentFolder, moveProjectDocument } from '../documentsClient';
import { DocumentFolderSelect } from '../DocumentFolderSelect';
import { folderSelection, resolveFolderSelection, type DocumentFolderSelection } from '../folderSelection';
import { failureMessage, moveTarget, pathInFolder, renamedFolderPath, runBulkAction, type MoveRefusal } from './documentActions';
import { folderDocumentCount, type FolderTableEntry } from './documentTable';

/** Runs the dialog's work once at a time; a failure's text stays shown until the next try. */
function useDialogWork(open: boolean) {
  const running = useRef(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [wasOpen, setWasOpen] = useState(open);
  if (wasOpen !== open) {
    setWasOpen(open);
    if (open) setError(null);
  }
  const run = async (work: () => Promise<void>, failed: (error: unknown) => string) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    setError(null);
    try {
      await work();
    } catch (failure) {
      setError(failed(failure));
    } finally {
      running.current = false;
      setBusy(false);
    }
  };
  return { busy, error, setError, run };
}

interface DocumentDialogProps {
  open: boolean;
  title: string;
  closeLabel?: string;
  alert?: boolean;
  busy: boolean;
  error: string | null;
  confirmLabel: string;
  busyLabel: string;
  destructive?: boolean;
  /** The confirm button stays disabled while what the dialog holds cannot be confirmed. */
  cannotConfirm?: boolean;
  /** Whether a click on the backdrop closes the dialog too. */
  closesOnBackdrop?: boolean;
  onClose: () => void;
  onConfirm: () => void;
  children?: ReactNode;
  testId: string;
}

function DocumentDialog({
  open,
  title,
  closeLabel,
  alert = false,
  busy,
  error,
  confirmLabel,
  busyLabel,
  destructive = false,
  cannotConfirm = false,
  closesOnBackdrop = true,
  onClose,
  onConfirm,
  children,
  testId,
}: DocumentDialogProps) {
  const { t } = useTexts('projects');
  const dialogRef = useModalDialog(open);
  const titleId = useId();
  const cancelRef = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (open && alert) cancelRef.current?.focus();
  }, [open, alert]);
  const close = () => {
    if (!busy) onClose();
  };
  const submit = (event: SyntheticEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (!cannotConfirm) onConfirm();
  };
  return (
    <DialogSurface
      ref={dialogRef}
      role={alert ? 'alertdialog' : 'dialog'}
      aria-labelledby={titleId}
      onDismiss={close}
      isDismissDisabled={busy}
      onPointerDown={closesOnBackdrop ? undefined : (event) => event.preventDefault()}
      data-testid={testId}
    >
      {open && (
        <form className="flex flex-col gap-(--modal-space)" onSubmit={submit}>
          <div className="flex items-start justify-between gap-3">
            <h2 id={titleId} className="text-base leading-5 font-medium break-words">
              {title}
            </h2>
            {closeLabel !== undefined && (
              <ModalCloseButton aria-label={closeLabel} disabled={busy} onClick={close}>
                <X aria-hidden="true" />
              </ModalCloseButton>
            )}
          </div>
          {children}
          {error !== null && (
            <Alert variant="destructive">
              <AlertDescription className="whitespace-pre-line">{error}</AlertDescription>
            </Alert>
          )}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button ref={cancelRef} type="button" variant="outline" disabled={busy} onClick={close}>
              {t('documents.browser.cancel')}
            </Button>
            <Button type="submit" variant={destructive ? 'destructive' : 'default'} disabled={busy || cannotConfirm}>
              {busy && <Loader2 className="animate-spin" aria-hidden="true" />}
              {busy ? busyLabel : confirmLabel}
            </Button>
          </div>
        </form>
      )}
    </DialogSurface>
  );
}

/** What every dialog needs of the browser. */
export interface DocumentDialogContext {
  projectId: string;
  /** The after-change step: the host's callback, the folder list, the listing. */
  afterChange: () => void;
}

export function RenameDocumentDialog({ context, document, onClose }: { context: DocumentDialogContext; document: Document | null; onClose: () => void }) {
  const { t } = useTexts('projects');
  const work = useDialogWork(document !== null);
  const [path, setPath] = useState('');
  const fieldId = useId();
  const [shown, setShown] = useState(document);
  if (shown !== document) {
    setShown(document);
    setPath(document?.path ?? '');
  }
  const confirm = () => {
    if (!document || path.trim() === '') return;
    void work.run(async () => {
      await moveProjectDocument(context.projectId, document.id, path.trim());
      context.afterChange();
      toast.success(t('documents.browser.documentRenamed'));
      onClose();
    }, (error) => failureMessage(error, t('documents.browser.tryAgain')));
  };
  return (
    <DocumentDialog
      open={document !== null}
      title={t('documents.browser.renameTitle')}
      closeLabel={t('documents.browser.renameClose')}
      busy={work.busy}
      error={work.error}
      confirmLabel={t('documents.browser.renameConfirm')}
      busyLabel={t('documents.browser.renameBusy')}
      onClose={onClose}
      onConfirm={confirm}
      testId="rename-document-dialog"
    >
      <div className="flex flex-col gap-2">
        <Label htmlFor={fieldId}>{t('documents.browser.renamePath')}</Label>
        <Input id={fieldId} required autoFocus value={path} disabled={work.busy} onChange={(event) => setPath(event.target.value)} />
      </div>
    </DocumentDialog>
  );
}

export type MoveSubject = { kind: 'document'; document: Document } | { kind: 'folder'; folder: FolderTableEntry };

function subjectItem(subject: MoveSubject) {
  return subject.kind === 'document'
    ? { kind: 'document' as const, path: subject.document.path, name: subject.document.name, parent: subject.document.folder }
    : { kind: 'folder' as const, path: subject.folder.path, name: subject.folder.name, parent: subject.folder.parent };
}

export function MoveDocumentDialog({
  context,
  subject,
  folders,
  onClose,
}: {
  context: DocumentDialogContext;
  subject: MoveSubject | null;
  folders: readonly DocumentFolder[];
  onClose: () => void;
}) {
  const { t } = useTexts('projects');
  const work = useDialogWork(subject !== null);
  const [selection, setSelection] = useState<DocumentFolderSelection>(folderSelection(''));
  const [shown, setShown] = useState(subject);
  if (shown !== subject) {
    setShown(subject);
    if (subject) setSelection(folderSelection(subjectItem(subject).parent));
  }
  const choices =
    subject?.kind === 'folder'
      ? folders.filter((folder) => {
          const lower = folder.path.toLowerCase();
          const own = subject.folder.path.toLowerCase();
          return lower !== own && !lower.startsWith(`${own}/`);
        })
      : folders;
  const refusals: Record<MoveRefusal, string> = {
    nameNewFolder: t('documents.browser.moveNameNewFolder'),
    sameDestination: t('documents.browser.moveSameDestination'),
    intoItself: t('documents.browser.moveIntoItself'),
  };
  const confirm = () => {
    if (!subject || work.busy) return;
    const item = subjectItem(subject);
    const target = moveTarget(item, selection);
    if (!target.ok) {
      work.setError(refusals[target.refusal]);
      return;
    }
    void work.run(async () => {
      if (subject.kind === 'folder') await moveDocumentFolder(context.projectId, item.path, target.path);
      else await moveProjectDocument(context.projectId, subject.document.id, target.path);
      context.afterChange();
      toast.success(subject.kind === 'folder' ? t('documents.browser.folderMoved') : t('documents.browser.documentMoved'));
      onClose();
    }, (error) => failureMessage(error, t('documents.browser.tryAgain')));
  };
  return (
    <DocumentDialog
      open={subject !== null}
      title={t('documents.browser.moveTitle', { name: subject ? subjectItem(subject).name : '' })}
      closeLabel={t('documents.browser.moveClose')}
      busy={work.busy}
      error={work.error}
      confirmLabel={t('documents.browser.moveConfirm')}
      busyLabel={t('documents.browser.moveBusy')}
      onClose={onClose}
      onConfirm={confirm}
      testId="move-document-dialog"
    >
      <DocumentFolderSelect folders={choices} value={selection} onChange={setSelection} disabled={work.busy} />
    </DocumentDialog>
  );
}

export type FolderDialogTarget = { mode: 'create'; parent: string } | { mode: 'rename'; folder: FolderTableEntry };

export function DocumentFolderDialog({ context, target, onClose }: { context: DocumentDialogContext; target: FolderDialogTarget | null; onClose: () => void }) {
  const { t } = useTexts('projects');
  const work = useDialogWork(target !== null);
  const [name, setName] = useState('');
  const fieldId = useId();
  const [shown, setShown] = useState(target);
  if (shown !== target) {
    setShown(target);
    setName(target?.mode === 'rename' ? target.folder.name : '');
  }
  const confirm = () => {
    const trimmed = name.trim();
    if (!target || trimmed === '') return;
    void work.run(async () => {
      if (target.mode === 'create') {
        await createDocumentFolder(context.projectId, pathInFolder(target.parent, trimmed));
      } else {
        await moveDocumentFolder(context.projectId, target.folder.path, renamedFolderPath(target.folder.path, trimmed));
      }
      context.afterChange();
      toast.success(target.mode === 'create' ? t('documents.browser.folderCreated') : t('documents.browser.folderRenamed'));
      onClose();
    }, (error) => failureMessage(error, t('documents.browser.tryAgain')));
  };
  return (
    <DocumentDialog
      open={target !== null}
      title={target?.mode === 'rename' ? t('documents.browser.folderRenameTitle') : t('documents.browser.folderCreateTitle')}
      closeLabel={t('documents.browser.folderClose')}
      busy={work.busy}
      error={work.error}
      confirmLabel={target?.mode === 'rename' ? t('documents.browser.folderRename') : t('documents.browser.folderCreate')}
      busyLabel={t('documents.browser.folderBusy')}
      cannotConfirm={name.trim() === ''}
      onClose={onClose}
      onConfirm={confirm}
      testId="document-folder-dialog"
    >
      <div className="flex flex-col gap-2">
        <Label htmlFor={fieldId}>{t('documents.browser.folderName')}</Label>
        <Input id={fieldId} required autoFocus value={name} disabled={work.busy} onChange={(event) => setName(event.target.value)} />
      </div>
    </DocumentDialog>
  );
}

export function DeleteDocumentDialog({ context, document, onClose }: { context: DocumentDialogContext; document: Document | null; onClose: () => void }) {
  const { t } = useTexts('projects');
  const work = useDialogWork(document !== null);
  const confirm = () => {
    if (!document) return;
    void work.run(async () => {
      await deleteProjectDocument(context.projectId, document.id);
      context.afterChange();
      toast.success(t('documents.browser.documentDeleted'));
      onClose();
    }, (error) => failureMessage(error, t('documents.browser.tryAgain')));
  };
  return (
    <DocumentDialog
      open={document !== null}
      alert
      title={t('documents.browser.deleteDocumentTitle')}
      closeLabel={t('documents.browser.deleteDocumentClose')}
      busy={work.busy}
      error={work.error}
      confirmLabel={t('documents.browser.deleteConfirm')}
      busyLabel={t('documents.browser.deleteBusy')}
      destructive
      onClose={onClose}
      onConfirm={confirm}
      testId="delete-document-dialog"
    >
      <p className="text-muted-foreground">{t('documents.browser.deleteText', { name: document?.name ?? '' })}</p>
    </DocumentDialog>
  );
}

export function DeleteFolderDialog({
  context,
  folder,
  folders,
  onClose,
}: {
  context: DocumentDialogContext;
  folder: FolderTableEntry | null;
  folders: readonly DocumentFolder[];
  onClose: () => void;
}) {
  const { t } = useTexts('projects');
  const work = useDialogWork(folder !== null);
  const count = folder ? folderDocumentCount(folders, folder) : 0;
  const confirm = () => {
    if (!folder) return;
    void work.run(async () => {
      await deleteDocumentFolder(context.projectId, folder.path);
      context.afterChange();
      toast.success(t('documents.browser.folderDeleted'));
      onClose();
    }, (error) => failureMessage(error, t('documents.browser.tryAgain')));
  };
  const name = folder?.name ?? '';
  return (
    <DocumentDialog
      open={folder !== null}
      title={t('documents.browser.deleteFolderTitle')}
      closeLabel={t('documents.browser.deleteFolderClose')}
      busy={work.busy}
      error={work.error}
      confirmLabel={t('documents.browser.deleteConfirm')}
      busyLabel={t('documents.browser.deleteBusy')}
      destructive
      onClose={onClose}
      onConfirm={confirm}
      testId="delete-folder-dialog"
    >
      <p className="text-muted-foreground">{count > 0 ? t('documents.browser.deleteFolderText', { name, count }) : t('documents.browser.deleteText', { name })}</p>
    </DocumentDialog>
  );
}

export interface BulkDialogTarget {
  kind: 'move' | 'delete';
  documents: readonly Document[];
}

export function BulkDocumentsDialog({
  context,
  target,
  folders,
  onDone,
  onClose,
}: {
  context: DocumentDialogContext;
  target: BulkDialogTarget | null;
  folders: readonly DocumentFolder[];
  /** The ids that succeeded; they leave the selection. */
  onDone: (succeeded: readonly string[]) => void;
  onClose: () => void;
}) {
  const { t } = useTexts('projects');
  const work = useDialogWork(target !== null);
  const [documents, setDocuments] = useState<readonly Document[]>([]);
  const [selection, setSelection] = useState<DocumentFolderSelection>(folderSelection(''));
  const [shown, setShown] = useState(target);
  if (shown !== target) {
    setShown(target);
    setDocuments(target?.documents ?? []);
    setSelection(folderSelection(target?.documents[0]?.folder ?? ''));
  }
  const confirm = () => {
    if (!target || work.busy) return;
    const destination = target.kind === 'move' ? resolveFolderSelection(selection) : '';
    if (destination === null) {
      work.setError(t('documents.browser.moveNameNewFolder'));
      return;
    }
    void work.run(
      async () => {
        const outcome = await runBulkAction(
          documents,
          target.kind === 'move' ? { kind: 'move', destination } : { kind: 'delete' },
          {
            move: (document, path) => moveProjectDocument(context.projectId, document.id, path),
            remove: (document) => deleteProjectDocument(context.projectId, document.id),
          },
          t('documents.browser.tryAgain'),
        );
        onDone(outcome.succeeded);
        if (outcome.succeeded.length > 0) context.afterChange();
        if (outcome.failed.length === 0) {
          onClose();
          return;
        }
        setDocuments(outcome.failed);
        throw new Error(outcome.lines.join('\n'));
      },
      (error) => failureMessage(error, t('documents.browser.tryAgain')),
    );
  };
  const isMove = target?.kind === 'move';
  return (
    <DocumentDialog
      open={target !== null}
      title={isMove ? t('documents.browser.bulkMoveTitle') : t('documents.browser.bulkDeleteTitle')}
      closeLabel={t('documents.browser.bulkClose')}
      busy={work.busy}
      error={work.error}
      confirmLabel={isMove ? t('documents.browser.bulkMoveConfirm') : t('documents.browser.bulkDeleteConfirm')}
      busyLabel={t('documents.browser.bulkBusy')}
      destructive={!isMove}
      closesOnBackdrop={false}
      onClose={onClose}
      onConfirm={confirm}
      testId="bulk-documents-dialog"
    >
      <p className="text-muted-foreground">
        {isMove ? t('documents.browser.bulkMoveCount', { count: documents.length }) : t('documents.browser.bulkDeleteCount', { count: documents.length })}
      </p>
      <ul className="max-h-40 overflow-auto rounded-md border p-2 text-sm" data-testid="bulk-documents-paths">
        {documents.map((document) => (
          <li key={document.id} className="truncate">
            {document.path}
          </li>
        ))}
      </ul>
      {isMove && <DocumentFolderSelect folders={folders} value={selection} onChange={setSelection} label={t('documents.browser.bulkDestination')} disabled={work.busy} />}
    </DocumentDialog>
  );
}
