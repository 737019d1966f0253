// The sign-up page's workflow: one submission at a time, checked before anything is sent, then on
// to the verification page, the invitation, the workspace or the ready view. A submission still
// running when the page goes away is aborted and its outcome ignored.
import { useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { withFallbackErrorCode, type ApiErrorInfo } from '../../platform/api';
import { pickBrowserLanguage } from '../../platform/i18n';
import { DEFAULT_LANDING_PATH, ROUTE_PATHS } from '../../platform/routing';
import { refetchSession } from '../auth/authStores';
import { savePendingEmailVerification } from '../auth/pendingEmailVerification';
import { signUpWithEmail } from './signUpClient';
import { READY_PAUSE_MS, signUpDestination, signUpRefusal, signUpRequest, type SignUpContext, type SignUpValues } from './signUpView';

const SIGN_UP_FAILED: ApiErrorInfo = { code: 'SIGN_UP_FAILED' };

export interface SignUpSubmission {
  busy: boolean;
  error: ApiErrorInfo | null;
  /** The organization of an accepted open sign-up: the page shows the ready view. */
  readyOrganization: string | null;
  submit: (context: SignUpContext, values: SignUpValues) => Promise<void>;
}

export function useSignUpSubmission(): SignUpSubmission {
  const navigate = useNavigate();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<ApiErrorInfo | null>(null);
  const [readyOrganization, setReadyOrganization] = useState<string | null>(null);
  const running = useRef(false);
  const controller = useRef<AbortController | null>(null);

  useEffect(() => () => controller.current?.abort(), []);

  useEffect(() => {
    if (readyOrganization === null) return undefined;
    const timer = window.setTimeout(() => void navigate(DEFAULT_LANDING_PATH, { replace: true }), READY_PAUSE_MS);
    return () => window.clearTimeout(timer);
  }, [readyOrganization, navigate]);

  const submit = async (context: SignUpContext, values: SignUpValues) => {
    if (running.current) return;
    const refusal = signUpRefusal(context, values.organizationName);
    if (refusal !== null) {
      setError({ code: refusal });
      return;
    }
    running.current = true;
    setBusy(true);
    setError(null);
    const current = new AbortController();
    controller.current = current;
    const { signal } = current;
    // Read anew after every wait: the page may have gone meanwhile.
    const aborted = () => signal.aborted;
    try {
      const answer = await signUpWithEmail(signUpRequest(context, values, pickBrowserLanguage()), signal);
      if (aborted()) return;
      if (answer.error) {
        setError(withFallbackErrorCode(answer.error, SIGN_UP_FAILED.code));
        return;
      }
      if (answer.data?.isVerificationRequired) {
        const { maskedEmail } = answer.data;
        if (maskedEmail === null) {
          setError(SIGN_UP_FAILED);
          return;
        }
        savePendingEmailVerification({ maskedEmail });
        void navigate(ROUTE_PATHS.verifyEmail, { replace: true });
        return;
      }
      await refetchSession();
      if (aborted()) return;
      const destination = signUpDestination(context);
      if (destination.kind === 'ready') setReadyOrganization(values.organizationName.trim());
      else void navigate(destination.to, { replace: true });
    } catch {
      if (!aborted()) setError(SIGN_UP_FAILED);
    } finally {
      if (controller.current === current) {
        running.current = false;
        setBusy(false);
      }
    }
  };

  return { busy, error, readyOrganization, submit };
}
