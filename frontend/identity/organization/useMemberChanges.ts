// The members page's changes, one at a time: each carries an identifier ("invite", "role-<member
// id>"); while one runs another does nothing. A change refetches the organization and shows its
// success toast; a failure is kept for the page's alert and shown as an error toast.
import { useCallback, useRef, useState } from 'react';
import { apiErrorText, type ApiErrorInfo } from '../../platform/api';
import { toast } from '../../platform/ui';
import { refetchActiveOrganization } from '../auth/organizationChanged';
import { memberChangeErrorInfo } from './organizationAdministration';

export interface MemberChange {
  id: string;
  /** Does the change and answers the success toast's text. */
  run: () => Promise<string>;
}

export interface MemberChanges {
  /** The identifier of the running change, or null. */
  running: string | null;
  /** The last change's failure, until the next change starts. */
  error: ApiErrorInfo | null;
  /** Runs the change unless one runs; resolves true when it succeeded. */
  start: (change: MemberChange) => Promise<boolean>;
}

export function useMemberChanges(errorToastTitle: string): MemberChanges {
  const [running, setRunning] = useState<string | null>(null);
  const [error, setError] = useState<ApiErrorInfo | null>(null);
  // The guard is a ref so that a second start in the same event is refused before React renders.
  const runningRef = useRef<string | null>(null);

  const start = useCallback(async ({ id, run }: MemberChange) => {
    if (runningRef.current !== null) return false;
    runningRef.current = id;
    setRunning(id);
    setError(null);
    try {
      const message = await run();
      await refetchActiveOrganization();
      toast.success(message);
      return true;
    } catch (failure) {
      const info = memberChangeErrorInfo(failure);
      setError(info);
      toast.error(errorToastTitle, apiErrorText(info));
      return false;
    } finally {
      runningRef.current = null;
      setRunning(null);
    }
  }, [errorToastTitle]);

  return { running, error, start };
}
