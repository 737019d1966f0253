import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { dispatchWindowEvent, ORGANIZATION_CHANGED_EVENT } from '../../platform/events';
import { renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { GlobalSearchDialog } from './GlobalSearchDialog';

const world = setUpPageWorld();

function Host() {
  const [open, setOpen] = useState(true);
  return <GlobalSearchDialog isOpen={open} onOpenChange={setOpen} />;
}

function seed() {
  const signedIn = signIn(world, { organizations: [{ name: 'Acme' }, { name: 'Beta' }], active: 0 });
  world.server.search.pageSize = 2;
  world.server.search.add(
    'org-1',
    { kind: 'session', id: 's1', name: 'Bank close chat' },
    { kind: 'folder', id: 'f1', name: 'bank', projectId: 'p1', path: 'bank' },
    { kind: 'document', id: 'd1', name: 'bank-jan.pdf', projectId: 'p1', context: 'Month end' },
    { kind: 'document', id: 'd2', name: 'bank-feb.pdf', projectId: 'p1' },
    { kind: 'document', id: 'd3', name: 'bank-mar.csv', projectId: 'p1' },
  );
  world.server.search.add('org-2', { kind: 'project', id: 'p9', name: 'Beta project' });
  return signedIn;
}

/** The results listed, without the load-more rows. */
const options = () =>
  screen
    .getAllByRole('option')
    .filter((option) => !option.hasAttribute('data-load-more'))
    .map((option) => option.textContent);
const input = () => screen.getByRole('combobox', { name: 'Search' });

describe('the global search dialog', () => {
  it('lists the recent items without folders, loads more of a kind with Down and opens the highlighted result with Enter', async () => {
    seed();
    renderPageAt(<Host />, '/chat/new');
    await waitFor(() => expect(options()).toEqual(['Bank close chat', 'bank-jan.pdf-Month end', 'bank-feb.pdf']));
    expect(world.server.search.requests.map((query) => query.toString())).toEqual(['']);

    fireEvent.click(screen.getByRole('tab', { name: 'Documents' }));
    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    await waitFor(() => expect(options()).toEqual(['bank-jan.pdf-Month end', 'bank-feb.pdf', 'bank-mar.csv']));
    expect(world.server.search.requests.at(-1)?.toString()).toBe('kind=document&offset=2');
    expect(input()).toHaveAttribute('aria-activedescendant', 'global-search-result-document-d2');

    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    fireEvent.keyDown(input(), { key: 'Enter' });
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent('/projects/p1?surface=document%3Ad3'));
  });

  it('shows "Could not load more. Retry" for a failed kind and does not retry it by itself', async () => {
    seed();
    world.server.search.failingKinds.add('document');
    renderPageAt(<Host />, '/chat/new');
    fireEvent.click(await screen.findByRole('option', { name: 'Load more' }));
    expect(await screen.findByRole('option', { name: 'Could not load more. Retry' })).toBeInTheDocument();
    const requests = world.server.search.requests.length;
    world.server.search.failingKinds.clear();
    fireEvent.click(screen.getByRole('option', { name: 'Could not load more. Retry' }));
    await waitFor(() => expect(options()).toContain('bank-mar.csv'));
    expect(world.server.search.requests.length).toBe(requests + 1);
  });

  it('searches again for the new organization when it changes', async () => {
    const { session } = seed();
    renderPageAt(<Host />, '/chat/new');
    await waitFor(() => expect(options()).toHaveLength(3));
    session.activeOrganizationId = 'org-2';
    dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT);
    await waitFor(() => expect(options()).toEqual(['Beta project']));
  });

  it('offers "Try again" after an answer without results', async () => {
    seed();
    world.server.refuseNext('GET', '/search', () => new Response(JSON.stringify({ items: [] }), { status: 200 }));
    renderPageAt(<Host />, '/chat/new');
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('Could not search your workspace.');
    fireEvent.click(within(alert).getByRole('button', { name: 'Try again' }));
    await waitFor(() => expect(options()).toHaveLength(3));
  });
});
