// Shared set-up of the routing tests: a fake server behind msw and a signed-in session it answers.
import { render } from '@testing-library/react';
import { setupServer } from 'msw/node';
import { MemoryRouter, useLocation } from 'react-router';
import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest';
import { FakeWorkspaceServer, json, mswHandlers } from '../../testing/fakeWorkspaceServer';
import { configuredApiBase } from '../api/apiRoute';
import { ThemeProvider } from '../appearance/ThemeProvider';
import { AppRoutes } from './AppRoutes';
import { resetAuthStoresForTesting, setMinimumBootLoadingForTesting } from '../../identity';
import { Toaster } from '../ui/overlays/Toaster';
import { resetToastsForTesting } from '../ui/overlays/toastStore';

export interface RoutingWorld {
  server: FakeWorkspaceServer;
  /** The active organization of the signed-in session, when one is signed in. */
  session: { userId: string; activeOrganizationId: string | null } | null;
}

/** Starts msw with a fresh fake server for every case; the session is signed out until `signIn`. */
export function setUpRoutingWorld(): RoutingWorld {
  const network = setupServer();
  const world: RoutingWorld = { server: new FakeWorkspaceServer(), session: null };
  beforeAll(() => network.listen({ onUnhandledRequest: 'error' }));
  afterAll(() => {
    network.close();
    setMinimumBootLoadingForTesting(null);
  });
  beforeEach(() => {
    world.server = new FakeWorkspaceServer();
    world.session = null;
    world.server.route('GET', '/auth/get-session', () => {
      if (!world.session) return json(null);
      const user = { ...world.server.addUser({ id: world.session.userId }) };
      return json({ session: { id: 'session-1', activeOrganizationId: world.session.activeOrganizationId }, user });
    });
    // The session's organization as the sign-in service answers it; its resources are ready.
    world.server.route('GET', '/auth/organization/get-full-organization', () => {
      const organizationId = world.session?.activeOrganizationId;
      if (!world.session) return json(null, { status: 401 });
      if (!organizationId) return json(null);
      const organization = world.server.organizations.get(organizationId) ?? world.server.addOrganization({ id: organizationId });
      return json(world.server.auth.fullOrganization(organization));
    });
    world.server.route('GET', '/auth/organization/list', () => {
      const organizationId = world.session?.activeOrganizationId;
      if (!world.session) return json(null, { status: 401 });
      return json(organizationId ? [world.server.organizations.get(organizationId) ?? world.server.addOrganization({ id: organizationId })] : []);
    });
    world.server.route('GET', '/access/organizations/:id/preparation', () => json({ ready: true }));
    network.use(...mswHandlers(world.server, new URL(configuredApiBase()).origin));
    resetAuthStoresForTesting();
    setMinimumBootLoadingForTesting(0);
    resetToastsForTesting();
  });
  afterEach(() => network.resetHandlers());
  return world;
}

/** Signs a user in; the session's active organization is "org-1" unless another is given. */
export function signIn(world: RoutingWorld, activeOrganizationId = 'org-1'): void {
  world.session = { userId: 'user-1', activeOrganizationId };
}

function LocationProbe() {
  const { pathname, search, hash } = useLocation();
  return <output data-testid="location">{`${pathname}${search}${hash}`}</output>;
}

/** Renders the application's routes at the address, with the toasts. */
export function renderRoutesAt(address: string) {
  return render(
    <ThemeProvider userId={null}>
      <MemoryRouter initialEntries={[address]}>
        <AppRoutes />
        <LocationProbe />
        <Toaster />
      </MemoryRouter>
    </ThemeProvider>,
  );
}
