// One read of each organization store when the organization gate opens. A store of the sign-in
// client reads by itself when its first reader subscribes; the gate, which needs a read of its own
// session, waits for that read instead of starting a second request beside it. When no such read
// is coming (the store was in use already, or the gate reads again after a failure), the gate's
// call starts a new one.
import { onMount, onSet, type ReadableAtom } from 'nanostores';
import { authClient, type AuthStoreState, type QuarlentAuthClient } from './authClient';

type OrganizationStoreName = 'activeOrganization' | 'listOrganizations';

/** A store's state, with the flag the client sets while a read runs. */
type StoreState = AuthStoreState<unknown> & { isRefetching?: boolean };

/** The store's own read since it was last mounted. */
interface MountRead {
  requested: boolean;
  settled: boolean;
  failed: boolean;
  /** A gate has waited for it already. */
  taken: boolean;
  waiters: (() => void)[];
}

const mountReads = new Map<OrganizationStoreName, MountRead>();
const watchedStores = new WeakSet<object>();

function storeOf(name: OrganizationStoreName, client: QuarlentAuthClient): ReadableAtom<StoreState> {
  const store = client.$store.atoms[name] as ReadableAtom<StoreState> | undefined;
  if (!store) throw new Error(`The authentication client has no store ${name}`);
  return store;
}

/**
 * Follows the stores' own reads. Called when this module loads, before any view reads a store, so
 * that the first mount of each store is seen.
 */
export function watchOrganizationStoreReads(client: QuarlentAuthClient = authClient): void {
  for (const name of ['activeOrganization', 'listOrganizations'] as const) {
    const store = storeOf(name, client);
    if (watchedStores.has(store)) continue;
    watchedStores.add(store);
    onMount(store, () => {
      mountReads.set(name, { requested: false, settled: false, failed: false, taken: false, waiters: [] });
    });
    onSet(store, ({ newValue }) => {
      const read = mountReads.get(name);
      if (!read || read.settled) return;
      if (newValue.isRefetching) {
        read.requested = true;
        return;
      }
      // A read has finished once the store is neither pending nor reading again.
      if ((read.requested || newValue.error) && !newValue.isPending) {
        read.settled = true;
        read.failed = newValue.error !== null;
        for (const wake of read.waiters.splice(0)) wake();
      }
    });
  }
}

watchOrganizationStoreReads();

/** Resolves when the store's read has settled: its own first read if that is coming, else a new one. */
function readStoreOnce(name: OrganizationStoreName, client: QuarlentAuthClient): Promise<void> {
  const read = mountReads.get(name);
  // Each mount read serves one gate; a later call, or one after a failed read, reads again.
  if (read && !read.taken && !(read.settled && read.failed)) {
    read.taken = true;
    if (read.settled) return Promise.resolve();
    return new Promise((resolve) => read.waiters.push(resolve));
  }
  return storeOf(name, client).get().refetch();
}

/** Reads the active organization and the organization list once each; resolves when both settled. */
export async function readOrganizationStoresOnce(client: QuarlentAuthClient = authClient): Promise<void> {
  await Promise.all([readStoreOnce('activeOrganization', client), readStoreOnce('listOrganizations', client)]);
}

/** Forgets the stores' own reads (tests reset the stores between cases). */
export function forgetOrganizationStoreReadsForTesting(): void {
  mountReads.clear();
}
