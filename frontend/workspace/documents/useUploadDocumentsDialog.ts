// The workflow of the document upload dialog: the selection and destination, the review of
// unsupported files, the name-clash prompt, one submission at a time, and what each outcome does.
import { useCallback, useEffect, useMemo, useReducer, useRef } from 'react';
import { useResource } from '../../platform/cache';
import { formatByteSize, maxBytesForFileName, type UploadLimits } from '../../platform/files';
import { fixedTexts } from '../../platform/i18n';
import { useDocumentUploadLimits } from './documentUploadLimits';
import { DOCUMENT_FOLDERS_RESOURCE } from './documentFoldersResource';
import type { DocumentFolder } from './documentRecords';
import { createDocumentFolder, fetchAllProjectDocuments, fetchDocumentFolders } from './documentsClient';
import { documentUploadsSnapshot, enqueueDocumentUpload } from './documentUploads';
import type { FileSelection, FileWithPath } from './droppedFiles';
import { folderSelection, resolveFolderSelection, type DocumentFolderSelection } from './folderSelection';
import type { UploadConflictMode } from './resolveUploadConflicts';
import { EMPTY_FILE_SELECTION, selectionWithParents, splitBySupport, withoutEmptyFiles, withoutJunk } from './uploadSelection';
import { submitDocumentUpload, type ConflictPrompt, type UploadSubmissionDependencies } from './uploadSubmission';

export interface UploadDialogState {
  selection: FileSelection;
  destination: DocumentFolderSelection;
  pickerExpanded: boolean;
  /** The project's folders; none while they load or after they failed to load. */
  folders: readonly DocumentFolder[];
  reviewShown: boolean;
  prompt: ConflictPrompt | null;
  mode: UploadConflictMode;
  error: string | null;
  working: boolean;
  dragging: boolean;
}

type Action =
  | { type: 'opened'; destination: string; selection: FileSelection; error: string | null }
  | { type: 'selected'; selection: FileSelection; error: string | null }
  | { type: 'destination'; destination: DocumentFolderSelection }
  | { type: 'pickerExpanded' }
  | { type: 'mode'; mode: UploadConflictMode }
  | { type: 'review' }
  | { type: 'error'; error: string | null }
  | { type: 'working' }
  | { type: 'prompted'; prompt: ConflictPrompt }
  | { type: 'refused'; files: FileWithPath[]; error: string }
  | { type: 'done' }
  | { type: 'dragging'; dragging: boolean };

/** What the dialog's steps change: all but the folders, which are the project's. */
type DialogSteps = Omit<UploadDialogState, 'folders'>;

export function initialUploadDialogState(destination: string, selection: FileSelection): DialogSteps {
  return {
    selection,
    destination: folderSelection(destination),
    pickerExpanded: false,
    reviewShown: false,
    prompt: null,
    mode: 'keep',
    error: null,
    working: false,
    dragging: false,
  };
}

const NO_FOLDERS: readonly DocumentFolder[] = [];

function reduce(state: DialogSteps, action: Action): DialogSteps {
  switch (action.type) {
    case 'opened':
      return { ...initialUploadDialogState(action.destination, action.selection), error: action.error };
    case 'selected':
      return { ...state, selection: action.selection, reviewShown: false, prompt: null, mode: 'keep', error: action.error };
    case 'destination':
      return { ...state, destination: action.destination };
    case 'pickerExpanded':
      return { ...state, pickerExpanded: true };
    case 'mode':
      return { ...state, mode: action.mode };
    case 'review':
      return { ...state, reviewShown: true, error: null };
    case 'error':
      return { ...state, error: action.error, working: false };
    case 'working':
      return { ...state, working: true, error: null };
    case 'prompted':
      return { ...state, working: false, prompt: action.prompt, mode: 'keep' };
    case 'refused':
      return { ...state, working: false, selection: { files: action.files, folders: [] }, error: action.error, prompt: null, reviewShown: false };
    case 'done':
      return { ...state, working: false, selection: EMPTY_FILE_SELECTION };
    case 'dragging':
      return { ...state, dragging: action.dragging };
    default: {
      const never: never = action;
      return never;
    }
  }
}

const texts = () => fixedTexts('projects');

/**
 * A chosen selection without its empty files, which the server refuses: they leave the selection at
 * once, with the reason, and the others stay.
 */
function takenSelection(selection: FileSelection): { selection: FileSelection; error: string | null } {
  const { files, emptyNames } = withoutEmptyFiles(selection.files);
  const error = emptyNames.length === 0 ? null : emptyNames.map((name) => texts()('documents.upload.fileEmpty', { name })).join(' ');
  return { selection: { files, folders: selection.folders }, error };
}

export const DOCUMENT_UPLOAD_SUBMISSION: UploadSubmissionDependencies = {
  maxBytesForFileName,
  uploads: documentUploadsSnapshot,
  listDocuments: (projectId) => fetchAllProjectDocuments(projectId),
  listFolders: (projectId) => fetchDocumentFolders(projectId),
  createFolder: createDocumentFolder,
  enqueue: enqueueDocumentUpload,
  texts: {
    tooManyFiles: (count) => texts()('documents.upload.tooManyFiles', { count }),
    fileEmpty: (name) => texts()('documents.upload.fileEmpty', { name }),
    fileTooLarge: (name, limit) => texts()('documents.upload.fileTooLarge', { name, limit: formatByteSize(limit) }),
    stillUploading: () => texts()('documents.upload.stillUploading'),
    pathTooLong: (path) => texts()('documents.upload.pathTooLong', { path }),
    checkFailed: () => texts()('documents.upload.checkFailed'),
  },
};

export interface UploadDocumentsDialogOptions {
  projectId: string;
  isOpen: boolean;
  initialFolder: string;
  initialSelection?: FileSelection | undefined;
  onClose: () => void;
  onUploadStarted?: ((folder: string) => void) | undefined;
  /** Replaces the server and queue calls (tests). */
  dependencies?: UploadSubmissionDependencies;
}

export interface UploadDocumentsDialogWorkflow {
  state: UploadDialogState;
  limits: UploadLimits;
  supported: FileWithPath[];
  unsupported: FileWithPath[];
  hasSelection: boolean;
  canSubmit: boolean;
  take: (files: readonly FileWithPath[], folders?: readonly string[]) => void;
  takeDrop: (read: Promise<FileSelection>) => Promise<void>;
  setDestination: (destination: DocumentFolderSelection) => void;
  expandPicker: () => void;
  setMode: (mode: UploadConflictMode) => void;
  setDragging: (dragging: boolean) => void;
  submit: () => Promise<void>;
  close: () => void;
}

export function useUploadDocumentsDialog(options: UploadDocumentsDialogOptions): UploadDocumentsDialogWorkflow {
  const { projectId, isOpen, initialFolder, initialSelection, onClose, onUploadStarted } = options;
  const dependencies = options.dependencies ?? DOCUMENT_UPLOAD_SUBMISSION;
  const limits = useDocumentUploadLimits();
  const [state, dispatch] = useReducer(reduce, undefined, () => {
    const opened = takenSelection(withoutJunk(initialSelection ?? EMPTY_FILE_SELECTION));
    return { ...initialUploadDialogState(initialFolder, opened.selection), error: opened.error };
  });
  const working = useRef(false);

  // Each opening (and a change of project, folder or given selection while open) starts afresh.
  useEffect(() => {
    if (!isOpen) return;
    dispatch({ type: 'opened', destination: initialFolder, ...takenSelection(withoutJunk(initialSelection ?? EMPTY_FILE_SELECTION)) });
  }, [isOpen, projectId, initialFolder, initialSelection]);
  // The folders to choose from, while open; a failed load offers none.
  const { state: foldersState } = useResource(DOCUMENT_FOLDERS_RESOURCE, isOpen ? projectId : null);
  const folders = isOpen && foldersState.status === 'ready' ? foldersState.data : NO_FOLDERS;
  const shown = useMemo(() => ({ ...state, folders }), [state, folders]);

  const { supported, unsupported } = splitBySupport(state.selection.files);
  const hasSelection = state.selection.files.length > 0 || state.selection.folders.length > 0;
  const noneSupported = state.selection.files.length > 0 && supported.length === 0;
  const canSubmit = !state.working && hasSelection && !(state.reviewShown && noneSupported);

  const take = useCallback(
    (files: readonly FileWithPath[], folders: readonly string[] = []) => {
      const taken = takenSelection(selectionWithParents(files, folders));
      if (taken.selection.files.length > limits.maxFilesPerTurn) {
        dispatch({ type: 'error', error: texts()('documents.upload.tooManyFiles', { count: limits.maxFilesPerTurn }) });
        return;
      }
      dispatch({ type: 'selected', ...taken });
    },
    [limits.maxFilesPerTurn],
  );

  const takeDrop = async (read: Promise<FileSelection>) => {
    dispatch({ type: 'dragging', dragging: false });
    try {
      const selection = await read;
      take(selection.files, selection.folders);
    } catch {
      dispatch({ type: 'error', error: texts()('documents.upload.readFailed') });
    }
  };

  const submit = async () => {
    if (working.current || !hasSelection) return;
    if (unsupported.length > 0 && !state.reviewShown) {
      dispatch({ type: 'review' });
      return;
    }
    if (noneSupported) return;
    const destination = resolveFolderSelection(state.destination);
    if (destination === null) {
      dispatch({ type: 'error', error: texts()('documents.upload.nameNewFolder') });
      return;
    }
    working.current = true;
    dispatch({ type: 'working' });
    const outcome = await submitDocumentUpload(
      { projectId, files: supported, folders: state.selection.folders, destination, mode: state.mode, prompt: state.prompt, limits },
      dependencies,
    );
    working.current = false;
    switch (outcome.kind) {
      case 'error':
        dispatch({ type: 'error', error: outcome.message });
        return;
      case 'prompt':
        dispatch({ type: 'prompted', prompt: outcome.prompt });
        return;
      case 'partlyRefused':
        dispatch({ type: 'refused', files: outcome.refused, error: texts()('documents.upload.partlyRefused', { count: outcome.refused.length }) });
        onUploadStarted?.(destination);
        return;
      case 'queued':
        dispatch({ type: 'done' });
        onUploadStarted?.(destination);
        onClose();
        return;
      default: {
        const never: never = outcome;
        return never;
      }
    }
  };

  return {
    state: shown,
    limits,
    supported,
    unsupported,
    hasSelection,
    canSubmit,
    take,
    takeDrop,
    setDestination: (destination) => dispatch({ type: 'destination', destination }),
    expandPicker: () => dispatch({ type: 'pickerExpanded' }),
    setMode: (mode) => dispatch({ type: 'mode', mode }),
    setDragging: (dragging) => dispatch({ type: 'dragging', dragging }),
    submit,
    close: () => {
      if (!working.current) onClose();
    },
  };
}
