// The memory list over the personal endpoint of the fake server: labels of each row, a correction
// refused because the entry changed elsewhere, forgetting after the confirmation, and a reader who
// may not change anything; and the list's loads around a change and an organization change.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { apiRoute } from '../../platform/api';
import { dispatchWindowEvent, ORGANIZATION_CHANGED_EVENT } from '../../platform/events';
import { apiError, json } from '../../testing/fakeWorkspaceServer';
import { renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { MemoryManagerList } from './MemoryManagerList';

const world = setUpPageWorld();

function openList(canManage = true) {
  const { user } = signIn(world, { user: { locale: 'en' }, organizations: [{ name: 'Acme' }], active: 0 });
  const memories = world.server.personalMemories;
  const first = memories.addMemory(user.id, { content: 'Close on day 3', kind: 'open_work' });
  memories.addMemory(user.id, { content: 'Short answers', kind: 'team_goal', confirmation: 'inferred', origin: 'automatic_preference', version: 4 });
  memories.addMemory(user.id, { content: 'Old', status: 'forgotten' });
  renderPageAt(
    <MemoryManagerList endpoint={apiRoute('agent-context', 'personal-memories')} id="memories" emptyMessage="Nothing yet." canManage={canManage} />,
    '/settings/personalization',
  );
  return { user, first };
}

const rows = () => screen.getAllByTestId('memory-row');

describe('the rows', () => {
  it('show the active entries with their kind, source and version', async () => {
    openList();
    expect(screen.getByText('Loading memory…')).toBeInTheDocument();
    await waitFor(() => expect(rows()).toHaveLength(2));
    expect(rows()[0]).toHaveTextContent('open work');
    expect(rows()[0]).toHaveTextContent('Written by you');
    expect(rows()[0]).toHaveTextContent('v1');
    expect(rows()[1]).toHaveTextContent('team goal');
    expect(rows()[1]).toHaveTextContent('Learned automatically');
    expect(rows()[1]).toHaveTextContent('v4');
  });

  it('offer no Edit or Forget to a reader', async () => {
    openList(false);
    await waitFor(() => expect(rows()).toHaveLength(2));
    expect(screen.queryByRole('button', { name: 'Edit' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Forget' })).toBeNull();
  });

  it('tell a failed load, and "Retry" loads again', async () => {
    world.server.refuseNext('GET', '/agent-context/personal-memories', () => apiError(500, 'INTERNAL', 'Broken'));
    openList();
    expect(await screen.findByRole('alert')).toHaveTextContent('Memory could not be loaded.');
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(rows()).toHaveLength(2));
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('correcting', () => {
  it('saves only a different text, and keeps the editor open when the entry changed elsewhere', async () => {
    const { first } = openList();
    await waitFor(() => expect(rows()).toHaveLength(2));
    fireEvent.click(within(rows()[0] as HTMLElement).getByRole('button', { name: 'Edit' }));
    const editor = screen.getByRole('textbox', { name: 'Edit memory' });
    const save = screen.getByRole('button', { name: 'Save' });
    fireEvent.change(editor, { target: { value: '  Close on day 3 ' } });
    expect(save).toBeDisabled();
    expect(save).toHaveAttribute('title', 'Enter a different remembered value');

    first.version = 2;
    fireEvent.change(editor, { target: { value: 'Close on day 4' } });
    fireEvent.click(save);
    expect(await screen.findByRole('alert')).toHaveTextContent('Memory changed elsewhere. Reload and try again.');
    expect(screen.getByRole('textbox', { name: 'Edit memory' })).toHaveValue('Close on day 4');
    expect(first.content).toBe('Close on day 3');

    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(rows()[0]).toHaveTextContent('v2'));
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(rows()[0]).toHaveTextContent('v3'));
    expect(screen.queryByRole('textbox', { name: 'Edit memory' })).toBeNull();
    expect(rows()[0]).toHaveTextContent('Close on day 4');
  });
});

describe('forgetting', () => {
  it('asks first, then removes the entry', async () => {
    const { user } = openList();
    await waitFor(() => expect(rows()).toHaveLength(2));
    fireEvent.click(within(rows()[1] as HTMLElement).getByRole('button', { name: 'Forget' }));
    const dialog = screen.getByRole('alertdialog', { name: 'Forget this memory?' });
    expect(within(dialog).getByText('Short answers')).toBeInTheDocument();
    expect(within(dialog).getByRole('button', { name: 'Cancel' })).toHaveFocus();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Forget memory' }));
    await waitFor(() => expect(rows()).toHaveLength(1));
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(world.server.personalMemories.memoriesOf(user.id).filter((memory) => memory.status === 'active').map((memory) => memory.content)).toEqual([
      'Close on day 3',
    ]);
    const [request] = world.server.requestsTo('/agent-context/personal-memories/memory-2');
    expect(JSON.parse(request?.body ?? '{}')).toEqual({ contentHash: expect.any(String) as string });
  });

  it('shows a refusal in the dialog and keeps the entry', async () => {
    openList();
    await waitFor(() => expect(rows()).toHaveLength(2));
    world.server.refuseNext('DELETE', '/agent-context/personal-memories/:id', () => apiError(500, 'INTERNAL', 'Broken'));
    fireEvent.click(within(rows()[0] as HTMLElement).getByRole('button', { name: 'Forget' }));
    const dialog = screen.getByRole('alertdialog');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Forget memory' }));
    expect(await within(dialog).findByText('Memory could not be forgotten.')).toBeInTheDocument();
    expect(rows()).toHaveLength(2);
  });
});

describe('the list around a change', () => {
  const LIST = '/agent-context/personal-memories';

  async function correctFirst(content: string) {
    fireEvent.click(within(rows()[0] as HTMLElement).getByRole('button', { name: 'Edit' }));
    fireEvent.change(screen.getByRole('textbox', { name: 'Edit memory' }), { target: { value: content } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(screen.queryByRole('textbox', { name: 'Edit memory' })).toBeNull());
  }

  it('shows the saved value over a load that started before the save', async () => {
    const { user } = openList();
    await waitFor(() => expect(rows()).toHaveLength(2));
    // A refused forgetting offers "Retry"; the reload it starts is held and answers the list as it was.
    world.server.refuseNext('DELETE', `${LIST}/:id`, () => apiError(500, 'INTERNAL', 'Broken'));
    fireEvent.click(within(rows()[1] as HTMLElement).getByRole('button', { name: 'Forget' }));
    fireEvent.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Forget memory' }));
    await screen.findByText('Memory could not be forgotten.', { selector: 'span' });
    fireEvent.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Cancel' }));
    const before = world.server.personalMemories.memoriesOf(user.id).filter((memory) => memory.status === 'active').map((memory) => ({ ...memory }));
    let answered!: () => void;
    const staleAnswered = new Promise<void>((resolve) => (answered = resolve));
    const stale = world.server.holdNext('GET', LIST, () => {
      answered();
      return json(before);
    });
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    await stale.arrived;

    await correctFirst('Close on day 4');
    await waitFor(() => expect(rows()[0]).toHaveTextContent('v2'));
    stale.release();
    await staleAnswered;
    await act(async () => {});
    expect(rows()[0]).toHaveTextContent('Close on day 4');
    expect(rows()[0]).toHaveTextContent('v2');
  });

  it('keeps the list and tells the failure when the reload after a change fails', async () => {
    openList();
    await waitFor(() => expect(rows()).toHaveLength(2));
    world.server.refuseNext('GET', LIST, () => apiError(500, 'INTERNAL', 'Broken'));
    await correctFirst('Close on day 4');
    expect(await screen.findByRole('alert')).toHaveTextContent('Memory could not be loaded.');
    expect(rows()).toHaveLength(2);
    expect(rows()[0]).toHaveTextContent('Close on day 3');
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(rows()[0]).toHaveTextContent('Close on day 4'));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('loads anew, showing nothing of the old list, when the organization changes', async () => {
    const { user } = openList();
    await waitFor(() => expect(rows()).toHaveLength(2));
    world.server.personalMemories.addMemory(user.id, { content: 'Weekly report on Mondays' });
    act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
    expect(screen.queryAllByTestId('memory-row')).toHaveLength(0);
    expect(screen.getByText('Loading memory…')).toBeInTheDocument();
    await waitFor(() => expect(rows()).toHaveLength(3));
  });
});
