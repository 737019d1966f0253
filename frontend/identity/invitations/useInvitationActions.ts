// The invitation page's two actions, one at a time: accepting (the session is read again before
// the projects open, so the gates see the new organization) and changing account (sign-out, then
// sign-in with the way back here).
import { useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { normalizeApiError, withFallbackErrorCode, type ApiErrorInfo } from '../../platform/api';
import { ROUTE_PATHS } from '../../platform/routing';
import { authClient } from '../auth/authClient';
import { refetchSession } from '../auth/authStores';
import { authPathWithNext } from '../signIn/safeNextPath';

const ACCEPT_FAILED: ApiErrorInfo = { code: 'INVITATION_ACCEPT_FAILED' };
const SIGN_OUT_FAILED: ApiErrorInfo = { code: 'SIGN_OUT_FAILED' };

export interface InvitationActions {
  busy: boolean;
  /** The failure of the last action, with the load it happened under. */
  failure: { loadKey: string; error: ApiErrorInfo } | null;
  accept: () => Promise<void>;
  changeAccount: () => Promise<void>;
}

/**
 * `loadKey` names the preview shown; a failure is kept with it, so that a new load (another user,
 * a refresh) clears it.
 */
export function useInvitationActions(invitationId: string, returnPath: string, loadKey: string, recipientMatches: boolean): InvitationActions {
  const navigate = useNavigate();
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<InvitationActions['failure']>(null);
  const running = useRef(false);

  const run = async (step: () => Promise<ApiErrorInfo | null>, fallback: ApiErrorInfo) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    setFailure(null);
    let error: ApiErrorInfo | null;
    try {
      error = await step();
    } catch {
      error = fallback;
    }
    if (error !== null) setFailure({ loadKey, error });
    running.current = false;
    setBusy(false);
  };

  const accept = async () => {
    if (!recipientMatches) return;
    await run(async () => {
      const { error } = await authClient.organization.acceptInvitation({ invitationId });
      if (error) return withFallbackErrorCode(normalizeApiError(error), ACCEPT_FAILED.code);
      await refetchSession();
      void navigate(ROUTE_PATHS.projects, { replace: true });
      return null;
    }, ACCEPT_FAILED);
  };

  const changeAccount = async () => {
    await run(async () => {
      const { error } = await authClient.signOut();
      if (error) return SIGN_OUT_FAILED;
      void navigate(authPathWithNext('login', returnPath), { replace: true });
      return null;
    }, SIGN_OUT_FAILED);
  };

  return { busy, failure, accept, changeAccount };
}
