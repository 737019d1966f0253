// The organization gate's state: the reads it starts, the minimum time of its loading screen, the
// setup machine, and the screen these make (organizationGateView).
import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import { flushSync } from 'react-dom';
import { holdOrganizationEventsAhead } from '../../platform/events';
import { wakeUrgentlyAfter } from '../../platform/routing';
import { useActiveOrganization, useListOrganizations, type OrganizationSummary } from '../auth/authStores';
import { useMyOrganizations } from '../auth/myOrganizations';
import { organizationRoleMap } from '../auth/organizationRoles';
import { readOrganizationStoresOnce } from '../auth/organizationStoreReads';
import { minimumBootLoading, onMinimumBootLoadingChange } from './bootLoading';
import { organizationGateView, type OrganizationGateView } from './organizationGateView';
import type { OrganizationSetup, OrganizationSetupState } from './OrganizationSetup';
import { useOrganizationSetup } from './useOrganizationSetup';

/**
 * Reads the active organization and the list once per session and retry (the stores' own first
 * read counts as the session's); true once both settled.
 */
function useSettledReads(sessionId: string): { settled: boolean; retry: () => void } {
  const [reloads, setReloads] = useState(0);
  const [settledKey, setSettledKey] = useState<string | null>(null);
  const readKey = `${sessionId}:${reloads}`;

  // One read per key, also when the effect runs again for the same key (as in strict mode).
  const reading = useRef<{ key: string; read: Promise<void> } | null>(null);

  useEffect(() => {
    let current = true;
    if (reading.current?.key !== readKey) reading.current = { key: readKey, read: readOrganizationStoresOnce() };
    void reading.current.read.then(() => {
      if (current) setSettledKey(readKey);
    });
    return () => {
      current = false;
    };
  }, [readKey]);

  return { settled: settledKey === readKey, retry: () => setReloads((value) => value + 1) };
}

/**
 * True once the loading screen has been up for its minimum time since the first display. The page
 * behind the screen is ready by then as a rule, so the wake runs ahead of the tasks the page queued
 * meanwhile and the screen goes in that same task rather than in a render scheduled after them.
 */
function useMinimumLoadingElapsed(firstDisplayAt: number): boolean {
  const minimum = useSyncExternalStore(onMinimumBootLoadingChange, minimumBootLoading);
  const [elapsed, setElapsed] = useState(() => Date.now() - firstDisplayAt >= minimum);
  useEffect(() => {
    if (elapsed) return;
    return wakeUrgentlyAfter(firstDisplayAt + minimum - Date.now(), () => flushSync(() => setElapsed(true)));
  }, [elapsed, firstDisplayAt, minimum]);
  return elapsed;
}

export interface OrganizationGateState {
  view: OrganizationGateView;
  setup: OrganizationSetup;
  setupState: OrganizationSetupState;
  organizations: readonly OrganizationSummary[];
  /** The user's role text by organization id (known once read, for the chooser). */
  roles: ReadonlyMap<string, string>;
  retryReads: () => void;
}

/**
 * Opens the organization's invalidation stream as soon as the session names its organization,
 * while the gate reads and the page starts, so that it is open by the time the page's preparation
 * gate (which then holds it) is ready. A gate that ends elsewhere (a failed read, the chooser)
 * closes it again.
 */
function useOrganizationEventsAhead(sessionOrganizationId: string | null, view: OrganizationGateView, readActive: string | null | undefined): void {
  const starting = view.screen === 'loading' || view.screen === 'preparation';
  // Once the gate has read the active organization, only that organization's stream is held ahead.
  const agrees = readActive === undefined || readActive === sessionOrganizationId;
  const organizationId = starting && agrees ? sessionOrganizationId : null;
  useEffect(() => (organizationId === null ? undefined : holdOrganizationEventsAhead()), [organizationId]);
}

export function useOrganizationGate(firstDisplayAt: number, sessionId: string, sessionOrganizationId: string | null = null): OrganizationGateState {
  const active = useActiveOrganization();
  const list = useListOrganizations();
  const reads = useSettledReads(sessionId);
  const minimumElapsed = useMinimumLoadingElapsed(firstDisplayAt);
  const [setup, setupState] = useOrganizationSetup();

  const organizations = list.data ?? [];
  const view = organizationGateView({
    settled: reads.settled,
    // A read that fails before anything was read stops the gate; a failed re-read in the
    // background keeps what was read before, so the user's page stays.
    failed: (active.error !== null && active.data === null) || (list.error !== null && list.data === null),
    pending: active.isPending || list.isPending,
    activeOrganizationId: active.data?.id ?? null,
    minimumElapsed,
    organizationIds: organizations.map((organization) => organization.id),
    setupBusy: setupState.busy,
    setupErrorText: setupState.errorText,
  });

  useOrganizationEventsAhead(sessionOrganizationId, view, reads.settled ? (active.data?.id ?? null) : undefined);

  const activateOnly = view.screen === 'loading' ? view.activateOnly : null;
  useEffect(() => {
    if (activateOnly !== null) void setup.activateOnly(activateOnly);
  }, [setup, activateOnly]);

  const memberships = useMyOrganizations(view.screen === 'chooser');
  return {
    view,
    setup,
    setupState,
    organizations,
    roles: organizationRoleMap(memberships ?? []),
    retryReads: reads.retry,
  };
}
