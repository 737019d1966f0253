// Gives each conversation scope of the signed-in pages its annotation session. The storage loads
// on demand when the first session of an owner starts keeping its drafts, the overlay when ask mode
// first turns on.
import { useEffect, useMemo, type ReactNode } from 'react';
import { onDemandModule } from '../../platform/routing';
import { AnnotationSessionContext, useAnnotationSessionPart, type AnnotationSession } from './annotationSession';
import { createAnnotationSessionRegistry } from './annotationSessionRegistry';
import { ANNOTATION_RESTORE_FAILED_TEXT } from './annotationTexts';

const draftStorage = onDemandModule(() => import('./annotationDraftStorage'));
const AnnotationOverlayView = onDemandModule(() => import('./AnnotationOverlay')).view((module) => module.AnnotationOverlay);

function startDraftStorage(session: AnnotationSession, key: string, restore: boolean, previousKey?: string): () => void {
  // Without IndexedDB (some private windows, test pages) no draft can have been kept: the drafts
  // live in the page only, and there is nothing to restore or warn about.
  if (typeof indexedDB === 'undefined') {
    if (restore && session.getSnapshot().isRestoring) session.update({ isRestoring: false });
    return () => undefined;
  }
  let stopped = false;
  let stop: (() => void) | null = null;
  draftStorage.load().then(
    (module) => {
      if (!stopped) stop = module.persistAnnotationDrafts(session, key, restore, previousKey);
    },
    () => {
      if (!stopped && restore) session.update({ isRestoring: false, storageError: ANNOTATION_RESTORE_FAILED_TEXT });
    },
  );
  return () => {
    stopped = true;
    stop?.();
  };
}

export interface AnnotationSessionProviderProps {
  /** The conversation scope: the workspace scope, with ":<thread>" when a thread is open. */
  scope?: string;
  /** "<user id>:<organization id>" while signed in; without one nothing is stored. */
  storageOwner: string | undefined;
  /** The page's "surface" parameter. */
  activeSurfaceToken: string | null;
  children: ReactNode;
}

export function AnnotationSessionProvider({ scope = 'preview', storageOwner, activeSurfaceToken, children }: AnnotationSessionProviderProps) {
  const registry = useMemo(() => createAnnotationSessionRegistry(storageOwner, startDraftStorage), [storageOwner]);
  const session = registry.sessionFor(scope);
  useEffect(() => registry.stopStorage, [registry]);
  useEffect(() => {
    registry.startStorage();
  }, [registry, scope, session]);
  const active = useAnnotationSessionPart(session, (state) => state.active);
  return (
    <AnnotationSessionContext.Provider value={session}>
      {children}
      {active ? <AnnotationOverlayView session={session} activeSurfaceToken={activeSurfaceToken} /> : null}
    </AnnotationSessionContext.Provider>
  );
}
