// The user's own look-ups under "me/organizations": the organizations with the user's role in
// each, and the organization that owns a project.
import { useEffect } from 'react';
import { apiRoute, requestApiJson } from '../../platform/api';
import { NO_ARGUMENTS, defineResource, useResource, type NoArguments } from '../../platform/cache';
import { fieldsOf, isText, readList } from '../../platform/records';
import { useAuthSession, type OrganizationMembership, type OrganizationSummary } from './authStores';

/** One of the user's organizations with the role in it; null without a text id and name. */
export function readMembership(value: unknown): OrganizationMembership | null {
  const { id, name, slug, role } = fieldsOf(value);
  if (!isText(id) || !isText(name)) return null;
  return { id, name, slug: isText(slug) ? slug : '', role: isText(role) ? role : '' };
}

/** An organization of the list; null without a text id and name. */
export function readOrganizationSummary(value: unknown): OrganizationSummary | null {
  const { id, name, slug } = fieldsOf(value);
  if (!isText(id) || !isText(name)) return null;
  return { id, name, slug: isText(slug) ? slug : '' };
}

/** The user's organizations with roles; an answer that is not a list gives none. Throws on a refusal. */
export function fetchMyOrganizations(signal?: AbortSignal): Promise<OrganizationMembership[]> {
  return requestApiJson(apiRoute('me', 'organizations'), { signal, parse: (value) => readList(value, readMembership) });
}

/** The organization that owns the project, or null when it cannot be found out. An abort is passed on. */
export async function fetchOrganizationForProject(projectId: string, signal?: AbortSignal): Promise<OrganizationSummary | null> {
  try {
    return await requestApiJson(apiRoute('me', 'organizations', 'for-project', projectId), { signal, parse: readOrganizationSummary });
  } catch (error) {
    if (signal?.aborted) throw error;
    return null;
  }
}

/** The user's organizations with roles: shown from the cache, read again on every mount. */
export const MY_ORGANIZATIONS_RESOURCE = defineResource<NoArguments, OrganizationMembership[]>({
  key: () => 'me:organizations',
  load: (_arguments, signal) => fetchMyOrganizations(signal),
  revalidate: true,
});

/**
 * The last list read in this page, with the session it was read in: it outlives the views, which
 * an organization change may mount anew.
 */
const lastRead: { sessionId: string | null; list: OrganizationMembership[] | null } = { sessionId: null, list: null };

/**
 * While enabled, the user's organizations with roles; null until they are first read. The list
 * belongs to the user, not to an organization: while it is read again (after an organization
 * change, which empties the cache) and when that read fails, the last list read in the same
 * session stays.
 */
export function useMyOrganizations(enabled: boolean): OrganizationMembership[] | null {
  const { state } = useResource(MY_ORGANIZATIONS_RESOURCE, enabled ? NO_ARGUMENTS : null);
  const sessionId = useAuthSession().data?.session.id ?? null;
  const read = state.status === 'ready' ? state.data : null;
  useEffect(() => {
    if (read === null || sessionId === null) return;
    lastRead.sessionId = sessionId;
    lastRead.list = read;
  }, [read, sessionId]);
  if (read !== null) return read;
  return sessionId !== null && lastRead.sessionId === sessionId ? lastRead.list : null;
}
