// The body of an organization page for administrators only: placeholders while the session and the
// organization are read, a destructive alert for anyone else, else the page's content.
import type { ReactNode } from 'react';
import { Alert, AlertDescription, AlertTitle, Skeleton } from '../../platform/ui';
import type { Organization } from '../auth/authStores';
import { useAdminAccess } from './useAdminAccess';

export interface AdminOnlySettingsProps {
  deniedTitle: string;
  deniedDescription: string;
  children: (organization: Organization) => ReactNode;
}

export function AdminOnlySettings({ deniedTitle, deniedDescription, children }: AdminOnlySettingsProps) {
  const access = useAdminAccess();
  if (access.status === 'loading') {
    return (
      <div className="flex flex-col gap-3" aria-hidden="true">
        <Skeleton className="h-8 w-48" />
        <Skeleton className="h-40 w-full" />
      </div>
    );
  }
  if (access.status === 'denied') {
    return (
      <Alert variant="destructive">
        <AlertTitle>{deniedTitle}</AlertTitle>
        <AlertDescription>{deniedDescription}</AlertDescription>
      </Alert>
    );
  }
  return children(access.organization);
}
