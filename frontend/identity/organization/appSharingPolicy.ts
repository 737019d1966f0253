// The organization's policy for public App links, read and changed through the Apps endpoints.
import { apiRoute } from '../../platform/api';
import { fieldsOf, requireRecord } from '../../platform/records';
import { fetchAppsJson } from '../../apps/contracts';

export interface AppSharingPolicy {
  allowPublicLinks: boolean;
  /** Whether the signed-in user may change it. */
  canManage: boolean;
}

export function readAppSharingPolicy(value: unknown): AppSharingPolicy | null {
  const { allowPublicLinks, canManage } = fieldsOf(value);
  if (typeof allowPublicLinks !== 'boolean') return null;
  return { allowPublicLinks, canManage: canManage === true };
}

const readPolicy = requireRecord(readAppSharingPolicy);

export async function fetchAppSharingPolicy(signal?: AbortSignal): Promise<AppSharingPolicy> {
  return readPolicy(await fetchAppsJson(apiRoute('organizations', 'app-sharing-policy'), { signal, cache: 'no-store' }));
}

export async function saveAppSharingPolicy(allowPublicLinks: boolean): Promise<AppSharingPolicy> {
  return readPolicy(await fetchAppsJson(apiRoute('organizations', 'app-sharing-policy'), { method: 'PUT', json: { allowPublicLinks } }));
}
