// The activity page against the fake server: who may see it, the filters read from the address and
// written back, paging, the detail of an event, and the CSV export's outcomes.
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { apiError } from '../../testing/fakeWorkspaceServer';
import { renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { SessionGate } from '../gates/SessionGate';
import { ActivitySettingsPage } from './ActivitySettingsPage';

interface SavedFiles {
  files: { name: string; text: string; type: string | undefined }[];
  answer: 'saved' | 'cancelled';
}
const saved = vi.hoisted((): SavedFiles => ({ files: [], answer: 'saved' }));
vi.mock('../../platform/files/saveTextFile', () => ({
  saveTextFile: (name: string, text: string, type?: string) => {
    saved.files.push({ name, text, type });
    return Promise.resolve(saved.answer);
  },
}));

const world = setUpPageWorld();
const ACTIVITY = '/organizations/activity';

afterEach(() => {
  saved.files = [];
  saved.answer = 'saved';
});

function signInAs(role: string) {
  signIn(world, { user: { locale: 'en', email: 'ada@example.com' }, organizations: [{ name: 'Acme', role }], active: 0 });
}

function openAt(address: string) {
  renderPageAt(
    <SessionGate>
      <ActivitySettingsPage />
    </SessionGate>,
    address,
  );
}

const table = () => screen.findByRole('table', { name: 'Organization activity' });
const bodyRows = async () => within(await table()).getAllByRole('row').slice(1);
// The table draws only the rows in view and names the whole count, its header's row included.
const rowCount = async () => Number((await table()).getAttribute('aria-rowcount')) - 1;
const requestedQueries = () => world.server.requestsTo(ACTIVITY).map((request) => new URL(request.url).searchParams);

describe('who may see the log', () => {
  it('shows a member the alert and asks the server nothing', async () => {
    signInAs('member');
    openAt('/settings/activity');
    expect(await screen.findByText('You do not have permission to view organization activity.')).toBeInTheDocument();
    expect(screen.getByText('Activity unavailable')).toBeInTheDocument();
    expect(world.server.requestsTo(ACTIVITY)).toHaveLength(0);
  });

  it('answers a member 403 on the server too', async () => {
    signInAs('member');
    const answer = await fetch('/api/organizations/activity?limit=50');
    expect(answer.status).toBe(403);
    expect(await answer.json()).toMatchObject({ code: 'ORGANIZATION_ACTIVITY_ADMIN_REQUIRED' });
  });
});

describe('the log', () => {
  it('reads the filters from the address, loads more and opens a detail', async () => {
    signInAs('owner');
    world.server.organizationActivity.seed('org-1', 600, { newest: new Date('2025-03-03T20:00:00.000Z'), spacingMs: 600_000 });
    openAt('/settings/activity?action=project.created&from=2025-03-01&to=2025-03-03');
    const filters = await screen.findByRole('region', { name: 'Filters' });
    expect(within(filters).getByRole('button', { name: 'Action' })).toHaveTextContent('Created project');
    expect(within(filters).getByRole('button', { name: 'Date range' })).toHaveTextContent(/–/);
    await waitFor(async () => expect(await rowCount()).toBe(50));
    expect(requestedQueries()[0]?.get('action')).toBe('project.created');
    expect(requestedQueries()[0]?.get('limit')).toBe('50');

    fireEvent.click(screen.getByRole('button', { name: 'Load more' }));
    await waitFor(async () => expect(await rowCount()).toBe(100));
    expect(requestedQueries()[1]?.get('cursor')).toBeTruthy();

    const [first] = screen.getAllByRole('button', { name: 'Show details' });
    fireEvent.click(first as HTMLElement);
    const detail = await screen.findByRole('definition', { hidden: false });
    expect(detail.closest('dl')).toHaveAccessibleName('Details of this event');
    expect(screen.getByRole('button', { name: 'Hide details' })).toHaveAttribute('aria-expanded', 'true');

    // Only the rows in view are drawn, each naming its place; the open detail is a row of its own.
    const drawn = (await bodyRows()).filter((row) => row.hasAttribute('aria-rowindex'));
    expect(drawn.length).toBeGreaterThan(0);
    expect(drawn.length).toBeLessThan(100);
    expect(drawn.slice(0, 3).map((row) => row.getAttribute('aria-rowindex'))).toEqual(['2', '3', '4']);
    expect(drawn[1]).toContainElement(detail);
    expect(await rowCount()).toBe(101);
  });

  it('writes a cleared filter back to the address and says when nothing matches', async () => {
    signInAs('admin');
    openAt('/settings/activity?originKind=schedule');
    expect(await screen.findByText('No activity matches these filters')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Clear filters' }));
    expect(await screen.findByText('No activity yet')).toBeInTheDocument();
    expect(screen.getByTestId('location')).toHaveTextContent(/^\/settings\/activity$/);
  });

  it('shows a failed first page with the text of its code, and tries again', async () => {
    signInAs('admin');
    world.server.organizationActivity.seed('org-1', 3);
    world.server.refuseNext('GET', ACTIVITY, () => apiError(400, 'ORG_ACTIVITY_INVALID_FILTER', 'bad', { field: 'from' }));
    openAt('/settings/activity');
    expect(await screen.findByText('One of the activity filters is not valid. Review the filters and try again.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await waitFor(async () => expect(await bodyRows()).toHaveLength(3));
  });

  it('draws an agent with its principal, approver and a linked chat origin', async () => {
    signInAs('admin');
    world.server.organizationActivity.add('org-1', {
      id: 'event-agent',
      occurredAt: '2025-03-02T10:00:00.000Z',
      actorType: 'agent',
      actorUserId: 'user-1',
      actorEmail: null,
      onBehalfOfEmail: 'ada@example.com',
      authorizedByUserId: 'user-2',
      authorizedByEmail: 'olga@example.com',
      authorizationId: 'approval-123456789',
      origin: { kind: 'chat', name: 'Close' },
      originLink: { type: 'chat', id: 'chat 1/2' },
      action: 'automation.applied',
      targets: [{ type: 'automation', id: 'auto-1', name: 'Ledger sync' }],
      targetLink: { type: 'automation', projectId: 'p-1', automationId: 'auto-1' },
    });
    openAt('/settings/activity');
    const [row] = await bodyRows();
    expect(row).toHaveTextContent('Agent·on behalf of ada@example.com·authorized by olga@example.com·from chat “Close”');
    expect(within(row as HTMLElement).getByRole('link', { name: 'from chat “Close”' })).toHaveAttribute('href', '/chats/chat%201%2F2');
    expect(within(row as HTMLElement).getByRole('link', { name: 'Ledger sync' })).toHaveAttribute('href', '/projects/p-1/automations/auto-1');
    expect(row).toHaveTextContent('Applied automation to Production');
  });
});

describe('the export', () => {
  it.each([
    { name: 'saved', setUp: () => undefined, toast: 'The CSV was downloaded.' },
    {
      name: 'rate limited',
      setUp: () => void (world.server.organizationActivity.exportFailure = 'rate-limited'),
      toast: 'Too many activity exports in a short time. Wait a moment and try again.',
    },
    {
      name: 'too large',
      setUp: () => void (world.server.organizationActivity.exportFailure = 'too-large'),
      toast: /more than 50.?000 rows/,
    },
    { name: 'unreadable', setUp: () => world.server.refuseNext('GET', `${ACTIVITY}/export`, () => new Response('x', { status: 500 })), toast: 'The CSV could not be downloaded.' },
  ])('$name', async ({ setUp, toast }) => {
    signInAs('admin');
    world.server.organizationActivity.seed('org-1', 2);
    setUp();
    openAt('/settings/activity?actorType=user');
    await table();
    fireEvent.click(screen.getByRole('button', { name: 'Download CSV' }));
    expect(await within(screen.getByRole('region', { name: 'Notifications' })).findByText(toast)).toBeInTheDocument();
    expect(world.server.requestsTo(`${ACTIVITY}/export`).map((request) => new URL(request.url).searchParams.get('actorType'))).toEqual(['user']);
  });

  it('hands the CSV as served to the save dialog and stays silent when it is cancelled', async () => {
    signInAs('admin');
    world.server.organizationActivity.seed('org-1', 2);
    saved.answer = 'cancelled';
    openAt('/settings/activity');
    await table();
    fireEvent.click(screen.getByRole('button', { name: 'Download CSV' }));
    await waitFor(() => expect(saved.files).toHaveLength(1));
    expect(saved.files[0]).toMatchObject({ name: 'org-activity.csv', type: 'text/csv' });
    expect(saved.files[0]?.text.split('\n')).toHaveLength(4);
    // The server's byte-order mark stays, as the file was served.
    expect(saved.files[0]?.text.startsWith('\uFEFFoccurredAt,')).toBe(true);
    await waitFor(() => expect(screen.getByRole('button', { name: 'Download CSV' })).toBeEnabled());
    expect(within(screen.getByRole('region', { name: 'Notifications' })).queryByRole('status')).toBeNull();
  });
});
