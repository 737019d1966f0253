import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { apiError, json } from '../../testing/fakeWorkspaceServer';
import { renderRoutesAt, signIn, setUpRoutingWorld } from './routingTestKit';

const world = setUpRoutingWorld();
let organizationChanges = 0;
const countChange = () => {
  organizationChanges += 1;
};

/** Projects owned by the organizations "org-a" (Alpha) and "org-b" (Beta); set-active fails while `refusals` > 0. */
function serveOrganizations(options: { refusals?: number } = {}) {
  let refusals = options.refusals ?? 0;
  const organizations = { 'org-a': { id: 'org-a', name: 'Alpha', slug: 'alpha' }, 'org-b': { id: 'org-b', name: 'Beta', slug: 'beta' } };
  const owners: Record<string, keyof typeof organizations> = { p1: 'org-a', 'p 2': 'org-b' };
  world.server.route('GET', '/me/organizations/for-project/:projectId', ({ params }) => {
    const owner = owners[params.projectId ?? ''];
    return owner ? json(organizations[owner]) : apiError(404, 'NOT_FOUND', 'No such project');
  });
  world.server.route('POST', '/auth/organization/set-active', ({ body }) => {
    if (refusals > 0) {
      refusals -= 1;
      return apiError(500, 'INTERNAL', 'try later');
    }
    const { organizationId } = JSON.parse(body) as { organizationId: string };
    if (world.session) world.session.activeOrganizationId = organizationId;
    return json({ id: organizationId });
  });
}

const lookups = () => world.server.requests.filter((request) => request.path.startsWith('/me/organizations/for-project/'));
const switches = () => world.server.requestsTo('/auth/organization/set-active');

beforeEach(() => {
  organizationChanges = 0;
  window.addEventListener('organization-changed', countChange);
});
afterEach(() => {
  window.removeEventListener('organization-changed', countChange);
});

describe('project organization follower', () => {
  it('switches to the organization that owns the project, once per organization and project', async () => {
    signIn(world, 'org-a');
    serveOrganizations();
    renderRoutesAt('/projects/p%202');
    // Shown while the switch runs (found once; it goes when the switch ends).
    await screen.findByText('Opening the project in Beta…');
    expect(await screen.findByRole('heading', { name: 'ProjectPage' })).toBeInTheDocument();
    expect(await screen.findByText('Switched to Beta')).toBeInTheDocument();
    expect(screen.getByText('beta')).toBeInTheDocument();
    expect(switches().map((request) => JSON.parse(request.body) as unknown)).toEqual([{ organizationId: 'org-b' }]);
    expect(organizationChanges).toBe(1);
    // Under Beta the signed-in area is built anew and may look the project up again; it is at home
    // there, so nothing switches a second time.
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 50));
    });
    expect(new Set(lookups().map((request) => request.path))).toEqual(new Set(['/me/organizations/for-project/p%202']));
    expect(switches()).toHaveLength(1);
    expect(organizationChanges).toBe(1);
  });

  it('stays, without a switch, on a project of the active organization or one it cannot find', async () => {
    signIn(world, 'org-a');
    serveOrganizations();
    renderRoutesAt('/projects/p1/automations/a1');
    expect(await screen.findByRole('heading', { name: 'ProjectPage' })).toBeInTheDocument();
    await waitFor(() => expect(lookups()).toHaveLength(1));
    expect(switches()).toHaveLength(0);
    expect(screen.queryByText(/Opening the project/)).not.toBeInTheDocument();
  });

  it('does not look anything up outside project paths', async () => {
    signIn(world, 'org-a');
    serveOrganizations();
    renderRoutesAt('/chats/p1');
    expect(await screen.findByRole('heading', { name: 'ChatSessionPage' })).toBeInTheDocument();
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
    expect(lookups()).toHaveLength(0);
  });

  it('says so when the switch fails, keeps the page, and switches on retry', async () => {
    signIn(world, 'org-a');
    serveOrganizations({ refusals: 1 });
    renderRoutesAt('/projects/p%202');
    expect(await screen.findByText('Could not open the project in Beta')).toBeInTheDocument();
    expect(await screen.findByRole('heading', { name: 'ProjectPage' })).toBeInTheDocument();
    expect(world.session?.activeOrganizationId).toBe('org-a');
    expect(organizationChanges).toBe(0);

    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(await screen.findByText('Switched to Beta')).toBeInTheDocument();
    expect(world.session?.activeOrganizationId).toBe('org-b');
    expect(switches()).toHaveLength(2);
    expect(organizationChanges).toBe(1);
  });
});
