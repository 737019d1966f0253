// The outer gate of every signed-in page: loading, a failed session read with a retry, sign-in,
// e-mail verification, or the organization gate around the page.
import { CircleAlert } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { Navigate } from 'react-router';
import { Alert, AlertDescription, Button } from '../../platform';
import { useAuthSession } from '../auth';
import { AppBootLoading } from './AppBootLoading';
import { OrganizationGate } from './OrganizationGate';

export interface SessionGateProps {
  children: ReactNode;
}

export function SessionGate({ children }: SessionGateProps) {
  const [firstDisplayAt] = useState(() => Date.now());
  const { data, error, isPending, refetch } = useAuthSession();

  if (isPending) return <AppBootLoading />;
  if (!data) {
    if (error && error.status !== 401) {
      return (
        <div className="flex min-h-screen items-center justify-center bg-background p-6">
          <Alert variant="destructive" className="max-w-md">
            <CircleAlert aria-hidden="true" />
            <AlertDescription className="flex flex-col items-start gap-2">
              We could not verify your session. Try again.
              <Button type="button" variant="outline" size="sm" onClick={() => void refetch()}>
                Retry
              </Button>
            </AlertDescription>
          </Alert>
        </div>
      );
    }
    return <Navigate replace to="/login" />;
  }
  if (data.user.verificationRequiredAt && !data.user.emailVerified) return <Navigate replace to="/verify-email" />;
  return (
    <OrganizationGate key={data.session.id} firstDisplayAt={firstDisplayAt} sessionId={data.session.id}>
      {children}
    </OrganizationGate>
  );
}
