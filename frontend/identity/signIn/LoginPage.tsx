// The sign-in page "/login": e-mail and password, or Google, then on to the verification page,
// the safe next address or the default landing page.
import { useEffect, useRef, useState } from 'react';
import { Link, useLocation, useNavigate } from 'react-router';
import { normalizeApiError, useApiErrorText, withFallbackErrorCode, type ApiErrorInfo } from '../../platform/api';
import { useTexts } from '../../platform/i18n';
import { DEFAULT_LANDING_PATH, ROUTE_PATHS } from '../../platform/routing';
import { Alert, AlertDescription, BrandMark, Button, Input, Label, TEXT_LINK_CLASSES } from '../../platform/ui';
import { fetchEmailVerificationContext } from '../auth/emailVerificationApi';
import { savePendingEmailVerification } from '../auth/pendingEmailVerification';
import { AuthLayout } from './AuthLayout';
import { ExternalSignInOptions } from './ExternalSignInOptions';
import { PasswordField } from './PasswordField';
import { authPathWithNext, readSafeNextPath, signUpNextOf } from './safeNextPath';
import { refetchSession } from '../auth/authStores';
import { setActiveOrganization } from '../auth/organizationChanged';
import { getFreshSession, listOrganizations, signInWithEmail } from './signInClient';
import { ensureActiveOrganization, signInWithPassword } from './signInFlow';

const EMAIL_PLACEHOLDER = 'name@company.com';

/** The error that a return from Google carries in the query, if any. */
function googleReturnError(search: string): ApiErrorInfo | null {
  const value = new URLSearchParams(search).get('error');
  if (value === null) return null;
  return { code: value === 'account_not_linked' ? 'GOOGLE_ACCOUNT_NOT_LINKED' : 'GOOGLE_SIGN_IN_FAILED' };
}

async function sessionIsReadable(signal: AbortSignal): Promise<boolean> {
  await refetchSession();
  const { data, error } = await getFreshSession(signal);
  return !error && data !== null;
}

/** Makes the only organization active when none is; any failure is left to the organization gate. */
async function settleOrganization(): Promise<void> {
  try {
    const [organizations, session] = await Promise.all([listOrganizations(), getFreshSession()]);
    await ensureActiveOrganization(session.data?.session.activeOrganizationId ?? null, organizations.data ?? [], setActiveOrganization);
  } catch {
    // The organization gate takes over on the next page.
  }
}

export function LoginPage() {
  const { t } = useTexts('auth');
  const errorText = useApiErrorText();
  const navigate = useNavigate();
  const { search } = useLocation();
  const next = readSafeNextPath(search);

  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<ApiErrorInfo | null>(() => googleReturnError(search));
  const [shownSearch, setShownSearch] = useState(search);
  const submitting = useRef(false);
  const controller = useRef<AbortController | null>(null);

  // A new query (a return from Google) shows its error again.
  if (shownSearch !== search) {
    setShownSearch(search);
    setError(googleReturnError(search));
  }

  useEffect(() => () => controller.current?.abort(), []);

  const submit = async () => {
    if (submitting.current) return;
    submitting.current = true;
    setError(null);
    setBusy(true);
    const current = new AbortController();
    controller.current = current;
    const { signal } = current;
    const aborted = () => signal.aborted;
    try {
      const outcome = await signInWithPassword(
        async () => {
          const answer = await signInWithEmail(email, password, signal);
          return answer.error ? normalizeApiError(answer.error) : null;
        },
        () => sessionIsReadable(signal),
      );
      if (aborted()) return;
      switch (outcome.kind) {
        case 'rejected':
          setError(withFallbackErrorCode(outcome.error, 'SIGN_IN_FAILED'));
          break;
        case 'verification-required': {
          const context = await fetchEmailVerificationContext(signal);
          if (aborted()) return;
          if (!context.maskedEmail) {
            setError({ code: 'SIGN_IN_FAILED' });
            break;
          }
          savePendingEmailVerification({ maskedEmail: context.maskedEmail });
          void navigate(ROUTE_PATHS.verifyEmail, { replace: true });
          break;
        }
        case 'sync-failed':
          setError({ code: 'SESSION_SYNC_FAILED' });
          break;
        case 'authenticated':
          await settleOrganization();
          if (aborted()) return;
          void navigate(next ?? DEFAULT_LANDING_PATH, { replace: true });
          break;
        default: {
          const unexpected: never = outcome;
          throw new Error(`unexpected sign-in outcome ${String(unexpected)}`);
        }
      }
    } catch {
      if (!aborted()) setError({ code: 'SIGN_IN_FAILED' });
    } finally {
      if (controller.current === current) {
        submitting.current = false;
        setBusy(false);
      }
    }
  };

  return (
    <AuthLayout>
      <div data-slot="login-page" className="grid gap-6">
        <BrandMark format="signature" treatment="color" className="h-7 w-auto self-start" />
        <div className="grid gap-1">
          <h1 className="text-2xl font-semibold tracking-tight">{t('login.title')}</h1>
          <p className="text-sm text-muted-foreground">{t('login.subtitle')}</p>
        </div>
        <form className="grid gap-4" onSubmit={(event) => {
            event.preventDefault();
            void submit();
          }}>
          <div className="grid gap-1.5">
            <Label htmlFor="login-email">{t('login.email')}</Label>
            <Input
              id="login-email"
              type="email"
              autoComplete="email"
              autoFocus
              required
              placeholder={EMAIL_PLACEHOLDER}
              value={email}
              onChange={(event) => setEmail(event.target.value)}
            />
          </div>
          <PasswordField id="login-password" label={t('login.password')} autoComplete="current-password" value={password} onChange={setPassword} />
          <Button type="submit" size="lg" className="w-full" disabled={busy} aria-busy={busy || undefined}>
            {busy ? t('login.submitting') : t('login.submit')}
          </Button>
          {error && (
            <Alert variant="destructive">
              <AlertDescription>{errorText(error)}</AlertDescription>
            </Alert>
          )}
        </form>
        <ExternalSignInOptions next={next} />
        <p className="text-center text-sm text-muted-foreground">
          {t('login.noAccount')}{' '}
          <Link to={authPathWithNext('sign-up', signUpNextOf(next))} className={TEXT_LINK_CLASSES}>
            {t('login.createAccount')}
          </Link>
        </p>
      </div>
    </AuthLayout>
  );
}
