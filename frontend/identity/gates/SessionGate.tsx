// The outer gate of every signed-in page: loading, a failed session read with a retry, sign-in,
// e-mail verification, or the organization gate around the page.
import { LoaderCircle } from 'lucide-react';
import { useEffect, useState, type ReactNode } from 'react';
import { Navigate } from 'react-router';
import { ROUTE_PATHS } from '../../platform/routing';
import { Button, useBusyAction, type BusyAction } from '../../platform/ui';
import { preloadAuthClientWhenIdle } from '../auth/authClientOnDemand';
import { useAuthSession } from '../auth/authStores';
import { AppBootLoading } from './AppBootLoading';
import { endPageLoadingScreen, loadingScreenShownAt } from './bootLoading';
import { GateCard, GateError } from './GateCard';
import { OrganizationGate } from './OrganizationGate';

export interface SessionGateProps {
  children: ReactNode;
}

/** The session could not be read (the server cannot be reached, say): the reason and a retry that shows it works. */
function SessionReadFailure({ retry }: { retry: BusyAction }) {
  return (
    <GateCard>
      <GateError>We could not verify your session. Try again.</GateError>
      {/* Stays enabled while busy, so keyboard focus stays on it; a second press is ignored. */}
      <Button type="button" variant="outline" size="sm" className="self-start" aria-disabled={retry.busy} aria-busy={retry.busy} onClick={retry.run}>
        {retry.busy && <LoaderCircle aria-hidden="true" className="animate-spin" />}
        Retry
      </Button>
    </GateCard>
  );
}

export function SessionGate({ children }: SessionGateProps) {
  // The first gate of the page continues the HTML's loading screen; any later one counts from its own display.
  const [firstDisplayAt] = useState(loadingScreenShownAt);
  useEffect(endPageLoadingScreen, []);
  const { data, error, isPending, refetch } = useAuthSession();
  // A retry keeps the failure card, busy, while the session is read again.
  const retry = useBusyAction(refetch);
  // A signed-in page loads the sign-in client once idle, so a sign-out or an organization switch finds it in.
  const signedIn = data !== null;
  useEffect(() => (signedIn ? preloadAuthClientWhenIdle() : undefined), [signedIn]);

  if (isPending && !retry.busy) return <AppBootLoading />;
  if (!data) {
    if (retry.busy || (error && error.status !== 401)) return <SessionReadFailure retry={retry} />;
    return <Navigate replace to={ROUTE_PATHS.login} />;
  }
  if (data.user.verificationRequiredAt && !data.user.emailVerified) return <Navigate replace to={ROUTE_PATHS.verifyEmail} />;
  return (
    <OrganizationGate key={data.session.id} firstDisplayAt={firstDisplayAt} sessionId={data.session.id} sessionOrganizationId={data.session.activeOrganizationId}>
      {children}
    </OrganizationGate>
  );
}
