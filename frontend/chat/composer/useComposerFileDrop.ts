// Files and folders dropped on the thread: while a drag that carries files is over it the thread
// shows its drop overlay; a drop walks the dropped folders, leaves out what an operating system
// leaves behind, checks each file and hands it to the composer. Files that cannot be attached are
// listed, one line each, in one error until it is dismissed. One drop is attached at a time: a drop
// while another attaches is refused with a notice that stays until it is dismissed or a later drop
// starts.
import { useEffect, useRef, useState, type DragEvent } from 'react';
import { FileSelectionError, validateAttachmentFile, type UploadLimits } from '../../platform/files';
import { filesFromDataTransfer, isSystemJunkPath, type FileWithPath } from '../../workspace/contracts';
import { attachmentFailureMessage, tooManyFilesMessage } from '../attachments/attachmentRules';
import { useComposerRuntime } from '../runtime/ChatRuntimeProvider';
import type { ComposerRuntime } from '../runtime/composerRuntime';
import { currentUploadLimits, loadUploadLimits } from '../uploads/pageUploads';

export const DROP_BUSY_TEXT = 'Wait for the current files to finish attaching.';
export const NOTHING_TO_ATTACH_TEXT = 'No files to attach. The folder is empty or contains only system files.';

export interface ComposerFileDrop {
  dragging: boolean;
  error: string | null;
  dismissError: () => void;
  handlers: {
    onDragEnterCapture: (event: DragEvent) => void;
    onDragOverCapture: (event: DragEvent) => void;
    onDragLeaveCapture: (event: DragEvent) => void;
    onDragEndCapture: (event: DragEvent) => void;
    onDropCapture: (event: DragEvent) => void;
  };
}

export interface DropSources {
  readFiles: (dataTransfer: DataTransfer) => Promise<{ files: FileWithPath[] }>;
  loadLimits: () => Promise<UploadLimits>;
  currentLimits: () => UploadLimits;
}

const PAGE_SOURCES: DropSources = { readFiles: filesFromDataTransfer, loadLimits: loadUploadLimits, currentLimits: currentUploadLimits };

function carriesFiles(event: DragEvent): boolean {
  return Array.from(event.dataTransfer.types).includes('Files');
}

/**
 * Attaches the dropped files one by one while `current()` holds; answers the error to show, or
 * null when every file was attached.
 */
export async function attachDroppedFiles(
  files: readonly FileWithPath[],
  limits: UploadLimits,
  composer: Pick<ComposerRuntime, 'getState' | 'addAttachment'>,
  current: () => boolean,
): Promise<string | null> {
  const usable = files.filter(({ path }) => !isSystemJunkPath(path));
  if (usable.length === 0) return NOTHING_TO_ATTACH_TEXT;
  const failures: string[] = [];
  for (const { file, path } of usable) {
    if (!current()) return null;
    try {
      if (file.size === 0) throw new FileSelectionError('empty-file');
      validateAttachmentFile(file, limits);
      if (tooManyFilesMessage(composer.getState().attachments.length, 1, limits) !== null) throw new FileSelectionError('too-many-files');
      await composer.addAttachment(file);
    } catch (failure) {
      failures.push(`${path}: ${attachmentFailureMessage(failure, limits)}`);
    }
  }
  return failures.length === 0 ? null : [`Files not attached (${String(failures.length)}):`, ...failures].join('\n');
}

/**
 * The error once a drop is attached: its own failures, if any; a drop refused meanwhile keeps its
 * notice (after those failures), since its files were not taken and the member must drop them again.
 */
function errorAfterDrop(shown: string | null, failures: string | null): string | null {
  if (shown !== DROP_BUSY_TEXT) return failures;
  return failures === null ? shown : `${failures}\n${DROP_BUSY_TEXT}`;
}

export function useComposerFileDrop(enabled: boolean, sources: DropSources = PAGE_SOURCES): ComposerFileDrop {
  const composer = useComposerRuntime();
  const depth = useRef(0);
  const busy = useRef(false);
  const generation = useRef(0);
  const [dragging, setDragging] = useState(false);
  const [error, setError] = useState<string | null>(null);

  // Switching attachments on or off, or leaving, drops the work of an earlier drop.
  useEffect(() => {
    generation.current += 1;
    return () => {
      generation.current += 1;
    };
  }, [enabled]);

  const reset = () => {
    depth.current = 0;
    setDragging(false);
  };

  const attach = async (dataTransfer: DataTransfer) => {
    busy.current = true;
    setError(null);
    const started = generation.current;
    const current = () => generation.current === started;
    try {
      const limitsNow = sources.currentLimits();
      const [{ files }, limits] = await Promise.all([sources.readFiles(dataTransfer), sources.loadLimits().catch(() => limitsNow)]);
      if (!current()) return;
      const message = await attachDroppedFiles(files, limits, composer, current);
      if (current()) setError((shown) => errorAfterDrop(shown, message));
    } catch (failure) {
      const message = attachmentFailureMessage(failure, sources.currentLimits());
      if (current()) setError((shown) => errorAfterDrop(shown, message));
    } finally {
      busy.current = false;
    }
  };

  return {
    dragging: dragging && enabled,
    error,
    dismissError: () => setError(null),
    handlers: {
      onDragEnterCapture(event) {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        if (!enabled) return;
        depth.current += 1;
        setDragging(true);
      },
      onDragOverCapture(event) {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = enabled && !busy.current ? 'copy' : 'none';
      },
      onDragLeaveCapture(event) {
        if (!carriesFiles(event)) return;
        depth.current = Math.max(0, depth.current - 1);
        if (depth.current === 0) setDragging(false);
      },
      onDragEndCapture: reset,
      onDropCapture(event) {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        event.stopPropagation();
        reset();
        if (!enabled) return;
        if (busy.current) {
          setError(DROP_BUSY_TEXT);
          return;
        }
        void attach(event.dataTransfer);
      },
    },
  };
}
