// What the shared artifact page shows: a loader, the sign-in request of a restricted artifact, the
// one "not found" for every other failure, or the artifact.
import { UNKNOWN_API_ERROR } from '../../platform/api';
import { defineResource, useResource } from '../../platform/cache';
import { ROUTE_PATHS } from '../../platform/routing';
import { fetchSharedArtifact, isSignInRequired, type SharedArtifactView } from '../sources/artifactSharing';

export type SharedArtifactState =
  | { status: 'loading' }
  | { status: 'sign-in' }
  | { status: 'unavailable' }
  | { status: 'ready'; view: SharedArtifactView };

// The failure of a load that only a signed-in visitor may see.
const SIGN_IN_REQUIRED = 'SIGN_IN_REQUIRED';

const SHARED_ARTIFACT_RESOURCE = defineResource<string, SharedArtifactView>({
  key: (shareRef) => `artifact-share:${shareRef}`,
  load: (shareRef, signal) => fetchSharedArtifact(shareRef, signal),
  errorInfo: (error) => (isSignInRequired(error) ? { code: SIGN_IN_REQUIRED } : UNKNOWN_API_ERROR),
});

/** The sign-in address that returns to the shared page afterwards. */
export function sharedArtifactSignInPath(shareRef: string): string {
  return `${ROUTE_PATHS.login}?next=${encodeURIComponent(`/d/${shareRef}`)}`;
}

/** The artifact of the link; every opening reads it anew, since what it shows depends on who asks. */
export function useSharedArtifact(shareRef: string): SharedArtifactState {
  const { state } = useResource(SHARED_ARTIFACT_RESOURCE, shareRef, { startsUnknown: true });
  switch (state.status) {
    case 'loading':
      return { status: 'loading' };
    case 'ready':
      return { status: 'ready', view: state.data };
    case 'error':
      return state.error.code === SIGN_IN_REQUIRED ? { status: 'sign-in' } : { status: 'unavailable' };
  }
}
