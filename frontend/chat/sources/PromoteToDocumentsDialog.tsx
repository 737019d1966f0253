// The dialog that saves a chat's file as a project Document: it loads the project's folders, asks
// for a folder and a name, checks the path and confirms once.
import { Loader2, X } from 'lucide-react';
import { useEffect, useId, useMemo, useRef, useState } from 'react';
import { useResource } from '../../platform/cache';
import { Alert, AlertDescription, Button, DialogSurface, Input, Label, ModalCloseButton, useModalDialog } from '../../platform/ui';
import {
  DOCUMENT_FOLDERS_RESOURCE,
  DocumentFolderSelect,
  ROOT_FOLDER_SELECTION,
  folderSelection,
  preferredDocumentFolder,
  rememberDocumentFolder,
  resolveFolderSelection,
  splitDocumentPath,
  type DocumentFolder,
  type DocumentFolderSelection,
} from '../../workspace/contracts';
import { MAX_DOCUMENT_PATH_LENGTH, promotionPath } from './promotionPath';
import type { PromotionTexts } from './turnFilesTexts';

export interface PromoteToDocumentsDialogProps {
  projectId: string;
  name: string;
  texts: PromotionTexts;
  onCancel: () => void;
  onConfirm: (path: string) => void;
  isSubmitting?: boolean;
  error?: string | null;
  fileDetail?: string;
  testIdPrefix?: string;
}

const NO_FOLDERS: readonly DocumentFolder[] = [];

export function PromoteToDocumentsDialog({
  projectId,
  name,
  texts,
  onCancel,
  onConfirm,
  isSubmitting = false,
  error = null,
  fileDetail,
  testIdPrefix = 'document-promotion',
}: PromoteToDocumentsDialogProps) {
  const dialogRef = useModalDialog(true);
  const [container, setContainer] = useState<HTMLDialogElement | null>(null);
  const titleId = useId();
  const cancelRef = useRef<HTMLButtonElement>(null);
  const [fileName, setFileName] = useState(() => splitDocumentPath(name).name.slice(0, MAX_DOCUMENT_PATH_LENGTH));
  // Each opening reads the folders anew; until the user chooses, the folder preferred among them.
  const { state: folders, reload: reloadFolders } = useResource(DOCUMENT_FOLDERS_RESOURCE, projectId, { startsUnknown: true });
  const loadedFolders = folders.status === 'ready' ? folders.data : null;
  const preferred = useMemo(
    () => (loadedFolders === null ? ROOT_FOLDER_SELECTION : folderSelection(preferredDocumentFolder(projectId, loadedFolders))),
    [projectId, loadedFolders],
  );
  const [chosen, setChosen] = useState<{ projectId: string; selection: DocumentFolderSelection } | null>(null);
  const selection = chosen?.projectId === projectId ? chosen.selection : preferred;
  const setSelection = (next: DocumentFolderSelection) => setChosen({ projectId, selection: next });
  const confirmed = useRef(false);
  const id = (suffix: string) => `${testIdPrefix}-${suffix}`;

  useEffect(() => {
    const before = document.activeElement;
    setContainer(dialogRef.current);
    cancelRef.current?.focus();
    return () => {
      if (before instanceof HTMLElement) before.focus();
    };
  }, [dialogRef]);

  useEffect(() => {
    if (!isSubmitting) confirmed.current = false;
  }, [isSubmitting]);

  const ready = folders.status === 'ready';
  const folderPart = resolveFolderSelection(selection);
  const target = promotionPath(folderPart ?? '', selection.newFolderName, fileName);
  const invalid = ready && folderPart !== null && !target.valid;
  const canConfirm = ready && folderPart !== null && target.valid && !isSubmitting;
  const cancel = () => {
    if (!isSubmitting) onCancel();
  };
  const confirm = () => {
    if (!canConfirm || confirmed.current) return;
    confirmed.current = true;
    rememberDocumentFolder(projectId, folderPart);
    onConfirm(target.path);
  };

  return (
    <DialogSurface ref={dialogRef} id={id('dialog')} aria-labelledby={titleId} onDismiss={cancel} isDismissDisabled={isSubmitting}>
      <form
        className="flex flex-col gap-4"
        onSubmit={(event) => {
          event.preventDefault();
          confirm();
        }}
      >
        <div className="flex items-start justify-between gap-2">
          <div className="min-w-0">
            <h2 id={titleId} className="text-base font-semibold">
              {texts.title}
            </h2>
            <p className="truncate text-sm text-muted-foreground" title={name}>
              {fileDetail ? `${name} · ${fileDetail}` : name}
            </p>
          </div>
          <ModalCloseButton id={id('close')} type="button" aria-label={texts.close} disabled={isSubmitting} onClick={cancel}>
            <X aria-hidden="true" />
          </ModalCloseButton>
        </div>
        <p className="text-sm">{texts.audience}</p>
        {folders.status === 'loading' && <p className="text-sm text-muted-foreground">{texts.loading}</p>}
        {folders.status === 'error' && (
          <Alert variant="destructive">
            <AlertDescription className="flex flex-wrap items-center gap-2">
              {texts.foldersError}
              <Button id={id('retry')} type="button" size="sm" variant="outline" onClick={() => void reloadFolders()}>
                {texts.retry}
              </Button>
            </AlertDescription>
          </Alert>
        )}
        <DocumentFolderSelect
          folders={loadedFolders ?? NO_FOLDERS}
          value={selection}
          onChange={setSelection}
          label={texts.folder}
          selectId={id('folder')}
          newFolderInputId={id('new-folder')}
          disabled={!ready || isSubmitting}
          container={container}
        />
        <div className="flex flex-col gap-2">
          <Label htmlFor={id('name')}>{texts.name}</Label>
          <Input
            id={id('name')}
            value={fileName}
            maxLength={MAX_DOCUMENT_PATH_LENGTH}
            aria-invalid={invalid || undefined}
            disabled={isSubmitting}
            onChange={(event) => setFileName(event.target.value)}
          />
        </div>
        {ready && folderPart !== null && (
          <p className="text-sm break-all">
            <span className="text-muted-foreground">{texts.path}: </span>
            <span id={id('path')}>{target.path}</span>
          </p>
        )}
        {invalid && (
          <Alert variant="destructive" role="alert">
            <AlertDescription>{texts.invalidPath}</AlertDescription>
          </Alert>
        )}
        {error && (
          <Alert variant="destructive" id={id('error')}>
            <AlertDescription>{error}</AlertDescription>
          </Alert>
        )}
        <div className="flex justify-end gap-2">
          <Button ref={cancelRef} id={id('cancel')} type="button" variant="outline" disabled={isSubmitting} onClick={cancel}>
            {texts.cancel}
          </Button>
          <Button id={id('confirm')} type="submit" disabled={!canConfirm}>
            {isSubmitting && <Loader2 className="animate-spin" aria-hidden="true" />}
            {texts.confirm}
          </Button>
        </div>
      </form>
    </DialogSurface>
  );
}
