// In front of the organization creation form: when the server admits anyone ("open") the form
// shows; in the other access modes the user waits for access here, and can check again or sign out.
import { useEffect, type ReactNode } from 'react';
import { BrandMark, Button, NO_ARGUMENTS, useResource, useTexts } from '../../platform';
import { ACCESS_STATE_RESOURCE } from './accessState';
import { GateError } from './GateCard';
import { signOutAndLeave } from './signOutAndLeave';

export interface BetaAccessGateProps {
  /** The organization creation form, shown when the access mode is open. */
  children: ReactNode;
  /** The creation step of the organization gate (takes the trimmed name). */
  onCreate: (name: string) => void;
  busy: boolean;
  errorText: string | null;
}

export function BetaAccessGate({ children, busy, errorText }: BetaAccessGateProps) {
  const { t } = useTexts('auth');
  const { state, reload } = useResource(ACCESS_STATE_RESOURCE, NO_ARGUMENTS);

  // The access may have changed while the user was elsewhere.
  useEffect(() => {
    window.addEventListener('focus', reload);
    return () => window.removeEventListener('focus', reload);
  }, [reload]);

  const access = state.status === 'ready' ? state.data : null;
  if (access?.mode === 'open') return <>{children}</>;

  const loadFailed = state.status === 'error' || (state.status === 'ready' && state.refreshError !== null);
  return (
    <div data-slot="beta-access-gate" className="flex min-h-screen justify-center bg-background p-6">
      <div aria-busy={access === null || busy} className="flex w-full max-w-md flex-col gap-4">
        <BrandMark format="signature" treatment="color" className="h-8 w-auto self-start" />
        {state.status === 'loading' && <p className="text-sm text-muted-foreground">{t('beta.busy')}</p>}
        {(loadFailed || errorText !== null) && (
          <GateError className="flex flex-col items-start gap-2">
            {t('beta.error')}
            <Button type="button" variant="outline" size="sm" onClick={reload}>
              {t('beta.retry')}
            </Button>
          </GateError>
        )}
        {access?.mode === 'invite_only' && <p className="text-sm text-muted-foreground">{t('beta.paused')}</p>}
        <div className="flex gap-2">
          <Button type="button" variant="outline" onClick={reload}>
            {t('beta.refresh')}
          </Button>
          <Button type="button" variant="ghost" onClick={() => void signOutAndLeave()}>
            {t('beta.signout')}
          </Button>
        </div>
      </div>
    </div>
  );
}
