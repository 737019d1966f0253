// The sign-in methods of an organization's members, read by administrators for the directory: one
// request serves every row, sent again only when the organization, the administrator state or the
// set of members changes, or on retry.
import { apiRoute, requestApiJson, useAbortableLoad } from '../../platform/api';
import { fieldsOf, isText, readList } from '../../platform/records';

export interface MemberAuthMethods {
  userId: string;
  google: boolean;
  password: boolean;
}

export interface OrganizationMemberAuthMethods {
  organizationId: string;
  byUserId: ReadonlyMap<string, MemberAuthMethods>;
}

export function readMemberAuthMethods(value: unknown): MemberAuthMethods | null {
  const { userId, google, password } = fieldsOf(value);
  if (!isText(userId) || userId === '') return null;
  return { userId, google: google === true, password: password === true };
}

export async function fetchMemberAuthMethods(organizationId: string, signal?: AbortSignal): Promise<OrganizationMemberAuthMethods> {
  const members = await requestApiJson(apiRoute('auth-methods', 'organizations', organizationId, 'members'), {
    signal,
    cache: 'no-store',
    parse: (value) => readList(fieldsOf(value).members, readMemberAuthMethods),
  });
  return { organizationId, byUserId: new Map(members.map((entry) => [entry.userId, entry])) };
}

export type MemberSignInMethodsState =
  | { status: 'hidden' }
  | { status: 'loading' }
  | { status: 'failed'; retry: () => void }
  | { status: 'ready'; byUserId: ReadonlyMap<string, MemberAuthMethods> };

/**
 * The members' sign-in methods for an administrator ("hidden" for anyone else). `memberIds` is the
 * sorted, comma-joined list of member user ids; an answer counts only for the organization asked.
 */
export function useMemberSignInMethods(organizationId: string | null, isAdmin: boolean, memberIds: string): MemberSignInMethodsState {
  const key = isAdmin && organizationId !== null ? JSON.stringify([organizationId, memberIds]) : null;
  const { state, retry } = useAbortableLoad(key, (signal) => fetchMemberAuthMethods(organizationId ?? '', signal));
  if (key === null) return { status: 'hidden' };
  if (state.status === 'loading') return { status: 'loading' };
  if (state.status === 'error') return { status: 'failed', retry };
  if (state.data.organizationId !== organizationId) return { status: 'loading' };
  return { status: 'ready', byUserId: state.data.byUserId };
}
