// Files dragged over the thread: while a drag that carries files is over it, the thread shows its
// drop overlay; a drop hands the files to the composer. Files that cannot be attached are listed
// in one error until it is dismissed.
import { useRef, useState, type DragEvent } from 'react';
import { attachFiles } from '../composer/attachFiles';
import type { ComposerRuntime } from '../runtime/composerRuntime';

export interface ThreadFileDrop {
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

function carriesFiles(event: DragEvent): boolean {
  return Array.from(event.dataTransfer.types).includes('Files');
}

export function useThreadFileDrop(enabled: boolean, composer: ComposerRuntime): ThreadFileDrop {
  const depth = useRef(0);
  const [dragging, setDragging] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const reset = () => {
    depth.current = 0;
    setDragging(false);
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
        event.dataTransfer.dropEffect = enabled ? 'copy' : 'none';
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
        const files = Array.from(event.dataTransfer.files);
        setError(null);
        void attachFiles(composer, files).then((failed) => {
          if (failed !== null) setError(failed);
        });
      },
    },
  };
}
