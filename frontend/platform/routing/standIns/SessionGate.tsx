// Interim session gate: nothing while the session is read, "/login" without a session, the e-mail
// verification page when the address must be verified first, else the content. The session and
// organization gates replace it.
import type { ReactNode } from 'react';
import { Navigate } from 'react-router';
import { useAuthSession } from './authSession';

export interface SessionGateProps {
  children: ReactNode;
}

export function SessionGate({ children }: SessionGateProps) {
  const { data, isPending } = useAuthSession();
  if (isPending) return null;
  if (!data) return <Navigate replace to="/login" />;
  if (data.user.verificationRequiredAt !== null && !data.user.emailVerified) return <Navigate replace to="/verify-email" />;
  return <>{children}</>;
}
