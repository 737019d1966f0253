// One read of each organization store when the organization gate opens. An organization store
// reads by itself when its first reader subscribes; the gate, which needs a read of its own
// session, waits for that read instead of starting a second request beside it. When no such read
// is coming (the store was in use already, or the gate reads again after a failure), the gate's
// call starts a new one.
import { onMount, onSet, type ReadableAtom } from 'nanostores';
import { authStores, type AuthStoreState, type AuthStores } from './authStores';

type OrganizationStoreName = 'activeOrganization' | 'listOrganizations';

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

function storeOf(name: OrganizationStoreName, stores: AuthStores): ReadableAtom<AuthStoreState<unknown>> {
  return stores[name].atom;
}

/**
 * Follows the stores' own reads. Called when this module loads, before any view reads a store, so
 * that the first mount of each store is seen.
 */
export function watchOrganizationStoreReads(stores: AuthStores = authStores): void {
  for (const name of ['activeOrganization', 'listOrganizations'] as const) {
    const store = storeOf(name, stores);
    if (watchedStores.has(store)) continue;
    watchedStores.add(store);
    onMount(store, () => {
      // A read already running when the first reader comes is the one the mount waits for.
      const requested = store.value?.isRefetching === true;
      mountReads.set(name, { requested, settled: false, failed: false, taken: false, waiters: [] });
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
function readStoreOnce(name: OrganizationStoreName, stores: AuthStores): Promise<void> {
  const read = mountReads.get(name);
  // Each mount read serves one gate; a later call, or one after a failed read, reads again.
  if (read && !read.taken && !(read.settled && read.failed)) {
    read.taken = true;
    if (read.settled) return Promise.resolve();
    return new Promise((resolve) => read.waiters.push(resolve));
  }
  return stores[name].refetch();
}

/** Reads the active organization and the organization list once each; resolves when both settled. */
export async function readOrganizationStoresOnce(stores: AuthStores = authStores): Promise<void> {
  await Promise.all([readStoreOnce('activeOrganization', stores), readStoreOnce('listOrganizations', stores)]);
}

/** Forgets the stores' own reads (tests reset the stores between cases). */
export function forgetOrganizationStoreReadsForTesting(): void {
  mountReads.clear();
}
