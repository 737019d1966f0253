import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { useNavigate } from 'react-router';
import { describe, expect, it } from 'vitest';
import { apiError } from '../testing/fakeWorkspaceServer';
import { renderRoutesAt, setUpPageWorld, signIn, type SignedIn } from '../testing/pageWorld';
import { ProjectOrganizationFollower } from './ProjectOrganizationFollower';

const world = setUpPageWorld();

/**
 * Signs in with the organizations "org-a" (Alpha) and "org-b" (Beta), the one named active; the
 * project "p1" belongs to Alpha and "p 2" to Beta. Activation fails while `refusals` > 0.
 */
function signInWithTwoOrganizations(active: 'org-a' | 'org-b', options: { refusals?: number } = {}): SignedIn {
  const signedIn = signIn(world, {
    organizations: [
      { id: 'org-a', name: 'Alpha', slug: 'alpha' },
      { id: 'org-b', name: 'Beta', slug: 'beta' },
    ],
    active: active === 'org-a' ? 0 : 1,
  });
  world.server.projects.add({ id: 'p1', organizationId: 'org-a' });
  world.server.projects.add({ id: 'p 2', organizationId: 'org-b' });
  const refusals = options.refusals ?? 0;
  if (refusals > 0) world.server.refuseNext('POST', '/auth/organization/set-active', () => apiError(500, 'INTERNAL', 'try later'), refusals);
  return signedIn;
}

const lookups = () => world.server.requests.filter((request) => request.path.startsWith('/me/organizations/for-project/'));
const switches = () => world.server.requestsTo('/auth/organization/set-active');

describe('project organization follower', () => {
  it('switches to the organization that owns the project, once per organization and project', async () => {
    signInWithTwoOrganizations('org-a');
    renderRoutesAt('/projects/p%202');
    // Shown while the switch runs (found once; it goes when the switch ends).
    await screen.findByText('Opening the project in Beta…');
    // The toast lasts four seconds: it is looked for first, and the page, which stays, after it.
    const toast = await screen.findByText('Switched to Beta');
    expect(toast.closest('[data-slot="toast"]')).toHaveTextContent('beta');
    await screen.findByTestId('project-hub');
    expect(switches().map((request) => JSON.parse(request.body) as unknown)).toEqual([{ organizationId: 'org-b' }]);
    expect(world.organizationChanges).toBe(1);
    // Under Beta the signed-in area is built anew and may look the project up again; it is at home
    // there, so nothing switches a second time.
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 50));
    });
    expect(new Set(lookups().map((request) => request.path))).toEqual(new Set(['/me/organizations/for-project/p%202']));
    expect(switches()).toHaveLength(1);
    expect(world.organizationChanges).toBe(1);
  });

  it('stays, without a switch, on a project of the active organization or one it cannot find', async () => {
    signInWithTwoOrganizations('org-a');
    renderRoutesAt('/projects/p1/automations/a1');
    await screen.findByTestId('project-hub');
    await waitFor(() => expect(lookups()).toHaveLength(1));
    expect(switches()).toHaveLength(0);
    expect(screen.queryByText(/Opening the project/)).not.toBeInTheDocument();
  });

  it('does not look anything up outside project paths', async () => {
    signInWithTwoOrganizations('org-a');
    renderRoutesAt('/chats/p1');
    expect(await screen.findByRole('heading', { name: 'This chat could not be opened.' })).toBeInTheDocument();
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
    expect(lookups()).toHaveLength(0);
  });

  it('drops a lookup still out when the member leaves the project, so the page they went to stays in its organization', async () => {
    const { session } = signInWithTwoOrganizations('org-a');
    const hold = world.server.holdNext('GET', '/me/organizations/for-project/:projectId');
    function Leave() {
      const navigate = useNavigate();
      return <button onClick={() => void navigate('/projects')}>Leave</button>;
    }
    renderRoutesAt(
      '/projects/p%202',
      <ProjectOrganizationFollower>
        <Leave />
      </ProjectOrganizationFollower>,
    );
    await hold.arrived;
    fireEvent.click(screen.getByRole('button', { name: 'Leave' }));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent('/projects'));
    hold.release();
    await hold.answered;
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 50));
    });
    expect(switches()).toHaveLength(0);
    expect(session.activeOrganizationId).toBe('org-a');
  });

  it('says so when the switch fails, keeps the page, and switches on retry', async () => {
    const { session } = signInWithTwoOrganizations('org-a', { refusals: 1 });
    renderRoutesAt('/projects/p%202');
    expect(await screen.findByText('Could not open the project in Beta')).toBeInTheDocument();
    await screen.findByTestId('project-hub');
    expect(session.activeOrganizationId).toBe('org-a');
    expect(world.organizationChanges).toBe(0);

    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(await screen.findByText('Switched to Beta')).toBeInTheDocument();
    expect(session.activeOrganizationId).toBe('org-b');
    expect(switches()).toHaveLength(2);
    expect(world.organizationChanges).toBe(1);
  });
});
