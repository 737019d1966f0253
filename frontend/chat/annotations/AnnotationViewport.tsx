// Makes a surface annotatable: a wrapper around it whose work (measuring, the pointer, ask mode's
// interception and picking) loads on demand once the viewport is active in an annotation session.
import { useEffect, useRef, type ReactNode } from 'react';
import { onDemandModule } from '../../platform/routing';
import { defaultAnnotationPick } from './annotationElements';
import type { AnnotationSurface, AnnotationTarget } from './annotationRecords';
import { useAnnotationSession } from './annotationSession';
import type { AnnotationPick } from './annotationViewportController';

const viewportController = onDemandModule(() => import('./annotationViewportController'));

export interface AnnotationViewportProps {
  /** The surface; its title is the comment's default title. */
  surface: AnnotationSurface;
  /** What the surface shows, as a JSON value; it goes into the surface's version. */
  snapshot: unknown;
  describe: (element: Element, root: Element) => AnnotationTarget;
  pick?: AnnotationPick;
  resolveTitle?: (element: Element) => string | null | undefined;
  /** The wrapper takes no box: the surface is the visible tab panel inside it. */
  captureActivePanel?: boolean;
  active?: boolean;
  children: ReactNode;
}

export function AnnotationViewport({ surface, snapshot, describe, pick = defaultAnnotationPick, resolveTitle, captureActivePanel = false, active = true, children }: AnnotationViewportProps) {
  const session = useAnnotationSession();
  const wrapper = useRef<HTMLDivElement>(null);
  // The callers' functions may be new at each render; the viewport starts again only when what it
  // shows changes, and always calls the latest ones.
  const calls = useRef({ describe, pick, resolveTitle });
  useEffect(() => {
    calls.current = { describe, pick, resolveTitle };
  });
  const surfaceJson = JSON.stringify(surface);
  // A snapshot JSON cannot hold (undefined) gives no text.
  const snapshotJson = (JSON.stringify(snapshot) as string | undefined) ?? '';
  const isRunning = active && session !== null;

  useEffect(() => {
    const element = wrapper.current;
    if (!isRunning || !element) return;
    let stopped = false;
    let stop: (() => void) | null = null;
    viewportController.load().then(
      (module) => {
        if (stopped) return;
        stop = module.startAnnotationViewport({
          session,
          wrapper: element,
          surface: JSON.parse(surfaceJson) as AnnotationSurface,
          snapshot: snapshotJson === '' ? undefined : (JSON.parse(snapshotJson) as unknown),
          describe: (target, root) => calls.current.describe(target, root),
          pick: (target, root, point) => calls.current.pick(target, root, point),
          resolveTitle: (target) => calls.current.resolveTitle?.(target),
          captureActivePanel,
        });
      },
      // Without its code the surface simply cannot be annotated; it still works.
      () => undefined,
    );
    return () => {
      stopped = true;
      stop?.();
    };
  }, [isRunning, session, surfaceJson, snapshotJson, captureActivePanel]);

  return (
    <div
      ref={wrapper}
      data-annotation-surface={surface.kind}
      // Only the running viewport carries the id, so the hidden panels of the same kind do not repeat it.
      id={isRunning ? `annotation-${surface.kind}-viewport` : undefined}
      className={captureActivePanel ? 'contents' : 'relative h-full'}
    >
      {children}
    </div>
  );
}
