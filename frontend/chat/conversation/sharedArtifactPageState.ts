// What the shared artifact page shows: a loader, the sign-in request of a restricted artifact, the
// one "not found" for every other failure, or the artifact.
import { useEffect, useState } from 'react';
import { ROUTE_PATHS } from '../../platform';
import { fetchSharedArtifact, isSignInRequired, type SharedArtifactView } from '../sources/artifactSharing';

export type SharedArtifactState =
  | { status: 'loading' }
  | { status: 'sign-in' }
  | { status: 'unavailable' }
  | { status: 'ready'; view: SharedArtifactView };

export function sharedArtifactFailure(error: unknown): SharedArtifactState {
  return isSignInRequired(error) ? { status: 'sign-in' } : { status: 'unavailable' };
}

/** The sign-in address that returns to the shared page afterwards. */
export function sharedArtifactSignInPath(shareRef: string): string {
  return `${ROUTE_PATHS.login}?next=${encodeURIComponent(`/d/${shareRef}`)}`;
}

export function useSharedArtifact(shareRef: string, load: typeof fetchSharedArtifact = fetchSharedArtifact): SharedArtifactState {
  const [settled, setSettled] = useState<{ ref: string; state: SharedArtifactState } | null>(null);
  useEffect(() => {
    const controller = new AbortController();
    load(shareRef, controller.signal).then(
      (view) => {
        if (!controller.signal.aborted) setSettled({ ref: shareRef, state: { status: 'ready', view } });
      },
      (error: unknown) => {
        if (!controller.signal.aborted) setSettled({ ref: shareRef, state: sharedArtifactFailure(error) });
      },
    );
    return () => controller.abort();
  }, [shareRef, load]);
  return settled?.ref === shareRef ? settled.state : { status: 'loading' };
}
