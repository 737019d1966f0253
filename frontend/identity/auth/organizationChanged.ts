// The window event that tells every organization-scoped view to reload, and the activation
// sequence that the gates and the project follower share.
import { ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent } from '../../platform';
import { authClient, readAuthStore, type Organization, type QuarlentAuthClient } from './authClient';

/** Announces a change of the active organization, its name or its default language. */
export function dispatchOrganizationChanged(): void {
  dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT);
}

/** Re-reads the active-organization store; resolves when the read has settled. */
export function refetchActiveOrganization(client: QuarlentAuthClient = authClient): Promise<void> {
  return readAuthStore('activeOrganization', client).refetch();
}

// The read that an organization change started, shared by every view that follows the change
// (the account menu, the language choice): each change is read once, however many follow it.
let changeRead: { change: Event; client: QuarlentAuthClient; read: Promise<void> } | null = null;

/** Re-reads the active-organization store after the change; the followers of one change share the read. */
export function refetchActiveOrganizationAfterChange(change: Event, client: QuarlentAuthClient = authClient): Promise<void> {
  if (changeRead?.change !== change || changeRead.client !== client) changeRead = { change, client, read: refetchActiveOrganization(client) };
  return changeRead.read;
}

/** Re-reads the organization-list store; resolves when the read has settled. */
export function refetchOrganizationList(client: QuarlentAuthClient = authClient): Promise<void> {
  return readAuthStore('listOrganizations', client).refetch();
}

/**
 * Makes the organization the session's active one. An error answer, like a network failure,
 * rejects. The session and active-organization stores read again by themselves afterwards.
 */
export async function setActiveOrganization(organizationId: string, client: QuarlentAuthClient = authClient): Promise<void> {
  const { error } = await client.organization.setActive({ organizationId });
  if (error) throw new Error(`The organization could not be activated (${error.status})`);
}

/**
 * Re-reads the active organization and answers it once no read of the store is running. A read
 * that the client starts by itself after an organization call supersedes an earlier one, whose
 * answer is then dropped; waiting for the store to settle gives the newest answer.
 */
export async function readActiveOrganization(client: QuarlentAuthClient = authClient): Promise<Organization | null> {
  await refetchActiveOrganization(client);
  const store = client.$store.atoms.activeOrganization;
  if (!store) return null;
  const settled = () => !(store.get() as { isRefetching?: boolean }).isRefetching;
  if (!settled()) {
    await new Promise<void>((resolve) => {
      const unsubscribe = store.listen(() => {
        if (!settled()) return;
        unsubscribe();
        resolve();
      });
    });
  }
  return readAuthStore<Organization>('activeOrganization', client).data;
}
