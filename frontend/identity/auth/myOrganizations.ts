// The user's own look-ups under "me/organizations": the organizations with the user's role in
// each, and the organization that owns a project.
import { useEffect, useState } from 'react';
import { ORGANIZATION_CHANGED_EVENT, apiCredentialsMode, apiRoute, withCorrelationId } from '../../platform';
import type { OrganizationMembership, OrganizationSummary } from './authClient';

function isText(value: unknown): value is string {
  return typeof value === 'string';
}

/** The user's organizations with roles. Throws on a non-2xx answer; a body that is not a list gives []. */
export async function fetchMyOrganizations(signal?: AbortSignal): Promise<OrganizationMembership[]> {
  const response = await fetch(apiRoute('me', 'organizations'), {
    credentials: apiCredentialsMode(),
    headers: withCorrelationId(),
    signal,
  });
  if (!response.ok) throw new Error(`Organizations request failed with ${response.status}`);
  const body: unknown = await response.json().catch(() => null);
  if (!Array.isArray(body)) return [];
  const memberships: OrganizationMembership[] = [];
  for (const entry of body as unknown[]) {
    if (typeof entry !== 'object' || entry === null) continue;
    const { id, name, slug, role } = entry as Record<string, unknown>;
    if (!isText(id) || !isText(name)) continue;
    memberships.push({ id, name, slug: isText(slug) ? slug : '', role: isText(role) ? role : '' });
  }
  return memberships;
}

/** The organization that owns the project, or null when the answer is not 2xx or lacks a text id and name. */
export async function fetchOrganizationForProject(projectId: string, signal?: AbortSignal): Promise<OrganizationSummary | null> {
  const response = await fetch(apiRoute('me', 'organizations', 'for-project', projectId), {
    credentials: apiCredentialsMode(),
    headers: withCorrelationId(),
    signal,
  });
  if (!response.ok) return null;
  const body: unknown = await response.json().catch(() => null);
  if (typeof body !== 'object' || body === null) return null;
  const { id, name, slug } = body as Record<string, unknown>;
  if (!isText(id) || !isText(name)) return null;
  return { id, name, slug: isText(slug) ? slug : '' };
}

/**
 * While enabled, the user's organizations with roles, loaded once and again on every
 * "organization-changed". A failed load keeps the value it had (null before the first success).
 */
export function useMyOrganizations(enabled: boolean): OrganizationMembership[] | null {
  const [memberships, setMemberships] = useState<OrganizationMembership[] | null>(null);

  useEffect(() => {
    if (!enabled) return;
    let controller: AbortController | null = null;
    const load = () => {
      controller?.abort();
      const current = new AbortController();
      controller = current;
      fetchMyOrganizations(current.signal).then(
        (loaded) => {
          if (!current.signal.aborted) setMemberships(loaded);
        },
        () => undefined,
      );
    };
    load();
    window.addEventListener(ORGANIZATION_CHANGED_EVENT, load);
    return () => {
      window.removeEventListener(ORGANIZATION_CHANGED_EVENT, load);
      controller?.abort();
    };
  }, [enabled]);

  return memberships;
}
