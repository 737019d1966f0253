// The other ways to sign in, shared by the sign-in and sign-up pages. Inside the desktop shell the
// Google button signs in through the system browser; elsewhere it sends the page to Google.
import { useRef, useState } from 'react';
import { useApiErrorText, type ApiErrorInfo } from '../../platform/api';
import { useTexts } from '../../platform/i18n';
import { DEFAULT_LANDING_PATH } from '../../platform/routing';
import { completeDesktopSignIn, isDesktopSessionMode } from '../../platform/session';
import { Alert, AlertDescription, Button } from '../../platform/ui';
import { GoogleLogo } from './GoogleLogo';
import { startGoogleSignIn } from './googleSignIn';
import { pageNavigation } from './pageNavigation';
import { getFreshSession } from './signInClient';

const GOOGLE_SIGN_IN_FAILED: ApiErrorInfo = { code: 'GOOGLE_SIGN_IN_FAILED' };
const MICROSOFT_NOTE_ID = 'external-sign-in-microsoft-note';

export interface ExternalSignInOptionsProps {
  /** The safe next address, or null for the default landing page. */
  next: string | null;
}

async function signInOnDesktop(target: string): Promise<void> {
  await completeDesktopSignIn();
  const { data, error } = await getFreshSession();
  if (error || !data) throw new Error('no session after the desktop sign-in');
  pageNavigation.assign(target);
}

export function ExternalSignInOptions({ next }: ExternalSignInOptionsProps) {
  const { t } = useTexts('auth');
  const errorText = useApiErrorText();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<ApiErrorInfo | null>(null);
  const running = useRef(false);
  const desktop = isDesktopSessionMode();

  const signInWithGoogle = async () => {
    if (running.current) return;
    running.current = true;
    setError(null);
    setBusy(true);
    const target = next ?? DEFAULT_LANDING_PATH;
    try {
      if (desktop) {
        await signInOnDesktop(target);
      } else {
        const origin = window.location.origin;
        if (!(await startGoogleSignIn(`${origin}${target}`, `${origin}/login`))) setError(GOOGLE_SIGN_IN_FAILED);
      }
    } catch {
      setError(GOOGLE_SIGN_IN_FAILED);
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  return (
    <div data-slot="external-sign-in-options" className="grid gap-3">
      <div className="flex items-center gap-3 text-xs text-muted-foreground">
        <span className="h-px flex-1 bg-border" />
        {t('externalProviders.divider')}
        <span className="h-px flex-1 bg-border" />
      </div>
      {error && (
        <Alert variant="destructive">
          <AlertDescription>{errorText(error)}</AlertDescription>
        </Alert>
      )}
      <Button
        type="button"
        variant="secondary"
        size="lg"
        className="w-full"
        disabled={busy}
        aria-busy={busy || undefined}
        aria-describedby={MICROSOFT_NOTE_ID}
        onClick={() => void signInWithGoogle()}
      >
        <GoogleLogo />
        {busy
          ? t(desktop ? 'externalProviders.googleWaitingForBrowser' : 'externalProviders.googleBusy')
          : t('externalProviders.google')}
      </Button>
      <Button type="button" variant="secondary" size="lg" className="w-full" disabled aria-describedby={MICROSOFT_NOTE_ID}>
        {t('externalProviders.microsoft')}
      </Button>
      <p id={MICROSOFT_NOTE_ID} className="text-center text-xs text-muted-foreground">
        {t('externalProviders.microsoftSoon')}
      </p>
    </div>
  );
}
