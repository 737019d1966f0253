// The browser half of desktop sign-in ("/desktop-login"): the user confirms the account in the
// browser, the server gives a one-time code bound to the desktop's challenge, and the browser is
// sent to the desktop program's loopback listener with the link's state and that code. Nothing
// happens without the user's press of the button, so a link alone cannot hand a session to a
// program that the user did not start.
import { useRef, useState } from 'react';
import { useLocation } from 'react-router';
import { Alert, AlertDescription, BrandMark, Button } from '../../platform/ui';
import { useAuthSession } from '../auth/authStores';
import { AuthLayout } from '../signIn/AuthLayout';
import { GoogleLogo } from '../signIn/GoogleLogo';
import { startGoogleSignIn } from '../signIn/googleSignIn';
import { pageNavigation } from '../signIn/pageNavigation';
import { authorizeDesktop } from './authorizeDesktop';
import { addressWithoutGoogleError, desktopCallbackAddress, readDesktopLoginLink, type DesktopLoginLink } from './desktopLoginLink';

export const DESKTOP_LOGIN_TEXTS = {
  heading: 'Sign in to Quarlent desktop',
  intro: 'Continue only if you started this sign-in from the Quarlent app on this computer.',
  invalidLink: 'This sign-in link is invalid. Start again from Quarlent.',
  googleReturnFailed: 'Google sign-in could not finish. Try again.',
  failed: 'We could not complete desktop sign-in. Return to Quarlent and try again.',
  connecting: 'Connecting…',
  continue: 'Continue to desktop',
  google: 'Continue with Google',
} as const;

async function continueToDesktop(link: DesktopLoginLink, signedIn: boolean, pageAddress: string): Promise<boolean> {
  if (signedIn) {
    const code = await authorizeDesktop(link.challenge);
    pageNavigation.replace(desktopCallbackAddress(link, code));
    return true;
  }
  const back = addressWithoutGoogleError(pageAddress);
  return startGoogleSignIn(back, back);
}

export function DesktopLoginPage() {
  const { pathname, search } = useLocation();
  const link = readDesktopLoginLink(search);
  const session = useAuthSession();
  const [running, setRunning] = useState(false);
  const inFlight = useRef(false);
  const [error, setError] = useState<string | null>(() =>
    new URLSearchParams(search).has('error') ? DESKTOP_LOGIN_TEXTS.googleReturnFailed : null,
  );
  const signedIn = session.data !== null;
  const sessionPending = session.isPending && session.data === null;

  const act = async () => {
    if (inFlight.current || link === null) return;
    inFlight.current = true;
    setRunning(true);
    setError(null);
    try {
      const pageAddress = new URL(`${pathname}${search}`, window.location.origin).href;
      if (!(await continueToDesktop(link, signedIn, pageAddress))) setError(DESKTOP_LOGIN_TEXTS.failed);
    } catch {
      setError(DESKTOP_LOGIN_TEXTS.failed);
    } finally {
      inFlight.current = false;
      setRunning(false);
    }
  };

  return (
    <AuthLayout>
      <div data-slot="desktop-login-page" className="grid gap-6">
        <BrandMark format="signature" treatment="color" className="h-7 w-auto self-start" />
        <div className="grid gap-2">
          <h1 className="text-2xl font-semibold tracking-tight">{DESKTOP_LOGIN_TEXTS.heading}</h1>
          <p className="text-sm text-muted-foreground">{DESKTOP_LOGIN_TEXTS.intro}</p>
          {session.data && <p className="text-sm font-medium">{session.data.user.email}</p>}
        </div>
        {(link === null || error !== null) && (
          <Alert variant="destructive">
            <AlertDescription>{link === null ? DESKTOP_LOGIN_TEXTS.invalidLink : error}</AlertDescription>
          </Alert>
        )}
        <Button
          type="button"
          size="lg"
          variant={signedIn ? 'default' : 'secondary'}
          className="w-full"
          disabled={link === null || running || sessionPending}
          aria-busy={running || undefined}
          onClick={() => void act()}
        >
          {running ? (
            DESKTOP_LOGIN_TEXTS.connecting
          ) : signedIn ? (
            DESKTOP_LOGIN_TEXTS.continue
          ) : (
            <>
              <GoogleLogo />
              {DESKTOP_LOGIN_TEXTS.google}
            </>
          )}
        </Button>
      </div>
    </AuthLayout>
  );
}
