// The window event that tells every organization-scoped view to reload, and the activation
// sequence that the gates and the project follower share.
import { ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { loadAuthClient } from './authClientOnDemand';
import { authStores, type AuthStores, type Organization } from './authStores';

/** Announces a change of the active organization, its name or its default language. */
export function dispatchOrganizationChanged(): void {
  dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT);
}

/** Re-reads the active-organization store; resolves when the read has settled. */
export function refetchActiveOrganization(stores: AuthStores = authStores): Promise<void> {
  return stores.activeOrganization.refetch();
}

// The read that an organization change started, shared by every view that follows the change
// (the account menu, the language choice): each change is read once, however many follow it.
let changeRead: { change: Event; stores: AuthStores; read: Promise<void> } | null = null;

/** Re-reads the active-organization store after the change; the followers of one change share the read. */
export function refetchActiveOrganizationAfterChange(change: Event, stores: AuthStores = authStores): Promise<void> {
  if (changeRead?.change !== change || changeRead.stores !== stores) changeRead = { change, stores, read: refetchActiveOrganization(stores) };
  return changeRead.read;
}

/** Re-reads the organization-list store; resolves when the read has settled. */
export function refetchOrganizationList(stores: AuthStores = authStores): Promise<void> {
  return stores.listOrganizations.refetch();
}

/**
 * Makes the organization the session's active one. An error answer, like a network failure,
 * rejects. The session and active-organization stores read again by themselves afterwards.
 */
export async function setActiveOrganization(organizationId: string): Promise<void> {
  const { error } = await (await loadAuthClient()).organization.setActive({ organizationId });
  if (error) throw new Error(`The organization could not be activated (${error.status})`);
}

/**
 * Re-reads the active organization and answers it once no read of the store is running. A read
 * that the client starts by itself after an organization call supersedes an earlier one, whose
 * answer is then dropped; waiting for the store to settle gives the newest answer.
 */
export async function readActiveOrganization(stores: AuthStores = authStores): Promise<Organization | null> {
  // The store's read resolves once no read of it runs, the newest included.
  await refetchActiveOrganization(stores);
  return stores.activeOrganization.atom.value?.data ?? null;
}
