// The one world of the page tests: the fake workspace server behind msw (with a one-cookie browser
// jar, since msw keeps no cookies), a signed-in session it answers, full page loads recorded
// instead of made, and a page rendered in a router with the providers the application gives it.
// Each test starts signed out, with empty stores, caches and toasts.
import { act, render } from '@testing-library/react';
import { http } from 'msw';
import { setupServer } from 'msw/node';
import type { ReactElement } from 'react';
import { MemoryRouter, Route, Routes, useLocation, useNavigationType } from 'react-router';
import { afterAll, afterEach, beforeAll, beforeEach, vi } from 'vitest';
import { AppRoutes } from '../app/AppRoutes';
import { IDENTITY_PARTS } from '../app/identityParts';
import { resetProvisionalChatTitlesForTesting } from '../chat/sessions/provisionalChatTitles';
import { refetchSession, resetAuthStoresForTesting } from '../identity/auth/authStores';
import { forgetOrganizationStoreReadsForTesting } from '../identity/auth/organizationStoreReads';
import { endPageLoadingScreen, setMinimumBootLoadingForTesting } from '../identity/gates/bootLoading';
import { IdentityPartsContext } from '../identity/settings/identityParts';
import { pageNavigation } from '../identity/signIn/pageNavigation';
import { configuredApiBase } from '../platform/api';
import { ThemeProvider } from '../platform/appearance';
import { clearResourceCache } from '../platform/cache';
import { ORGANIZATION_CHANGED_EVENT, onWindowEvent } from '../platform/events';
import { Toaster } from '../platform/routing';
import { getToasts, resetToastsForTesting } from '../platform/ui/overlays/toastStore';
import { resetCloneStoreForTesting } from '../workspace/projects/cloneStore';
import { resetMalformedCloneStatusLogForTesting } from '../workspace/projects/cloneStatus';
import { SurfaceKindsProvider } from '../workspace/surfaces/SurfaceKindsProvider';
import { PinSourcesProvider, type PinSourceEntry } from '../workspace/sidebar/pinSources';
import type { AnySurfaceKind } from '../workspace/surfaces/surfaceKinds';
import { DEMO_FINANCE_ORGANIZATION_ID, seedDemoWorkspace } from './demoWorkspace';
import { FakeWorkspaceServer, SESSION_COOKIE, type FakeHold, type FakeOrganization, type FakeSession, type FakeUser } from './fakeWorkspaceServer';

// Tests of a subsystem that render toasts without the page world read and clear them with these.
export { getToasts, resetToastsForTesting };

/** The origin of the API base that tests are built with. */
export const TEST_ORIGIN = new URL(configuredApiBase()).origin;

export interface PageLoad {
  kind: 'assign' | 'replace';
  address: string;
}

export interface PageWorld {
  server: FakeWorkspaceServer;
  /** The browser's session cookie, as the server last set it. */
  cookie: string | null;
  /** Full page loads asked for, in order. */
  pageLoads: PageLoad[];
  /** How many "organization-changed" events the window saw. */
  organizationChanges: number;
  /** Kinds of surfaces the test adds to the application's (`registerSurfaceKind`). */
  surfaceKinds: AnySurfaceKind[];
  /** Pin sources the test adds to the application's (`registerPinSource`). */
  pinSources: PinSourceEntry[];
}

/** The world of the running test, whose registered surface kinds the rendered pages get. */
let currentWorld: PageWorld | null = null;

/** Adds a kind of surface to the application's, for the pages the test renders from now on. */
export function registerSurfaceKind(world: PageWorld, kind: AnySurfaceKind): void {
  world.surfaceKinds.push(kind);
}

/** Adds a pin source to the application's, for the pages the test renders from now on. */
export function registerPinSource(world: PageWorld, source: PinSourceEntry): void {
  world.pinSources.push(source);
}

function followSetCookie(world: PageWorld, answer: Response): void {
  const header = answer.headers.get('Set-Cookie');
  if (!header?.startsWith(`${SESSION_COOKIE}=`)) return;
  const value = header.slice(SESSION_COOKIE.length + 1).split(';')[0] ?? '';
  world.cookie = value === '' || /max-age=0/i.test(header) ? null : value;
}

/** Sets up the world for the test file; its fields are fresh for every test. */
export function setUpPageWorld(): PageWorld {
  const network = setupServer();
  const world: PageWorld = { server: new FakeWorkspaceServer(), cookie: null, pageLoads: [], organizationChanges: 0, surfaceKinds: [], pinSources: [] };
  let stopCounting: () => void = () => undefined;
  const beingAnswered = new Set<Promise<Response | undefined>>();
  beforeAll(() => network.listen({ onUnhandledRequest: 'error' }));
  afterAll(() => {
    network.close();
    setMinimumBootLoadingForTesting(null);
  });
  beforeEach(() => {
    world.server = new FakeWorkspaceServer();
    world.cookie = null;
    world.pageLoads = [];
    world.organizationChanges = 0;
    world.surfaceKinds = [];
    world.pinSources = [];
    currentWorld = world;
    window.sessionStorage.clear();
    // The API answers under the API base and, as the web application's host does, under "/api" on
    // the page's own origin (requests written with a fixed "/api/..." path go there).
    const answerApi = ({ request }: { request: Request }) => {
      const headers = new Headers(request.headers);
      if (world.cookie !== null && !headers.has('Authorization')) headers.set('Cookie', `${SESSION_COOKIE}=${world.cookie}`);
      const answering = world.server.handle(new Request(request, { headers })).then((answer) => {
        if (answer) followSetCookie(world, answer);
        return answer ?? undefined;
      });
      beingAnswered.add(answering);
      void answering.finally(() => beingAnswered.delete(answering)).catch(() => undefined);
      return answering;
    };
    network.use(
      http.all(`${TEST_ORIGIN}${world.server.apiBasePath}/*`, answerApi),
      http.all(`${window.location.origin}/api/*`, answerApi),
    );
    resetAuthStoresForTesting();
    forgetOrganizationStoreReadsForTesting();
    clearResourceCache();
    resetToastsForTesting();
    resetCloneStoreForTesting();
    resetProvisionalChatTitlesForTesting();
    resetMalformedCloneStatusLogForTesting();
    setMinimumBootLoadingForTesting(0);
    endPageLoadingScreen();
    stopCounting = onWindowEvent(ORGANIZATION_CHANGED_EVENT, () => {
      world.organizationChanges += 1;
    });
    vi.spyOn(pageNavigation, 'assign').mockImplementation((address) => void world.pageLoads.push({ kind: 'assign', address }));
    vi.spyOn(pageNavigation, 'replace').mockImplementation((address) => void world.pageLoads.push({ kind: 'replace', address }));
  });
  afterEach(async () => {
    // The session and organization stores live as long as the page: an answer still on its way
    // would land in the next test's stores, with this test's user or organization. Let it land now.
    for (let round = 0; round < 30 && beingAnswered.size > 0; round += 1) {
      await Promise.race([Promise.allSettled([...beingAnswered]), new Promise((resolve) => setTimeout(resolve, 100))]);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
    network.resetHandlers();
    stopCounting();
  });
  return world;
}

export interface SignInOptions {
  /** The user's organizations ("org-<n>" unless an id is given) with the user's role (default "member"). */
  organizations?: { id?: string; name: string; slug?: string; role?: string; defaultLocale?: string | null }[];
  /** The index of the organization active in the session, if any. */
  active?: number;
  user?: Partial<FakeUser>;
}

export interface SignedIn {
  user: FakeUser;
  organizations: FakeOrganization[];
  session: FakeSession;
  token: string;
}

/** Signs a user in in this browser (the session cookie), with the organizations given. */
export function signIn(world: PageWorld, options: SignInOptions = {}): SignedIn {
  const { server } = world;
  const user = server.addUser({ id: 'user-1', ...options.user });
  const organizations = (options.organizations ?? []).map(({ id, name, slug, role, defaultLocale }, index) => {
    const organization = server.addOrganization({
      id: id ?? `org-${index + 1}`,
      name,
      slug: slug ?? `slug-${index + 1}`,
      defaultLocale: defaultLocale ?? null,
    });
    server.auth.addMember(organization.id, user.id, role ?? 'member');
    return organization;
  });
  const activeId = options.active === undefined ? null : (organizations[options.active]?.id ?? null);
  const token = server.startSession(user.id, activeId);
  const session = server.sessions.get(token);
  if (!session) throw new Error('The fake server did not keep the session');
  world.cookie = token;
  return { user, organizations, session, token };
}

/**
 * Seeds the development world's data (the demo account, its organizations, projects, chats,
 * automations and Apps) and signs the demo member in, with "Northwind Finance" active; answers the
 * organization's id.
 */
export function signInToDemoWorld(world: PageWorld): string {
  const { email } = seedDemoWorkspace(world.server);
  const user = [...world.server.users.values()].find((known) => known.email === email);
  if (!user) throw new Error('The demo world has no member');
  world.cookie = world.server.startSession(user.id, DEMO_FINANCE_ORGANIZATION_ID);
  return DEMO_FINANCE_ORGANIZATION_ID;
}

/** A user with a password, not signed in. */
export function addUserWithPassword(world: PageWorld, password: string, fields: Partial<FakeUser> = {}): FakeUser {
  const user = world.server.addUser(fields);
  world.server.auth.passwords.set(user.id, password);
  return user;
}

/** Signs the existing user in in this browser and lets the page's session store read it. */
export async function signInBrowser(world: PageWorld, user: FakeUser): Promise<void> {
  world.cookie = world.server.startSession(user.id);
  await refetchSession();
}

/** Empties the page's session store for a signed-out browser. */
export async function signOutBrowser(world: PageWorld): Promise<void> {
  world.cookie = null;
  await refetchSession();
}

const NO_PIN_SOURCES: readonly PinSourceEntry[] = [];

function LocationProbe() {
  const { pathname, search, hash } = useLocation();
  // How the address was last reached: "PUSH", "REPLACE" or "POP".
  const navigation = useNavigationType();
  return <output data-testid="location" data-navigation={navigation}>{`${pathname}${search}${hash}`}</output>;
}

/**
 * Renders the routes at the address, with the toasts, a probe of the address ("location") and the
 * parts the app lends identity's pages.
 */
export function renderRoutesAt(address: string, routes: ReactElement = <AppRoutes />) {
  return render(
    <ThemeProvider userId={null}>
      <MemoryRouter initialEntries={[address]}>
        <IdentityPartsContext.Provider value={IDENTITY_PARTS}>
          <SurfaceKindsProvider kinds={currentWorld?.surfaceKinds ?? []}>
            <PinSourcesProvider entries={currentWorld?.pinSources ?? NO_PIN_SOURCES}>
              {routes}
              <LocationProbe />
              <Toaster />
            </PinSourcesProvider>
          </SurfaceKindsProvider>
        </IdentityPartsContext.Provider>
      </MemoryRouter>
    </ThemeProvider>,
  );
}

/** Renders one page at the address; any other address the router reaches shows only the probe. */
export function renderPageAt(page: ReactElement, address: string) {
  const path = new URL(address, TEST_ORIGIN).pathname;
  return renderRoutesAt(
    address,
    <Routes>
      <Route path={path} element={page} />
      <Route path="*" element={null} />
    </Routes>,
  );
}

/**
 * Lets a held request answer late and waits until its answer was made, then a moment more for the
 * page to take it, if it would: a view that drops late answers must still show what it showed.
 */
export async function releaseLateAnswer(hold: FakeHold): Promise<void> {
  hold.release();
  await hold.answered;
  await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
}
