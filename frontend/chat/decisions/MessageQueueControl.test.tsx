import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { MemoryRouter } from 'react-router';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { stubResizeObserver } from '../../testing/stubResizeObserver';
import type { AgentChatRuntime } from '../runtime/agentChatRuntime';
import { ChatRuntimeProvider } from '../runtime/ChatRuntimeProvider';
import { useAgentChatRuntime } from '../runtime/useAgentChatRuntime';
import { ChatMessageQueue } from './ChatMessageQueue';

const world = setUpPageWorld();
const queues = () => world.server.messageQueues;
const CATALOG = { defaultModelId: 'model-a', models: [{ id: 'model-a', label: 'A', provider: 'other' }, { id: 'model-b', label: 'B', provider: 'other' }] };

// The queue as the chat page mounts it: while the chat works it always shows; else only while it
// holds messages or has something to say.
function Host({ working, onRuntime, onRestoreModel }: { working: boolean; onRuntime: (runtime: AgentChatRuntime) => void; onRestoreModel: (modelId: string) => Promise<void> }) {
  const runtime = useAgentChatRuntime({ messages: [], isRunning: working, onNew: vi.fn(), onCancel: vi.fn() });
  const [modelId, setModelId] = useState('model-a');
  onRuntime(runtime);
  return (
    <ChatRuntimeProvider runtime={runtime}>
      <ChatMessageQueue
        chatId="chat-1"
        busy={working}
        catalog={CATALOG}
        currentModelId={modelId}
        onRestoreModel={async (id) => {
          await onRestoreModel(id);
          setModelId(id);
        }}
        onRestoreEffort={() => Promise.resolve()}
        onRestoreAutonomy={() => Promise.resolve()}
      />
    </ChatRuntimeProvider>
  );
}

async function renderControl({ working = true } = {}) {
  let runtime: AgentChatRuntime | undefined;
  const restoreModel = vi.fn(() => Promise.resolve());
  render(
    <MemoryRouter>
      <Host working={working} onRuntime={(made) => (runtime = made)} onRestoreModel={restoreModel} />
    </MemoryRouter>,
  );
  await screen.findByTestId('message-queue-panel');
  if (!runtime) throw new Error('no runtime');
  return { composer: runtime.composer, restoreModel };
}

const rows = () => screen.queryAllByTestId('message-queue-row');

function openEdit(position: number) {
  fireEvent.pointerDown(screen.getByRole('button', { name: `Options for queued message ${position}` }), { button: 0, pointerType: 'mouse' });
  return screen.findByRole('menuitem', { name: `Edit queued message ${position}` });
}

beforeEach(() => {
  stubResizeObserver();
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  queues().enqueue('chat-1', JSON.stringify({ content: 'Compare the ledgers' }));
  queues().enqueue('chat-1', JSON.stringify({ content: '' }), { status: 'failed', canRetry: true, failureMessage: 'The model timed out' });
});

describe('the queue above the composer', () => {
  it('lists the messages in order with the next one, the failure and the announcement', async () => {
    await renderControl();
    const panel = screen.getByTestId('message-queue-panel');
    expect(panel).toHaveAttribute('aria-label', 'Message queue, 2 pending');
    const [first, second] = rows();
    expect(within(first as HTMLElement).getByText('Next')).toBeVisible();
    expect(within(second as HTMLElement).getByText('Message withdrawn')).toBeVisible();
    expect(within(second as HTMLElement).getByText('The model timed out')).toBeVisible();
    expect(within(second as HTMLElement).getByRole('button', { name: 'Retry queued message 2' })).toBeEnabled();
    expect(screen.queryByRole('button', { name: /to the top/ })).toBeNull();
    expect(screen.getByRole('status')).toHaveTextContent('2 pending messages. 1 of 2, Queued. 2 of 2, Failed');
  });

  it('deletes a message, and names the canonical status when another tab got there first', async () => {
    await renderControl();
    fireEvent.click(screen.getByRole('button', { name: 'Delete queued message 2' }));
    await waitFor(() => expect(rows()).toHaveLength(1));
    // The agent took the remaining message meanwhile; this page still shows the old version.
    const [item] = queues().queueOf('chat-1').items;
    if (!item) throw new Error('no item');
    Object.assign(item, { status: 'consumed', version: item.version + 1 });
    fireEvent.click(screen.getByRole('button', { name: 'Delete queued message 1' }));
    expect(await screen.findByTestId('message-queue-action-error')).toHaveTextContent('This message is already consumed in the canonical queue.');
  });

  it('takes a message back into the composer with its model, and refuses while another draft is written', async () => {
    queues().queueOf('chat-1').items[0]!.snapshot.modelId = 'model-b';
    const { composer, restoreModel } = await renderControl();
    act(() => composer.setText('A draft of my own'));
    fireEvent.click(await openEdit(1));
    expect(await screen.findByTestId('message-queue-action-error')).toHaveTextContent('Send or clear the message you are writing before editing a queued message.');
    expect(composer.getState().text).toBe('A draft of my own');
    expect(queues().ifMatchHeaders).toEqual([]);

    act(() => composer.setText(''));
    fireEvent.click(await openEdit(1));
    await waitFor(() => expect(composer.getState().text).toBe('Compare the ledgers'));
    expect(restoreModel).toHaveBeenCalledWith('model-b');
    await waitFor(() => expect(rows()).toHaveLength(1));
    expect(screen.queryByTestId('message-queue-action-error')).toBeNull();
  });

  it('shows the waiting text of a queue blocked by a decision and still allows deleting', async () => {
    queues().setBlocked('chat-1', 'hitl_pending');
    await renderControl();
    expect(screen.getByTestId('message-queue-blocked')).toHaveTextContent('The queue is waiting for your decision.');
    expect(screen.getByRole('button', { name: 'Delete queued message 1' })).toBeEnabled();
  });
});

const CLAIM_PATH = '/chats/chat-1/agent-message-queue/:itemId/claim-edit';
const gatewayPage = () => new Response('<html><body>502 Bad Gateway</body></html>', { status: 502, headers: { 'Content-Type': 'text/html' } });
const notJson = () => new Response('<html><body>OK</body></html>', { status: 200, headers: { 'Content-Type': 'text/html' } });

describe('taking back the last message of a chat that does not work', () => {
  beforeEach(() => {
    queues().queues.delete('chat-1');
    queues().enqueue('chat-1', JSON.stringify({ content: 'Compare the ledgers' }));
  });

  it.each([
    ['a gateway page', gatewayPage],
    ['a success that is not JSON', notJson],
  ])('puts its text back into the composer when the server took it but its answer was lost as %s', async (_case, answer) => {
    const { composer } = await renderControl({ working: false });
    queues().loseNextAnswer(answer);
    fireEvent.click(await openEdit(1));
    expect(await screen.findByTestId('message-queue-action-error')).toHaveTextContent(
      'The queue did not confirm taking the message back. Its text is back in the message box, but its model, settings and attachments were not restored.',
    );
    expect(composer.getState().text).toBe('Compare the ledgers');
    expect(rows()).toHaveLength(0);
  });

  it('says only that it failed when a gateway page came and the message still waits', async () => {
    const { composer } = await renderControl({ working: false });
    world.server.refuseNext('POST', CLAIM_PATH, gatewayPage);
    fireEvent.click(await openEdit(1));
    expect(await screen.findByTestId('message-queue-action-error')).toHaveTextContent('The queued message could not be changed. Please try again.');
    expect(rows()).toHaveLength(1);
    expect(composer.getState().text).toBe('');
  });

  it('keeps the conflict in view once another tab deleted the message, until it is dismissed', async () => {
    await renderControl({ working: false });
    const hold = world.server.holdNext('POST', CLAIM_PATH);
    fireEvent.click(await openEdit(1));
    await hold.arrived;
    const [item] = queues().queueOf('chat-1').items;
    queues().update('chat-1', item?.id ?? '', { status: 'deleted' });
    hold.release();
    expect(await screen.findByTestId('message-queue-action-error')).toHaveTextContent('This message is already deleted in the canonical queue.');
    expect(rows()).toHaveLength(0);
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss notice' }));
    expect(screen.queryByTestId('message-queue')).toBeNull();
  });

  it('keeps what was typed while the claim was out, and holds the message until the draft is gone', async () => {
    const { composer } = await renderControl({ working: false });
    const hold = world.server.holdNext('POST', CLAIM_PATH);
    fireEvent.click(await openEdit(1));
    await hold.arrived;
    act(() => composer.setText('A note of my own'));
    hold.release();
    expect(await screen.findByTestId('message-queue-action-error')).toHaveTextContent('Send or clear the message you are writing before editing a queued message.');
    expect(composer.getState().text).toBe('A note of my own');
    const card = screen.getByRole('region', { name: 'Message taken off the queue' });
    expect(card).toHaveTextContent('Compare the ledgers');

    fireEvent.click(within(card).getByRole('button', { name: 'Edit message' }));
    expect(await screen.findByTestId('message-queue-action-error')).toHaveTextContent('Send or clear the message you are writing before editing a queued message.');
    expect(composer.getState().text).toBe('A note of my own');

    act(() => composer.setText(''));
    fireEvent.click(within(screen.getByRole('region', { name: 'Message taken off the queue' })).getByRole('button', { name: 'Edit message' }));
    await waitFor(() => expect(composer.getState().text).toBe('Compare the ledgers'));
    await waitFor(() => expect(screen.queryByTestId('message-queue')).toBeNull());
  });
});
