// Test support of the signed-out pages: the fake server behind msw with a one-cookie browser jar
// (msw keeps no cookies), full page loads recorded instead of made, and the page rendered in a
// router whose address the test can read.
import { render } from '@testing-library/react';
import { http } from 'msw';
import { setupServer } from 'msw/node';
import type { ReactElement } from 'react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { afterAll, afterEach, beforeAll, beforeEach, vi } from 'vitest';
import { FakeWorkspaceServer, SESSION_COOKIE, type FakeUser } from '../../testing/fakeWorkspaceServer';
import { ThemeProvider } from '../../platform';
import { refetchSession } from '../auth';
import { pageNavigation } from './pageNavigation';

/** The origin of the API base that tests are built with. */
export const TEST_ORIGIN = 'https://app.quarlent.example';

export interface AuthWorld {
  server: FakeWorkspaceServer;
  /** The browser's session cookie, as the server last set it. */
  cookie: string | null;
  /** Full page loads, in order. */
  pageLoads: { kind: 'assign' | 'replace'; address: string }[];
}

function followSetCookie(world: AuthWorld, answer: Response): void {
  const header = answer.headers.get('Set-Cookie');
  if (!header?.startsWith(`${SESSION_COOKIE}=`)) return;
  const value = header.slice(SESSION_COOKIE.length + 1).split(';')[0] ?? '';
  world.cookie = value === '' || /max-age=0/i.test(header) ? null : value;
}

export function setUpAuthWorld(): AuthWorld {
  const network = setupServer();
  const world: AuthWorld = { server: new FakeWorkspaceServer(), cookie: null, pageLoads: [] };
  beforeAll(() => network.listen({ onUnhandledRequest: 'error' }));
  afterAll(() => network.close());
  beforeEach(() => {
    world.server = new FakeWorkspaceServer();
    world.cookie = null;
    world.pageLoads = [];
    window.sessionStorage.clear();
    network.use(
      http.all(`${TEST_ORIGIN}/api/*`, async ({ request }) => {
        const headers = new Headers(request.headers);
        if (world.cookie !== null && !headers.has('Authorization')) headers.set('Cookie', `${SESSION_COOKIE}=${world.cookie}`);
        const answer = await world.server.handle(new Request(request, { headers }));
        if (answer) followSetCookie(world, answer);
        return answer ?? undefined;
      }),
    );
    vi.spyOn(pageNavigation, 'assign').mockImplementation((address) => void world.pageLoads.push({ kind: 'assign', address }));
    vi.spyOn(pageNavigation, 'replace').mockImplementation((address) => void world.pageLoads.push({ kind: 'replace', address }));
  });
  afterEach(() => network.resetHandlers());
  return world;
}

/** A user with a password, not signed in. */
export function addUserWithPassword(world: AuthWorld, password: string, fields: Partial<FakeUser> = {}): FakeUser {
  const user = world.server.addUser(fields);
  world.server.auth.passwords.set(user.id, password);
  return user;
}

/** Signs the user in in this browser and lets the page's session store read it. */
export async function signInBrowser(world: AuthWorld, user: FakeUser): Promise<void> {
  world.cookie = world.server.startSession(user.id);
  await refetchSession();
}

/** Empties the page's session store for a signed-out browser. */
export async function signOutBrowser(world: AuthWorld): Promise<void> {
  world.cookie = null;
  await refetchSession();
}

function LocationProbe() {
  const { pathname, search } = useLocation();
  return <output data-testid="location">{`${pathname}${search}`}</output>;
}

/** Renders the page at the address; any other address the router reaches shows only the probe. */
export function renderAt(page: ReactElement, address: string) {
  const path = new URL(address, TEST_ORIGIN).pathname;
  return render(
    <ThemeProvider userId={null}>
      <MemoryRouter initialEntries={[address]}>
        <Routes>
          <Route path={path} element={page} />
          <Route path="*" element={null} />
        </Routes>
        <LocationProbe />
      </MemoryRouter>
    </ThemeProvider>,
  );
}
