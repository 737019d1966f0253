// What the organization gate shows, from what has been read and what the setup machine is doing.

export interface OrganizationGateInputs {
  /** The reads of the active organization and the list that this gate started have settled. */
  settled: boolean;
  /** A read failed before anything was read (a failed re-read in the background keeps the page). */
  failed: boolean;
  /** The stores are still reading. */
  pending: boolean;
  activeOrganizationId: string | null;
  /** The loading screen has been up for its minimum time. */
  minimumElapsed: boolean;
  organizationIds: readonly string[];
  setupBusy: boolean;
  setupErrorText: string | null;
}

export type OrganizationGateView =
  /**
   * `pageBehind`: the active organization whose page renders covered by the loading screen
   * while it waits out its minimum, so that the page is ready when the screen goes.
   */
  | { screen: 'loading'; activateOnly: string | null; pageBehind: string | null }
  | { screen: 'read-failed' }
  | { screen: 'preparation'; organizationId: string }
  | { screen: 'chooser' }
  | { screen: 'retry-only'; organizationId: string }
  | { screen: 'create' };

export function organizationGateView(inputs: OrganizationGateInputs): OrganizationGateView {
  const { settled, failed, pending, activeOrganizationId, minimumElapsed, organizationIds, setupBusy, setupErrorText } = inputs;
  if (!settled) return { screen: 'loading', activateOnly: null, pageBehind: null };
  if (failed) return { screen: 'read-failed' };
  if (activeOrganizationId !== null && minimumElapsed) return { screen: 'preparation', organizationId: activeOrganizationId };
  const onlyOrganizationId = organizationIds.length === 1 ? (organizationIds[0] ?? null) : null;
  if (pending || activeOrganizationId !== null || (onlyOrganizationId !== null && setupErrorText === null)) {
    // The only organization is made active without asking, unless a step is running.
    const activateOnly = !pending && activeOrganizationId === null && !setupBusy ? onlyOrganizationId : null;
    return { screen: 'loading', activateOnly, pageBehind: activeOrganizationId };
  }
  if (organizationIds.length > 1) return { screen: 'chooser' };
  if (onlyOrganizationId !== null) return { screen: 'retry-only', organizationId: onlyOrganizationId };
  return { screen: 'create' };
}
