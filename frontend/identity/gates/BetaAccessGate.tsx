// In front of the organization creation form: when the server admits anyone ("open") the form
// shows; in the other access modes the user waits for access here, and can check again or sign out.
import { useEffect, useState, type ReactNode } from 'react';
import { BrandMark, Button, apiCredentialsMode, apiRoute, useTexts, withCorrelationId } from '../../platform';
import { signOutAndLeave } from './signOutAndLeave';
import { GateError } from './GateCard';

export type AccessMode = 'open' | 'closed_beta' | 'invite_only';

/** The part of the access state that this gate reads. */
export interface AccessState {
  mode: AccessMode;
  email: string;
  verified: boolean;
  canCreate: boolean;
}

const ACCESS_MODES: readonly string[] = ['open', 'closed_beta', 'invite_only'];

/** The access state, or null when the answer does not have its shape. */
export function readAccessState(body: unknown): AccessState | null {
  if (typeof body !== 'object' || body === null) return null;
  const { mode, email, verified, canCreate, request, invitations, notifications } = body as Record<string, unknown>;
  if (typeof mode !== 'string' || !ACCESS_MODES.includes(mode)) return null;
  if (typeof email !== 'string' || typeof verified !== 'boolean' || typeof canCreate !== 'boolean') return null;
  if (request !== null && typeof request !== 'object') return null;
  if (!Array.isArray(invitations) || !Array.isArray(notifications)) return null;
  return { mode: mode as AccessMode, email, verified, canCreate };
}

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
  const [access, setAccess] = useState<AccessState | null>(null);
  const [loadFailed, setLoadFailed] = useState(false);
  const [revision, setRevision] = useState(0);

  useEffect(() => {
    const controller = new AbortController();
    fetch(`${apiRoute('access')}?revision=${revision}`, {
      credentials: apiCredentialsMode(),
      headers: withCorrelationId(),
      signal: controller.signal,
    })
      .then(async (response) => (response.ok ? readAccessState(await response.json()) : null))
      .then(
        (state) => {
          if (controller.signal.aborted) return;
          if (state === null) {
            setLoadFailed(true);
            return;
          }
          setAccess(state);
          setLoadFailed(false);
        },
        () => {
          if (!controller.signal.aborted) setLoadFailed(true);
        },
      );
    return () => controller.abort();
  }, [revision]);

  useEffect(() => {
    const reload = () => setRevision((value) => value + 1);
    window.addEventListener('focus', reload);
    return () => window.removeEventListener('focus', reload);
  }, []);

  if (access?.mode === 'open') return <>{children}</>;

  const reload = () => setRevision((value) => value + 1);
  return (
    <div data-slot="beta-access-gate" className="flex min-h-screen justify-center bg-background p-6">
      <div aria-busy={access === null || busy} className="flex w-full max-w-md flex-col gap-4">
        <BrandMark format="signature" treatment="color" className="h-8 w-auto self-start" />
        {access === null && !loadFailed && <p className="text-sm text-muted-foreground">{t('beta.busy')}</p>}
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
