// Shared set-up of the gate tests: the fake server behind msw, a signed-in user whose requests
// carry the session's bearer token, and the gates rendered in a small route tree.
import { configure, render } from '@testing-library/react';
import { setupServer } from 'msw/node';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { afterAll, afterEach, beforeAll, beforeEach, vi } from 'vitest';
import { ThemeProvider, configuredApiBase, createDesktopSessionFetch } from '../../platform';
import { FakeWorkspaceServer, mswHandlers, type FakeUser } from '../../testing/fakeWorkspaceServer';
import { resetAuthStoresForTesting } from '../auth';
import { setMinimumBootLoadingForTesting } from './bootLoading';
import { OrganizationSelectPage } from './OrganizationSelectPage';
import { pageNavigation } from '../signIn/pageNavigation';
import { SessionGate } from './SessionGate';

export interface GateWorld {
  server: FakeWorkspaceServer;
  /** How many "organization-changed" events the window saw. */
  organizationChanges: number;
  /** Full page loads asked for. */
  pageLoads: string[];
}

export interface SignInOptions {
  organizations?: { name: string; slug?: string; role?: string }[];
  /** The index of the organization active in the session, if any. */
  active?: number;
  user?: Partial<FakeUser>;
}

export function setUpGateWorld(): GateWorld {
  // Each gate makes a few requests in turn; a busy machine needs more than the default second.
  configure({ asyncUtilTimeout: 5000 });
  const network = setupServer();
  const world: GateWorld = { server: new FakeWorkspaceServer(), organizationChanges: 0, pageLoads: [] };
  let networkFetch: typeof fetch;
  const countChange = () => {
    world.organizationChanges += 1;
  };
  beforeAll(() => {
    network.listen({ onUnhandledRequest: 'error' });
    networkFetch = globalThis.fetch;
  });
  afterAll(() => {
    network.close();
    setMinimumBootLoadingForTesting(null);
  });
  beforeEach(() => {
    world.server = new FakeWorkspaceServer();
    world.organizationChanges = 0;
    world.pageLoads = [];
    network.use(...mswHandlers(world.server, new URL(configuredApiBase()).origin));
    resetAuthStoresForTesting();
    setMinimumBootLoadingForTesting(0);
    window.addEventListener('organization-changed', countChange);
    vi.spyOn(pageNavigation, 'assign').mockImplementation((path) => {
      world.pageLoads.push(path);
    });
  });
  afterEach(() => {
    network.resetHandlers();
    globalThis.fetch = networkFetch;
    window.removeEventListener('organization-changed', countChange);
  });
  return world;
}

/** Signs a user in with the organizations given; every request then carries the session's token. */
export function signIn(world: GateWorld, options: SignInOptions = {}) {
  const { server } = world;
  const user = server.addUser({ id: 'user-1', ...options.user });
  const organizations = (options.organizations ?? []).map(({ name, slug, role }, index) => {
    const organization = server.addOrganization({ id: `org-${index + 1}`, name, slug: slug ?? `slug-${index + 1}` });
    server.auth.addMember(organization.id, user.id, role ?? 'member');
    return organization;
  });
  const activeId = options.active === undefined ? null : (organizations[options.active]?.id ?? null);
  const token = server.startSession(user.id, activeId);
  const session = server.sessions.get(token);
  if (!session) throw new Error('The fake server did not keep the session');
  globalThis.fetch = createDesktopSessionFetch({
    apiBase: configuredApiBase(),
    previousFetch: globalThis.fetch,
    shell: { readSession: () => Promise.resolve(token), writeSession: () => Promise.resolve() },
    initialToken: token,
    pageAddress: () => window.location.href,
  }).fetch;
  return { user, organizations, session, token };
}

function LocationProbe() {
  const { pathname, search } = useLocation();
  return <output data-testid="location">{`${pathname}${search}`}</output>;
}

/** Renders a gated page at the address, with stand-in pages for where the gates lead. */
export function renderGatedAt(address = '/settings') {
  return render(
    <ThemeProvider userId={null}>
      <MemoryRouter initialEntries={[address]}>
        <Routes>
          <Route path="/login" element={<h1>Sign-in page</h1>} />
          <Route path="/verify-email" element={<h1>Verification page</h1>} />
          <Route path="/chat/new" element={<h1>New chat page</h1>} />
          <Route
            path="/organizations/select"
            element={
              <SessionGate>
                <OrganizationSelectPage />
              </SessionGate>
            }
          />
          <Route
            path="*"
            element={
              <SessionGate>
                <h1>Protected page</h1>
              </SessionGate>
            }
          />
        </Routes>
        <LocationProbe />
      </MemoryRouter>
    </ThemeProvider>,
  );
}
