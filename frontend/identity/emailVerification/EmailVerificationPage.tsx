// The page "/verify-email": the six-digit code sent to the account's address, a resend with a
// countdown, and the way into the workspace once the address is verified.
import { useEffect, useRef, useState } from 'react';
import { Link, useNavigate } from 'react-router';
import { DEFAULT_LANDING_PATH, ROUTE_PATHS } from '../../platform/routing';
import { Alert, AlertDescription, BrandMark, Button, Input, Label, TEXT_LINK_CLASSES } from '../../platform/ui';
import { refetchSession } from '../auth/authStores';
import { safeNextPath } from '../signIn/safeNextPath';
import { AuthLayout } from '../signIn/AuthLayout';
import { getFreshSession } from '../signIn/signInClient';
import {
  EmailVerificationError,
  fetchEmailVerificationContext,
  postEmailVerification,
  type EmailVerificationContext,
} from '../auth/emailVerificationApi';
import { EmailVerificationResult, type EmailVerificationStatus } from './EmailVerificationResult';
import { clearPendingEmailVerification, readPendingEmailVerification, savePendingEmailVerification } from '../auth/pendingEmailVerification';

export const RESEND_COOLDOWN_SECONDS = 30;
export const SUCCESS_PAUSE_MS = 700;
const CODE_LENGTH = 6;

export const VERIFICATION_TEXTS = {
  heading: 'Check your email',
  intro: "Check your email to continue. If you already have an account, we'll send instructions to sign in.",
  codeSentTo: 'For a new account, enter the six-digit code sent to',
  expires: '. It expires in 10 minutes.',
  yourEmail: 'your email',
  codeLabel: 'Verification code',
  verify: 'Verify email',
  verifying: 'Verifying…',
  resend: 'Send another code',
  wrongEmail: 'Wrong email?',
  backToRegistration: 'Return to registration',
  footer: 'If delivery keeps failing, contact your Quarlent administrator or support.',
  contextFailed: 'We could not recover this verification. Return to registration.',
  invalidCode: 'That code is invalid or expired. Request a new code and try again.',
  completionFailed: 'We could not finish account setup. Your code is still safe to retry.',
  verifyOffline: 'We could not verify the code. Check your connection and try again.',
  sendLimit: 'Too many requests. Wait up to one hour, then try again.',
  sendFailed: 'We could not send a new code. Try again or contact support.',
  resendOffline: 'We could not request a new code. Check your connection and try again.',
} as const;

export function resendLabel(secondsLeft: number): string {
  return secondsLeft > 0 ? `${VERIFICATION_TEXTS.resend} in ${secondsLeft}s` : VERIFICATION_TEXTS.resend;
}

/** Only digits, at most six. */
export function codeFromInput(text: string): string {
  return text.replace(/[^0-9]/g, '').slice(0, CODE_LENGTH);
}

async function sessionAfterVerification(): Promise<EmailVerificationStatus> {
  try {
    await refetchSession();
    const { data, error } = await getFreshSession();
    return !error && data ? 'success' : 'session-unavailable';
  } catch {
    return 'session-unavailable';
  }
}

export function EmailVerificationPage() {
  const navigate = useNavigate();
  const [pending] = useState(readPendingEmailVerification);
  const [context, setContext] = useState<EmailVerificationContext | null>(null);
  const [loading, setLoading] = useState(true);
  const [code, setCode] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [secondsLeft, setSecondsLeft] = useState(RESEND_COOLDOWN_SECONDS);
  const [result, setResult] = useState<EmailVerificationStatus | null>(null);
  const busyRef = useRef(false);
  // The context is asked for, and a code sent, once per page, however often effects run.
  const opened = useRef(false);

  useEffect(() => {
    if (opened.current) return;
    opened.current = true;
    void (async () => {
      try {
        const received = await fetchEmailVerificationContext();
        setContext(received);
        if (received.maskedEmail) {
          savePendingEmailVerification({ maskedEmail: received.maskedEmail });
          void postEmailVerification('resend').catch(() => undefined);
        }
      } catch {
        setError(VERIFICATION_TEXTS.contextFailed);
      } finally {
        setLoading(false);
      }
    })();
  }, []);

  const maskedEmail = context?.maskedEmail ?? pending?.maskedEmail ?? null;

  useEffect(() => {
    if (!loading && maskedEmail === null) void navigate(ROUTE_PATHS.signUp, { replace: true });
  }, [loading, maskedEmail, navigate]);

  useEffect(() => {
    if (secondsLeft <= 0) return undefined;
    const timer = window.setTimeout(() => setSecondsLeft((seconds) => Math.max(0, seconds - 1)), 1000);
    return () => window.clearTimeout(timer);
  }, [secondsLeft]);

  const next = safeNextPath(context?.next);
  useEffect(() => {
    if (result !== 'success') return undefined;
    const timer = window.setTimeout(() => void navigate(next ?? DEFAULT_LANDING_PATH, { replace: true }), SUCCESS_PAUSE_MS);
    return () => window.clearTimeout(timer);
  }, [result, next, navigate]);

  const startBusy = (): boolean => {
    if (busyRef.current) return false;
    busyRef.current = true;
    setBusy(true);
    setError(null);
    return true;
  };
  const endBusy = () => {
    busyRef.current = false;
    setBusy(false);
  };

  const verify = async () => {
    if (code.length !== CODE_LENGTH || !startBusy()) return;
    try {
      await postEmailVerification('verify', { otp: code });
      clearPendingEmailVerification();
      setResult(await sessionAfterVerification());
    } catch (failure) {
      if (!(failure instanceof EmailVerificationError)) setError(VERIFICATION_TEXTS.verifyOffline);
      else setError(failure.code === 'EMAIL_VERIFICATION_COMPLETION_FAILED' ? VERIFICATION_TEXTS.completionFailed : VERIFICATION_TEXTS.invalidCode);
    } finally {
      endBusy();
    }
  };

  const resend = async () => {
    if (secondsLeft > 0 || !startBusy()) return;
    try {
      await postEmailVerification('resend');
      setSecondsLeft(RESEND_COOLDOWN_SECONDS);
    } catch (failure) {
      if (!(failure instanceof EmailVerificationError)) {
        setError(VERIFICATION_TEXTS.resendOffline);
      } else {
        if (failure.code === 'OTP_RESEND_COOLDOWN' && failure.retryAfterSeconds !== null) setSecondsLeft(Math.ceil(failure.retryAfterSeconds));
        setError(failure.code === 'OTP_SEND_LIMIT' ? VERIFICATION_TEXTS.sendLimit : VERIFICATION_TEXTS.sendFailed);
      }
    } finally {
      endBusy();
    }
  };

  if (result !== null) {
    return (
      <AuthLayout>
        <EmailVerificationResult status={result} />
      </AuthLayout>
    );
  }

  return (
    <AuthLayout>
      <div data-slot="email-verification-page" className="grid gap-6">
        <BrandMark format="signature" treatment="color" className="h-7 w-auto self-start" />
        <div className="grid gap-2">
          <h1 className="text-2xl font-semibold tracking-tight">{VERIFICATION_TEXTS.heading}</h1>
          <p className="text-sm text-muted-foreground">{VERIFICATION_TEXTS.intro}</p>
          <p className="text-sm text-muted-foreground">
            {VERIFICATION_TEXTS.codeSentTo} <strong className="font-semibold text-foreground">{maskedEmail ?? VERIFICATION_TEXTS.yourEmail}</strong>
            {VERIFICATION_TEXTS.expires}
          </p>
        </div>
        <form className="grid gap-4" onSubmit={(event) => {
            event.preventDefault();
            void verify();
          }}>
          <div className="grid gap-1.5">
            <Label htmlFor="verification-code">{VERIFICATION_TEXTS.codeLabel}</Label>
            <Input
              id="verification-code"
              inputMode="numeric"
              autoComplete="one-time-code"
              // No length limit on the field: the browser would cut a pasted "123 456" to "123 45"
              // before the change handler keeps its six digits.
              pattern="[0-9]{6}"
              required
              value={code}
              onChange={(event) => setCode(codeFromInput(event.target.value))}
            />
          </div>
          <Button type="submit" size="lg" className="w-full" disabled={busy || loading || code.length !== CODE_LENGTH} aria-busy={busy || undefined}>
            {busy ? VERIFICATION_TEXTS.verifying : VERIFICATION_TEXTS.verify}
          </Button>
          {error && (
            <Alert variant="destructive">
              <AlertDescription>{error}</AlertDescription>
            </Alert>
          )}
        </form>
        <Button type="button" variant="secondary" className="w-full" disabled={busy || secondsLeft > 0} onClick={() => void resend()}>
          {resendLabel(secondsLeft)}
        </Button>
        <p className="text-center text-sm text-muted-foreground">
          {VERIFICATION_TEXTS.wrongEmail}{' '}
          <Link to={ROUTE_PATHS.signUp} onClick={clearPendingEmailVerification} className={TEXT_LINK_CLASSES}>
            {VERIFICATION_TEXTS.backToRegistration}
          </Link>
        </p>
        <p className="text-center text-xs text-muted-foreground">{VERIFICATION_TEXTS.footer}</p>
      </div>
    </AuthLayout>
  );
}
