// The user's access to the workspace: who may create an organization now (the server's access
// mode), read once per load with a revision that grows with every load.
import { apiRoute, defineResource, fieldsOf, requestApiJson, requireRecord, type NoArguments } from '../../platform';

export type AccessMode = 'open' | 'closed_beta' | 'invite_only';

/** The part of the access state that the gates read. */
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
  const { mode, email, verified, canCreate, request, invitations, notifications } = fieldsOf(body);
  if (typeof mode !== 'string' || !ACCESS_MODES.includes(mode)) return null;
  if (typeof email !== 'string' || typeof verified !== 'boolean' || typeof canCreate !== 'boolean') return null;
  if (request !== null && typeof request !== 'object') return null;
  if (!Array.isArray(invitations) || !Array.isArray(notifications)) return null;
  return { mode: mode as AccessMode, email, verified, canCreate };
}

let nextRevision = 0;

/** GET "access?revision=<n>"; the revision grows with every load of the page. */
export function fetchAccessState(signal?: AbortSignal): Promise<AccessState> {
  const revision = nextRevision;
  nextRevision += 1;
  return requestApiJson(`${apiRoute('access')}?revision=${revision}`, { signal, parse: requireRecord(readAccessState) });
}

/** The access state: shown from the cache, read again on every mount and every reload. */
export const ACCESS_STATE_RESOURCE = defineResource<NoArguments, AccessState>({
  key: () => 'access',
  load: (_arguments, signal) => fetchAccessState(signal),
  revalidate: true,
});
