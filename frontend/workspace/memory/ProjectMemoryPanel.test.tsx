// The project memory panel against the fake server: saving an entry, confirming a proposal that
// then moves to the active list, a refused action, and a reader who sees no form or proposals.
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { apiError } from '../../testing/fakeWorkspaceServer';
import { renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { ProjectMemoryPanel } from './ProjectMemoryPanelView';

const world = setUpPageWorld();

function openPanel(canManage = true) {
  signIn(world, { user: { locale: 'en' }, organizations: [{ name: 'Acme' }], active: 0 });
  world.server.projects.add({ id: 'p1', name: 'Close', organizationId: 'org-1', canManageAccess: canManage });
  const memories = world.server.projectMemories;
  memories.addMemory('p1', { content: 'Close books on day 3', kind: 'objective' });
  const proposal = memories.addProposal('p1', { content: 'Use the EUR ledger', version: 2 });
  memories.addProposal('p1', { content: 'Already done', status: 'confirmed' });
  renderPageAt(<ProjectMemoryPanel projectId="p1" chatId="chat-1" canManage={canManage} open onOpenChange={() => undefined} />, '/projects/p1');
  return { panel: screen.getByTestId('project-memory-panel'), proposal };
}

const activeRows = (panel: HTMLElement) => within(panel).queryAllByTestId('memory-row');

describe('the project memory panel', () => {
  it('confirms a proposal with its version, and the entry moves to the active list', async () => {
    const { panel, proposal } = openPanel();
    const pending = within(panel).getByTestId('project-memory-pending');
    const [card] = await within(pending).findAllByTestId('project-memory-proposal');
    expect(within(pending).getAllByTestId('project-memory-proposal')).toHaveLength(1);
    expect(within(pending).getByRole('button', { name: 'Pending confirmations (1)' })).toBeInTheDocument();
    await waitFor(() => expect(activeRows(panel)).toHaveLength(1));

    fireEvent.click(within(card as HTMLElement).getByRole('button', { name: 'Confirm sharing' }));
    expect(await within(pending).findByText('No pending confirmations.')).toBeInTheDocument();
    await waitFor(() => expect(activeRows(panel)).toHaveLength(2));
    expect(activeRows(panel)[1]).toHaveTextContent('Use the EUR ledger');
    const [request] = world.server.requestsTo(`/projects/p1/memory-proposals/${proposal.id}/confirm`);
    expect(JSON.parse(request?.body ?? '{}')).toEqual({ expectedVersion: 2 });
  });

  it('saves the trimmed text, empties the form, and keeps the text with the error when refused', async () => {
    const { panel } = openPanel();
    const field = within(panel).getByTestId('project-memory-content');
    const save = within(panel).getByTestId('project-memory-save');
    expect(save).toBeDisabled();
    expect(save).toHaveAttribute('title', 'Enter something to remember');

    world.server.refuseNext('POST', '/projects/:projectId/memories', () => apiError(500, 'INTERNAL', 'Broken'));
    fireEvent.change(field, { target: { value: '  Pay vendors on Fridays ' } });
    fireEvent.click(save);
    expect(await within(panel).findByTestId('project-memory-error')).toHaveTextContent('Memory could not be saved. Reload and try again.');
    expect(field).toHaveValue('  Pay vendors on Fridays ');

    fireEvent.click(save);
    await waitFor(() => expect(field).toHaveValue(''));
    expect(within(panel).queryByTestId('project-memory-error')).toBeNull();
    await waitFor(() => expect(activeRows(panel).map((row) => row.textContent)).toEqual([expect.stringContaining('Close books'), expect.stringContaining('Pay vendors on Fridays')]));
    expect(world.server.projectMemories.activeOf('p1').map((memory) => memory.content)).toContain('Pay vendors on Fridays');
  });

  it('shows a refused read of the proposals, and reads them anew when the panel opens again', async () => {
    world.server.refuseNext('GET', '/projects/:projectId/memory-proposals', () => apiError(500, 'INTERNAL', 'Broken'));
    const { panel } = openPanel();
    expect(await within(panel).findByTestId('project-memory-error')).toHaveTextContent('Pending confirmations could not be loaded.');
    expect(within(panel).queryByText('Loading confirmations…')).toBeNull();

    cleanup();
    renderPageAt(<ProjectMemoryPanel projectId="p1" chatId="chat-1" canManage open onOpenChange={() => undefined} />, '/projects/p1');
    const reopened = screen.getByTestId('project-memory-panel');
    // The earlier failure is not shown while the new read runs.
    expect(within(reopened).queryByTestId('project-memory-error')).toBeNull();
    expect(await within(reopened).findAllByTestId('project-memory-proposal')).toHaveLength(1);
    expect(world.server.requests.filter((request) => request.path.endsWith('/memory-proposals'))).toHaveLength(2);
  });

  it('shows a reader the entries without a form, corrections or proposals', async () => {
    const { panel } = openPanel(false);
    await waitFor(() => expect(activeRows(panel)).toHaveLength(1));
    expect(within(panel).getByText('You can read shared memory. Only the active project owner or an organization admin can change it.')).toBeInTheDocument();
    expect(within(panel).queryByTestId('project-memory-content')).toBeNull();
    expect(within(panel).queryByTestId('project-memory-pending')).toBeNull();
    expect(within(panel).queryByRole('button', { name: 'Edit' })).toBeNull();
    expect(world.server.requests.filter((request) => request.path.endsWith('/memory-proposals'))).toHaveLength(0);
  });
});
