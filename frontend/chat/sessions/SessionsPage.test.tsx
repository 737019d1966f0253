import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, it } from 'vitest';
import { json } from '../../testing/fakeWorkspaceServer';
import { renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';

const world = setUpPageWorld();

beforeAll(async () => {
  await import('./SessionsPage');
});

function seed() {
  signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  world.server.projects.add({ id: 'p1', name: 'Month-end close', organizationId: 'org-1' });
  world.server.projects.add({ id: 'p2', name: 'Vendor payments', organizationId: 'org-1' });
  const add = (id: string, title: string, projectId: string | null) => world.server.chats.add({ id, organizationId: 'org-1', title, projectId });
  add('c1', 'Accruals review', 'p1');
  add('c2', 'Invoice batch', 'p2');
  add('c3', 'Cash position', null);
  add('c4', 'Accruals follow-up', null);
}

const rowIds = () =>
  within(screen.getByRole('list', { name: 'Sessions' }))
    .getAllByRole('listitem')
    .map((row) => row.getAttribute('data-testid'));

async function openPage() {
  renderRoutesAt('/sessions');
  await screen.findByRole('list', { name: 'Sessions' });
}

function typeSearch(text: string) {
  const field = screen.queryByRole('searchbox', { name: 'Search sessions' }) ?? screen.queryByRole('textbox', { name: 'Search sessions' });
  if (field === null) fireEvent.click(within(screen.getByTestId('sessions-search')).getByRole('button', { name: 'Search sessions' }));
  const input = screen.queryByRole('searchbox', { name: 'Search sessions' }) ?? screen.getByRole('textbox', { name: 'Search sessions' });
  fireEvent.change(input, { target: { value: text } });
}

describe('the sessions page', () => {
  it('shows the skeleton until 500 ms after the last key, and the full list at once when the field is cleared', async () => {
    seed();
    await openPage();
    expect(rowIds()).toHaveLength(4);
    typeSearch('accr');
    expect(screen.getByTestId('sessions-loading-skeleton')).toBeInTheDocument();
    expect(screen.getAllByTestId(/^sessions-loading-row-/)).toHaveLength(7);
    await new Promise((resolve) => setTimeout(resolve, 300));
    // A second key starts the wait again: the list shows no sooner than 500 ms after it.
    const lastKeyAt = performance.now();
    typeSearch('accruals');
    expect(screen.getByTestId('sessions-loading-skeleton')).toBeInTheDocument();
    await waitFor(() => expect(rowIds()).toEqual(['session-row-c4', 'session-row-c1']));
    expect(performance.now() - lastKeyAt).toBeGreaterThanOrEqual(500);
    typeSearch(' ');
    expect(rowIds()).toHaveLength(4);
  });

  it('keeps a deleted session hidden while an older answer still holds it', async () => {
    seed();
    await openPage();
    // The reload that the deletion starts answers the list as it stood before it.
    const before = [...world.server.chats.chats.values()].map((chat) => world.server.chats.record(chat));
    const held = world.server.holdNext('GET', '/chats', () => json(before));
    fireEvent.pointerDown(screen.getByTestId('session-options-c2'), { button: 0 });
    fireEvent.click(await screen.findByTestId('session-delete-c2'));
    fireEvent.click(await screen.findByTestId('session-delete-confirm'));
    await waitFor(() => expect(rowIds()).not.toContain('session-row-c2'));
    expect(await screen.findByText('Session deleted')).toBeInTheDocument();
    await held.arrived;
    held.release();
    await new Promise((resolve) => setTimeout(resolve, 700));
    expect(rowIds()).toHaveLength(3);
    expect(rowIds()).not.toContain('session-row-c2');
  });

  it('bulk-deletes three when the server deletes two: the count toast, and only those two hidden', async () => {
    seed();
    world.server.chats.undeletable.add('c3');
    await openPage();
    fireEvent.click(screen.getByTestId('sessions-selection-start'));
    for (const id of ['c1', 'c2', 'c3']) fireEvent.click(screen.getByTestId(`session-select-${id}`));
    fireEvent.click(screen.getByTestId('sessions-delete-selected'));
    const dialog = await screen.findByTestId('sessions-bulk-delete-dialog');
    expect(within(dialog).getByRole('heading')).toHaveTextContent('Delete 3 sessions?');
    const release = world.server.holdNext('DELETE', '/chats');
    fireEvent.click(within(dialog).getByTestId('sessions-bulk-delete-confirm'));
    await release.arrived;
    // Leaving the selection is refused while the deletion runs.
    expect(screen.getByTestId('sessions-selection-exit')).toBeDisabled();
    fireEvent.click(screen.getByTestId('sessions-selection-exit'));
    expect(screen.getByTestId('sessions-bulk-delete-confirm')).toHaveTextContent('Deleting…');
    await act(async () => {
      release.release();
      await Promise.resolve();
    });
    expect(await screen.findByText('2 sessions deleted')).toBeInTheDocument();
    await waitFor(() => expect(rowIds()).toEqual(expect.arrayContaining(['session-row-c3', 'session-row-c4'])));
    expect(rowIds()).toHaveLength(2);
    expect(screen.getByTestId('sessions-selection-start')).toBeInTheDocument();
  });

  it('draws the rows in view of a long list, each naming the size of the whole list, and searches all of it', async () => {
    signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
    for (let index = 0; index < 300; index += 1) world.server.chats.add({ organizationId: 'org-1', title: `Ledger ${String(index)}`, projectId: null });
    await openPage();
    const rows = within(screen.getByRole('list', { name: 'Sessions' })).getAllByRole('listitem');
    expect(rows.length).toBeGreaterThan(0);
    expect(rows.length).toBeLessThan(60);
    expect(rows[0]).toHaveAttribute('aria-setsize', '300');
    expect(rows[0]).toHaveAttribute('aria-posinset', '1');
    typeSearch('ledger 0');
    await waitFor(() => expect(within(screen.getByRole('list', { name: 'Sessions' })).getAllByRole('listitem')).toHaveLength(1));
    expect(within(screen.getByRole('list', { name: 'Sessions' })).getByRole('link', { name: /Ledger 0/ })).toBeInTheDocument();
  });

  it('opens the one row menu for the row asked: by a key on its first item, and gone once closed, the focus back on its button', async () => {
    seed();
    await openPage();
    expect(screen.queryByRole('menu')).toBeNull();
    fireEvent.keyDown(screen.getByTestId('session-options-c1'), { key: 'Enter' });
    const pin = await screen.findByTestId('session-pin-c1');
    await waitFor(() => expect(pin).toHaveFocus());
    expect(screen.getAllByRole('menu')).toHaveLength(1);
    expect(screen.getByTestId('session-options-c1')).toHaveAttribute('aria-expanded', 'true');
    fireEvent.keyDown(pin, { key: 'Escape' });
    await waitFor(() => expect(screen.queryByRole('menu')).toBeNull());
    expect(screen.getByTestId('session-options-c1')).toHaveAttribute('aria-expanded', 'false');
    // Closed without a choice, the menu gives the focus back to the row's options button.
    await waitFor(() => expect(screen.getByTestId('session-options-c1')).toHaveFocus());
    fireEvent.pointerDown(screen.getByTestId('session-options-c3'), { button: 0 });
    expect(await screen.findByTestId('session-remove-project-c3')).toHaveAttribute('title', 'This session does not belong to a project.');
    expect(screen.queryByTestId('session-pin-c1')).toBeNull();
  });

  it('keeps the focus in the rename dialog a menu choice opened', async () => {
    seed();
    await openPage();
    fireEvent.keyDown(screen.getByTestId('session-options-c1'), { key: 'Enter' });
    const rename = await screen.findByTestId('session-rename-c1');
    fireEvent.click(rename);
    const input = await screen.findByTestId('session-rename-input');
    await waitFor(() => expect(input).toHaveFocus());
  });

  it('shows the empty state, and the load error with "Try again"', async () => {
    signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
    world.server.refuseNext('GET', '/chats', () => new Response('{}', { status: 500 }));
    renderRoutesAt('/sessions');
    // The sidebar's Sessions section shares the read and shows its own alert; the page's comes after
    // its skeleton's minimum time.
    const page = await screen.findByRole('main');
    expect(await within(page).findByText('Could not load sessions.', {})).toBeInTheDocument();
    fireEvent.click(within(page).getByRole('button', { name: 'Try again' }));
    expect(await screen.findByTestId('sessions-empty-state', {})).toHaveTextContent('No sessions yet');
    expect(within(page).queryByText('Could not load sessions.')).toBeNull();
  });
});
