// The server's access mode as the sign-up page needs it before anyone is signed in.
import { useCallback, useState } from 'react';
import { apiRoute, requestApiJson, useAbortableLoad } from '../../platform/api';
import { fieldsOf, isOneOf, requireRecord } from '../../platform/records';
import { ACCESS_MODES, type AccessMode } from '../gates/accessState';

export interface AccessPolicy {
  mode: AccessMode;
}

/** The policy; null when its mode is not one of the three. */
export function readAccessPolicy(value: unknown): AccessPolicy | null {
  const { mode } = fieldsOf(value);
  return isOneOf(mode, ACCESS_MODES) ? { mode } : null;
}

/** GET "access/policy?revision=<revision>". */
export function fetchAccessPolicy(revision: number, signal?: AbortSignal): Promise<AccessPolicy> {
  return requestApiJson(`${apiRoute('access', 'policy')}?revision=${revision}`, { signal, parse: requireRecord(readAccessPolicy) });
}

export interface AccessPolicyView {
  /** Null until loaded. */
  mode: AccessMode | null;
  /** The last load failed (cleared when the next starts). */
  failed: boolean;
  /** Loads the policy again. */
  retry: () => void;
}

export function useAccessPolicy(): AccessPolicyView {
  const [revision, setRevision] = useState(0);
  const { state } = useAbortableLoad(String(revision), (signal) => fetchAccessPolicy(revision, signal));
  const retry = useCallback(() => setRevision((value) => value + 1), []);
  return { mode: state.status === 'ready' ? state.data.mode : null, failed: state.status === 'error', retry };
}
