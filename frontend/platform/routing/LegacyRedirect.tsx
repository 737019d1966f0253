import { Navigate, useLocation, useParams } from 'react-router';
import { legacyProjectPath, legacyRedirectTarget } from './legacyRedirect';

export interface LegacyRedirectProps {
  /** The current path, without a query. */
  to: string;
}

export function LegacyRedirect({ to }: LegacyRedirectProps) {
  const { search, hash } = useLocation();
  return <Navigate replace to={legacyRedirectTarget(to, search, hash)} />;
}

export function LegacyProjectRedirect() {
  const { id } = useParams();
  return <LegacyRedirect to={legacyProjectPath(id)} />;
}
