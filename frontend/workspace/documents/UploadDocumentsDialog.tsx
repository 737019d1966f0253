// The dialog through which members put files and folders into a project's documents: choose or
// drop a selection, pick the destination, review unsupported files, answer a name clash, and hand
// the files to the upload queue. The workflow lives in `useUploadDocumentsDialog`; this draws it.
import { ChevronDown, Loader2, Upload } from 'lucide-react';
import { useEffect, useId, useRef, type DragEvent } from 'react';
import { formatByteSize } from '../../platform/files';
import { useTexts } from '../../platform/i18n';
import {
  Alert,
  AlertDescription,
  Button,
  DialogSurface,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  Label,
  ModalCloseButton,
  RadioGroup,
  RadioGroupItem,
  mergeClassNames,
  useModalDialog,
} from '../../platform/ui';
import { DocumentFolderSelect } from './DocumentFolderSelect';
import { filesFromDataTransfer, filesWithRelativePaths, type FileSelection } from './droppedFiles';
import type { UploadSubmissionDependencies } from './uploadSubmission';
import { useUploadDocumentsDialog } from './useUploadDocumentsDialog';

export interface UploadDocumentsDialogProps {
  projectId: string;
  isOpen: boolean;
  /** The destination proposed on opening, usually the folder the host shows. */
  initialFolder: string;
  /** Files and folders dropped on the host's documents view. */
  initialSelection?: FileSelection;
  onClose: () => void;
  /** Called with the destination once files are queued; hosts then show that folder. */
  onUploadStarted?: (folder: string) => void;
  /** Replaces the server and queue calls (tests). */
  dependencies?: UploadSubmissionDependencies;
}

function isLeavingArea(event: DragEvent<HTMLElement>): boolean {
  const next = event.relatedTarget;
  return !(next instanceof Node && event.currentTarget.contains(next));
}

export function UploadDocumentsDialog(props: UploadDocumentsDialogProps) {
  const { t } = useTexts('projects');
  const workflow = useUploadDocumentsDialog(props);
  const { state, limits, supported, unsupported, hasSelection } = workflow;
  const dialogRef = useModalDialog(props.isOpen);
  const selectionButtonRef = useRef<HTMLButtonElement>(null);
  const filesInputRef = useRef<HTMLInputElement>(null);
  const folderInputRef = useRef<HTMLInputElement>(null);
  const titleId = useId();
  const descriptionId = useId();
  const destinationId = useId();

  useEffect(() => {
    if (props.isOpen) selectionButtonRef.current?.focus();
  }, [props.isOpen]);

  const choose = (input: HTMLInputElement | null) => {
    if (!input?.files) return;
    workflow.take(filesWithRelativePaths(input.files));
    // Emptied, so that choosing the same file again is a change too.
    input.value = '';
  };
  const busyTitle = state.working ? t('documents.upload.working') : undefined;
  const destinationPath = state.destination.folder === '' ? t('documents.folderSelect.root') : state.destination.folder;
  const selectionText = !hasSelection
    ? null
    : state.selection.files.length === 1 && state.selection.folders.length === 0
      ? (state.selection.files[0]?.file.name ?? '')
      : t('documents.upload.selectionCount', { files: state.selection.files.length, folders: state.selection.folders.length });
  const submitLabel = state.working
    ? t('documents.upload.preparing')
    : state.reviewShown && unsupported.length > 0
      ? t('documents.upload.skipAndUpload')
      : t('documents.upload.upload');

  return (
    <DialogSurface
      ref={dialogRef}
      size="wide"
      aria-labelledby={titleId}
      aria-describedby={descriptionId}
      onDismiss={workflow.close}
      isDismissDisabled={state.working}
      data-testid="project-hub-create-document-dialog"
    >
      {props.isOpen && (
        <form className="flex flex-col gap-(--modal-space)" onSubmit={(event) => {
            event.preventDefault();
            void workflow.submit();
          }}
          noValidate
        >
          <div className="flex items-start gap-3">
            <div className="flex min-w-0 flex-1 flex-col gap-1">
              <h2 id={titleId} className="text-base leading-5 font-medium">
                {state.prompt ? t('documents.upload.optionsTitle') : t('documents.upload.title')}
              </h2>
              <p id={descriptionId} className="text-muted-foreground">
                {t('documents.upload.description')}
              </p>
            </div>
            <ModalCloseButton aria-label={t('documents.upload.close')} title={busyTitle} disabled={state.working} onClick={workflow.close} />
          </div>

          {!state.prompt && (
            <section className="flex flex-col gap-3">
              <div
                data-testid="project-hub-create-document-dropzone"
                data-dragging={state.dragging || undefined}
                className={mergeClassNames(
                  'flex flex-col items-center gap-2 rounded-lg border border-dashed border-border px-4 py-6 text-center',
                  state.dragging && 'border-primary bg-accent',
                )}
                onDragOver={(event) => {
                  event.preventDefault();
                  if (!state.dragging) workflow.setDragging(true);
                }}
                onDragLeave={(event) => {
                  if (isLeavingArea(event)) workflow.setDragging(false);
                }}
                onDrop={(event) => {
                  event.preventDefault();
                  void workflow.takeDrop(filesFromDataTransfer(event.dataTransfer));
                }}
              >
                <Upload className="size-6 text-muted-foreground" aria-hidden="true" />
                <p className="font-medium break-all" data-testid="project-hub-upload-selection">
                  {selectionText ?? (
                    <>
                      {t('documents.upload.noSelection')},{' '}
                      <Button type="button" variant="link" className="h-auto p-0" onClick={() => selectionButtonRef.current?.click()}>
                        {t('documents.upload.chooseLink')}
                      </Button>
                    </>
                  )}
                </p>
                <p className="text-muted-foreground">
                  {hasSelection
                    ? t('documents.upload.readyHint')
                    : t('documents.upload.limitsHint', {
                        count: limits.maxFilesPerTurn,
                        fileLimit: formatByteSize(limits.maxFileBytes),
                        imageLimit: formatByteSize(Math.min(limits.maxFileBytes, limits.maxImageBytes)),
                      })}
                </p>
                <DropdownMenu modal={false}>
                  <DropdownMenuTrigger asChild>
                    <Button ref={selectionButtonRef} type="button" variant="outline" size="sm" disabled={state.working}>
                      {hasSelection ? t('documents.upload.changeSelection') : t('documents.upload.upload')}
                      <ChevronDown aria-hidden="true" />
                    </Button>
                  </DropdownMenuTrigger>
                  <DropdownMenuContent align="center">
                    <DropdownMenuItem onSelect={() => filesInputRef.current?.click()}>{t('documents.upload.uploadFiles')}</DropdownMenuItem>
                    <DropdownMenuItem onSelect={() => folderInputRef.current?.click()}>{t('documents.upload.uploadFolder')}</DropdownMenuItem>
                  </DropdownMenuContent>
                </DropdownMenu>
                <input
                  ref={filesInputRef}
                  type="file"
                  multiple
                  hidden
                  aria-label={t('documents.upload.uploadFiles')}
                  data-testid="project-hub-upload-files-input"
                  onChange={(event) => choose(event.currentTarget)}
                />
                <input
                  ref={(node) => {
                    folderInputRef.current = node;
                    // React knows no directory-choice attribute; the browser reads it from the element.
                    node?.setAttribute('webkitdirectory', '');
                  }}
                  type="file"
                  hidden
                  aria-label={t('documents.upload.chooseFolder')}
                  data-testid="project-hub-upload-folder-input"
                  onChange={(event) => choose(event.currentTarget)}
                />
              </div>
            </section>
          )}

          {state.pickerExpanded ? (
            <DocumentFolderSelect
              folders={state.folders}
              value={state.destination}
              onChange={workflow.setDestination}
              label={t('documents.upload.destinationLabel')}
              selectId={destinationId}
              disabled={state.working}
            />
          ) : (
            <div className="flex items-center gap-2">
              <p className="min-w-0 flex-1 truncate">
                {t('documents.upload.destination')} <span className="font-medium">{destinationPath}</span>
              </p>
              <Button type="button" variant="ghost" size="sm" disabled={state.working} onClick={workflow.expandPicker}>
                {t('documents.upload.change')}
              </Button>
            </div>
          )}

          {state.prompt && (
            <section className="flex flex-col gap-3" data-testid="project-hub-upload-conflicts">
              <p>{t('documents.upload.conflictQuestion')}</p>
              <ul className="max-h-32 overflow-y-auto rounded-md bg-muted px-3 py-2 font-mono text-xs">
                {state.prompt.paths.map((path) => (
                  <li key={path} className="break-all">
                    {path}
                  </li>
                ))}
              </ul>
              <RadioGroup
                aria-label={t('documents.upload.conflictOptions')}
                value={state.mode}
                onValueChange={(value) => workflow.setMode(value === 'replace' ? 'replace' : 'keep')}
                disabled={state.working}
              >
                {(['keep', 'replace'] as const).map((mode) => (
                  <div key={mode} className="flex items-center gap-2">
                    <RadioGroupItem id={`${destinationId}-${mode}`} value={mode} />
                    <Label htmlFor={`${destinationId}-${mode}`}>{mode === 'keep' ? t('documents.upload.keepBoth') : t('documents.upload.replaceExisting')}</Label>
                  </div>
                ))}
              </RadioGroup>
              <p className="text-muted-foreground">{t('documents.upload.conflictNote')}</p>
            </section>
          )}

          {state.reviewShown && unsupported.length > 0 && (
            <section className="flex flex-col gap-2" data-testid="project-hub-upload-unsupported-review">
              <p>{t('documents.upload.unsupportedIntro')}</p>
              <ul className="max-h-32 overflow-y-auto rounded-md bg-muted px-3 py-2 font-mono text-xs">
                {unsupported.map((item) => (
                  <li key={item.path} className="break-all">
                    {item.path}
                  </li>
                ))}
              </ul>
              <p className="text-muted-foreground">
                {supported.length > 0 ? t('documents.upload.unsupportedConfirm', { count: supported.length }) : t('documents.upload.noneSupported')}
              </p>
            </section>
          )}

          {state.error !== null && (
            <Alert variant="destructive" data-testid="project-hub-create-document-error">
              <AlertDescription>{state.error}</AlertDescription>
            </Alert>
          )}

          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button type="button" variant="outline" disabled={state.working} title={busyTitle} onClick={workflow.close}>
              {t('documents.upload.cancel')}
            </Button>
            <Button type="submit" disabled={!workflow.canSubmit} data-testid="project-hub-create-document-submit">
              {state.working && <Loader2 className="animate-spin" aria-hidden="true" />}
              {submitLabel}
            </Button>
          </div>
        </form>
      )}
    </DialogSurface>
  );
}
