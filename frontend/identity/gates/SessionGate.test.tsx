// The session and organization gates against the fake server.
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { Route, Routes } from 'react-router';
import { describe, expect, it, vi } from 'vitest';
import { workspaceEventBusFor } from '../../platform/events';
import { MIN_BUSY_FEEDBACK_MS } from '../../platform/ui';
import { apiError, json } from '../../testing/fakeWorkspaceServer';
import { renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { refetchActiveOrganization, refetchOrganizationList } from '../auth/organizationChanged';
import { continuePageLoadingScreen, endPageLoadingScreen, setMinimumBootLoadingForTesting } from './bootLoading';
import { OrganizationSelectPage } from './OrganizationSelectPage';
import { SessionGate } from './SessionGate';

const world = setUpPageWorld();

/** Renders a gated page at the address, with stand-in pages for where the gates lead. */
function renderGatedAt(address = '/settings') {
  return renderRoutesAt(
    address,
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
    </Routes>,
  );
}

const protectedPage = () => screen.findByRole('heading', { name: 'Protected page' });
const location = () => screen.getByTestId('location').textContent;
/** Lets the requests and timers of the moment run to their end. */
async function settle() {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, 150));
  });
}
const requestBodies = (path: string) => world.server.requestsTo(path).map((request) => JSON.parse(request.body) as unknown);

describe('session gate', () => {
  it('sends a visitor without a session to sign-in, without a next address', async () => {
    renderGatedAt('/settings/usage?tab=2');
    expect(await screen.findByRole('heading', { name: 'Sign-in page' })).toBeInTheDocument();
    expect(location()).toBe('/login');
  });

  it('offers a retry when the session cannot be read, and shows the page once it can', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.route('GET', '/auth/get-session', () => apiError(503, 'UNAVAILABLE', 'down'));
    renderGatedAt();
    expect(await screen.findByText('We could not verify your session. Try again.')).toBeInTheDocument();
    expect(location()).toBe('/settings');

    world.server.route('GET', '/auth/get-session', ({ session, server }) =>
      json(session ? { session: { id: session.id, activeOrganizationId: session.activeOrganizationId }, user: server.users.get(session.userId) } : null),
    );
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await protectedPage()).toBeInTheDocument();
  });

  it('keeps the card when the server cannot be reached, and Retry shows that it works while it reads again', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.route('GET', '/auth/get-session', () => Response.error());
    renderGatedAt();
    // The first read and the store's own second read both fail before the card settles.
    await waitFor(() => expect(screen.getByRole('button', { name: 'Retry' })).toBeInTheDocument());
    await settle();
    const reads = world.server.requestsTo('/auth/get-session').length;

    const retry = screen.getByRole('button', { name: 'Retry' });
    const pressedAt = Date.now();
    fireEvent.click(retry);
    fireEvent.click(retry);
    expect(retry).toHaveAttribute('aria-busy', 'true');
    await waitFor(() => expect(retry).toHaveAttribute('aria-busy', 'false'));
    expect(Date.now() - pressedAt).toBeGreaterThanOrEqual(MIN_BUSY_FEEDBACK_MS - 20);
    // One read for the two presses, and the card stays in place.
    expect(world.server.requestsTo('/auth/get-session').length).toBe(reads + 1);
    expect(screen.getByText('We could not verify your session. Try again.')).toBeInTheDocument();
  });

  it.each([
    { emailVerified: false, verificationRequiredAt: '2026-02-01T00:00:00.000Z', page: 'Verification page' },
    { emailVerified: true, verificationRequiredAt: '2026-02-01T00:00:00.000Z', page: 'Protected page' },
    { emailVerified: false, verificationRequiredAt: null, page: 'Protected page' },
  ])(
    'verified $emailVerified with verification required at $verificationRequiredAt shows the $page',
    async ({ emailVerified, verificationRequiredAt, page }) => {
      signIn(world, { organizations: [{ name: 'Acme' }], active: 0, user: { emailVerified, verificationRequiredAt } });
      renderGatedAt();
      expect(await screen.findByRole('heading', { name: page })).toBeInTheDocument();
    },
  );
});

describe('organization gate', () => {
  it('activates the only organization without asking, once, and announces the change once', async () => {
    const { session } = signIn(world, { organizations: [{ name: 'Acme' }] });
    renderGatedAt();
    expect(await protectedPage()).toBeInTheDocument();
    expect(session.activeOrganizationId).toBe('org-1');
    expect(requestBodies('/auth/organization/set-active')).toEqual([{ organizationId: 'org-1' }]);
    expect(world.organizationChanges).toBe(1);
    expect(screen.queryByText('Choose an organization')).not.toBeInTheDocument();
  });

  it("closes the organization's event stream it opened ahead when the session named an organization that is gone", async () => {
    const { session } = signIn(world, { organizations: [{ name: 'Acme' }] });
    session.activeOrganizationId = 'org-gone';
    // The stream's connections and disconnections, each with the number of requests made before it.
    const bus = workspaceEventBusFor(null) as unknown as { connect: () => void; disconnect: () => void };
    const steps: string[] = [];
    for (const name of ['connect', 'disconnect'] as const) {
      const original = bus[name].bind(bus);
      vi.spyOn(bus, name).mockImplementation(() => {
        steps.push(`${name} after ${String(world.server.requests.length)}`);
        original();
      });
    }
    renderGatedAt();
    expect(await protectedPage()).toBeInTheDocument();
    expect(session.activeOrganizationId).toBe('org-1');
    const activated = world.server.requests.findIndex((request) => request.path === '/auth/organization/set-active') + 1;
    // Opened on the session's word, closed once the organization read disagreed, before the activation.
    expect(steps[0]).toMatch(/^connect after \d+$/);
    expect(steps[1]).toMatch(/^disconnect after \d+$/);
    expect(Number(steps[1]!.split(' ').at(-1))).toBeLessThan(activated);
  });

  it('lets the user choose among several, telling apart equal names by their slugs', async () => {
    const { session } = signIn(world, {
      organizations: [
        { name: 'Acme', slug: 'acme-1a2b', role: 'owner' },
        { name: ' ACME', slug: 'acme-3c4d', role: 'admin' },
        { name: 'Beta', slug: 'beta-5e6f', role: 'member' },
      ],
    });
    renderGatedAt();
    expect(await screen.findByText('Choose an organization')).toBeInTheDocument();
    expect(await screen.findByText('Admin · acme-3c4d')).toBeInTheDocument();
    // With none active, the first organization has the first focus.
    expect(screen.getByRole('button', { name: /acme-1a2b/ })).toHaveFocus();
    expect(screen.getByText('acme-1a2b')).toBeInTheDocument();
    expect(screen.getByText('Member')).toBeInTheDocument();
    expect(world.server.requestsTo('/auth/organization/set-active')).toHaveLength(0);

    fireEvent.click(screen.getByRole('button', { name: /Beta/ }));
    expect(await protectedPage()).toBeInTheDocument();
    expect(session.activeOrganizationId).toBe('org-3');
    expect(world.organizationChanges).toBe(1);
  });

  it('keeps the chooser with an error when the chosen organization cannot be activated', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }, { name: 'Beta' }] });
    world.server.route('POST', '/auth/organization/set-active', () => apiError(500, 'INTERNAL', 'down'));
    renderGatedAt();
    fireEvent.click(await screen.findByRole('button', { name: /Beta/ }));
    expect(await screen.findByText('The organization could not be activated. Try again.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Acme/ })).toBeEnabled();
    expect(world.organizationChanges).toBe(0);
  });

  it('creates the first organization with a slug made from its name, then shows the page', async () => {
    const { session } = signIn(world);
    renderGatedAt();
    const name = await screen.findByLabelText('Organization name');
    const submit = screen.getByRole('button', { name: 'Create and continue' });

    fireEvent.change(name, { target: { value: '   ' } });
    fireEvent.submit(submit.closest('form')!);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(world.server.requestsTo('/auth/organization/create')).toHaveLength(0);

    fireEvent.change(name, { target: { value: '  Café Niño & Co. ' } });
    fireEvent.click(submit);
    expect(await protectedPage()).toBeInTheDocument();
    const [created] = requestBodies('/auth/organization/create') as { name: string; slug: string }[];
    expect(created?.name).toBe('Café Niño & Co.');
    expect(created?.slug).toMatch(/^cafe-nino-co-[0-9a-z]{4}$/);
    expect(session.activeOrganizationId).toBe(world.server.auth.organizationsOf('user-1')[0]?.id);
    expect(world.organizationChanges).toBe(1);
  });

  it('after a creation whose activation failed, trying again activates that organization and creates no other', async () => {
    const { session } = signIn(world);
    // The organization list is slow to show the new organization, and the first activation fails.
    world.server.route('GET', '/auth/organization/list', () => json([]));
    let refusals = 1;
    world.server.route('POST', '/auth/organization/set-active', ({ body, session: current }) => {
      if (refusals > 0) {
        refusals -= 1;
        return apiError(500, 'INTERNAL', 'down');
      }
      current!.activeOrganizationId = (JSON.parse(body) as { organizationId: string }).organizationId;
      return json({ id: current!.activeOrganizationId });
    });
    renderGatedAt();
    fireEvent.change(await screen.findByLabelText('Organization name'), { target: { value: 'Acme' } });
    fireEvent.click(screen.getByRole('button', { name: 'Create and continue' }));
    // The client reads the organizations again by itself after a creation; let those reads end.
    await settle();
    expect(await screen.findByText('The organization could not be created. Try again.')).toBeInTheDocument();
    // The name is the created organization's now: trying again activates it as it is.
    expect(screen.getByLabelText('Organization name')).toHaveValue('Acme');
    expect(screen.getByLabelText('Organization name')).toHaveAttribute('readonly');

    fireEvent.click(screen.getByRole('button', { name: 'Create and continue' }));
    expect(await protectedPage()).toBeInTheDocument();
    expect(world.server.requestsTo('/auth/organization/create')).toHaveLength(1);
    const createdId = world.server.auth.organizationsOf('user-1')[0]?.id;
    expect(requestBodies('/auth/organization/set-active')).toEqual([{ organizationId: createdId }, { organizationId: createdId }]);
    expect(session.activeOrganizationId).toBe(createdId);
  });

  it('shows a failure with a retry when an automatic activation leaves no organization active', async () => {
    const { session } = signIn(world, { organizations: [{ name: 'Acme' }] });
    let accepted = 0;
    world.server.route('POST', '/auth/organization/set-active', ({ body, session: current }) => {
      accepted += 1;
      // The first answer says yes but changes nothing.
      if (accepted > 1) current!.activeOrganizationId = (JSON.parse(body) as { organizationId: string }).organizationId;
      return json({ ok: true });
    });
    renderGatedAt();
    await screen.findByText('We could not prepare your organization');
    await settle();
    expect(await screen.findByText('We could not prepare your organization')).toBeInTheDocument();
    expect(screen.getByText('Your organization could not be activated. Try again.')).toBeInTheDocument();
    expect(session.activeOrganizationId).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await protectedPage()).toBeInTheDocument();
    expect(session.activeOrganizationId).toBe('org-1');
  });

  it('shows a failed organization read with "Try again", which reads both again', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    let failing = true;
    world.server.route('GET', '/auth/organization/list', ({ session, server }) =>
      failing ? apiError(500, 'INTERNAL', 'down') : json(server.auth.organizationsOf(session!.userId)),
    );
    renderGatedAt();
    expect(await screen.findByText('We could not complete this action. Check your details and try again.')).toBeInTheDocument();
    failing = false;
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(await protectedPage()).toBeInTheDocument();
  });

  it('keeps the page when a later re-read of the organization fails', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    renderGatedAt();
    expect(await protectedPage()).toBeInTheDocument();
    world.server.route('GET', '/auth/organization/get-full-organization', () => apiError(502, 'BAD_GATEWAY', 'down'));
    world.server.route('GET', '/auth/organization/list', () => apiError(502, 'BAD_GATEWAY', 'down'));
    await act(async () => {
      await Promise.all([refetchActiveOrganization(), refetchOrganizationList()]);
    });
    await settle();
    expect(screen.getByRole('heading', { name: 'Protected page' })).toBeInTheDocument();
    expect(screen.queryByText('We could not complete this action. Check your details and try again.')).not.toBeInTheDocument();
  });

  it('keeps the loading screen for the minimum time before showing the page', async () => {
    setMinimumBootLoadingForTesting(null);
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    const shownAt = Date.now();
    renderGatedAt();
    expect(screen.getByRole('status', { name: 'Opening Quarlent' })).toHaveAttribute('aria-busy', 'true');
    expect(await screen.findByRole('heading', { name: 'Protected page' })).toBeInTheDocument();
    expect(Date.now() - shownAt).toBeGreaterThanOrEqual(790);
  });

  it("counts the minimum from the page's own loading screen while it still shows, and from its own display once it was replaced", async () => {
    setMinimumBootLoadingForTesting(60_000);
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    continuePageLoadingScreen(Date.now() - 60_000);
    const first = renderGatedAt();
    expect(await screen.findByRole('heading', { name: 'Protected page' })).toBeInTheDocument();
    first.unmount();

    endPageLoadingScreen();
    renderGatedAt();
    await waitFor(() => expect(world.server.requestsTo('/auth/organization/list').length).toBeGreaterThan(1));
    await settle();
    expect(screen.getByRole('status', { name: 'Opening Quarlent' })).toBeInTheDocument();
    expect(screen.queryByRole('heading', { name: 'Protected page' })).toBeNull();
    setMinimumBootLoadingForTesting(null);
  });

  it("takes the screen away within the task of the minimum's wake, which the browser runs ahead of the page's queued tasks", async () => {
    const wakes: { callback: () => void; options: { priority: string; delay: number; signal: AbortSignal } }[] = [];
    vi.stubGlobal('scheduler', {
      postTask: (callback: () => void, options: (typeof wakes)[number]['options']) => {
        wakes.push({ callback, options });
        return new Promise(() => undefined);
      },
    });
    const actEnvironment = globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean };
    try {
      setMinimumBootLoadingForTesting(60_000);
      signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
      renderGatedAt();
      // The page renders covered, out of reach of the accessible queries.
      const coveredPage = () => document.querySelector('[data-slot="coverable-page"] h1');
      await waitFor(() => expect(coveredPage()).toHaveTextContent('Protected page'), { timeout: 20_000 });
      const page = coveredPage();
      expect(page?.closest('[inert]')).not.toBeNull();
      const wake = wakes.findLast(({ options }) => !options.signal.aborted);
      expect(wake?.options.priority).toBe('user-blocking');
      expect(wake?.options.delay).toBeGreaterThan(59_000);
      // The wake runs as the browser's own task would: outside any test scope that renders on its
      // way out. Nothing is awaited, so a reveal left to a later render would not be seen here.
      actEnvironment.IS_REACT_ACT_ENVIRONMENT = false;
      wake?.callback();
      expect(page?.closest('[inert]')).toBeNull();
      expect(screen.queryByRole('status', { name: 'Opening Quarlent' })).toBeNull();
      actEnvironment.IS_REACT_ACT_ENVIRONMENT = true;
      await settle();
    } finally {
      actEnvironment.IS_REACT_ACT_ENVIRONMENT = true;
      vi.unstubAllGlobals();
      setMinimumBootLoadingForTesting(null);
    }
  });

  it('reads the preparation while the loading screen waits, so the page follows it without the preparing screen', async () => {
    setMinimumBootLoadingForTesting(400);
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    const preparationReads = () => world.server.requests.filter((request) => request.method === 'GET' && request.path.endsWith('/preparation'));
    const headings = new Set<string>();
    // Headings shown: the page may render covered by the loading screen before it shows.
    const shown = (heading: Element) => heading.closest('[inert]') === null;
    const observer = new MutationObserver(() =>
      document.querySelectorAll('h1').forEach((heading) => {
        if (shown(heading)) headings.add(heading.textContent);
      }),
    );
    observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
    renderGatedAt();
    await waitFor(() => expect(preparationReads()).toHaveLength(1));
    expect(screen.getByRole('status', { name: 'Opening Quarlent' })).toBeInTheDocument();
    expect(await screen.findByRole('heading', { name: 'Protected page' })).toBeInTheDocument();
    observer.disconnect();
    expect(preparationReads()).toHaveLength(1);
    expect([...headings]).toEqual(['Protected page']);
  });

  it('does not offer creation when the server admits new organizations only by invitation', async () => {
    signIn(world);
    world.server.access.mode = 'invite_only';
    renderGatedAt();
    expect(await screen.findByText('New applications are currently paused. You can still join a team by invitation.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Check access' })).toBeInTheDocument();
    expect(screen.queryByLabelText('Organization name')).not.toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'Sign out' }));
    await waitFor(() => expect(world.pageLoads).toEqual([{ kind: 'assign', address: '/login' }]));
    expect(world.server.requestsTo('/auth/sign-out')).toHaveLength(1);
  });

  it('leaves for sign-in also when the sign-out request cannot reach the server', async () => {
    signIn(world);
    world.server.route('POST', '/auth/sign-out', () => Response.error());
    renderGatedAt();
    // The creation form replaces the access check's own screen; click its button once it stands.
    await screen.findByLabelText('Organization name');
    fireEvent.click(screen.getByRole('button', { name: 'Sign out' }));
    await waitFor(() => expect(world.pageLoads).toEqual([{ kind: 'assign', address: '/login' }]));
  });
});

describe('organization select page', () => {
  it('ignores the active organization and moves to another, then to the new chat', async () => {
    const { session } = signIn(world, { organizations: [{ name: 'Acme' }, { name: 'Beta' }], active: 0 });
    renderGatedAt('/organizations/select');
    const acme = await screen.findByRole('button', { name: /Acme/ });
    await waitFor(() => expect(acme).toHaveAttribute('aria-current', 'true'));

    fireEvent.click(acme);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(world.server.requestsTo('/auth/organization/set-active')).toHaveLength(0);

    fireEvent.click(screen.getByRole('button', { name: /Beta/ }));
    expect(await screen.findByRole('heading', { name: 'New chat page' })).toBeInTheDocument();
    expect(session.activeOrganizationId).toBe('org-2');
    expect(world.organizationChanges).toBe(1);
    expect(screen.queryByRole('link', { name: 'Back to the application' })).not.toBeInTheDocument();
  });
});
