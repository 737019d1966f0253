// The places the annotation views take in the page: they draw nothing until a session needs them,
// and their code loads then.
import { useSyncExternalStore } from 'react';
import { onDemandModule } from '../../platform/routing';
import { useAnnotationSession, type AnnotationSessionState } from './annotationSession';

const annotationViews = onDemandModule(() => import('./AnnotationViews'));
const AnnotateSurfaceButtonView = annotationViews.view((module) => module.AnnotateSurfaceButton);
const PendingAnnotationsView = annotationViews.view((module) => module.PendingAnnotations);

/** The panel toolbar's "Ask about" button, while the layout allows it and a session exists. */
export function AnnotateSurfaceToggle({ isEnabled }: { isEnabled: boolean }) {
  const session = useAnnotationSession();
  return session && isEnabled ? <AnnotateSurfaceButtonView session={session} /> : null;
}

const hasPending = (state: AnnotationSessionState) => state.draft !== null || state.drafts.length > 0 || state.storageError !== null || (state.selecting && state.error !== null);

/** The pending comments above the composer, once there is something to show. */
export function PendingAnnotationsSlot() {
  const session = useAnnotationSession();
  const shown = useSyncExternalStore(session?.subscribe ?? noSubscription, () => (session ? hasPending(session.getSnapshot()) : false));
  return session && shown ? <PendingAnnotationsView session={session} /> : null;
}

const noSubscription = () => () => undefined;
