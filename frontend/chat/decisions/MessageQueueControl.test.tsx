import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { MemoryRouter } from 'react-router';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { stubResizeObserver } from '../../testing/stubResizeObserver';
import type { AgentChatRuntime } from '../runtime/agentChatRuntime';
import { ChatRuntimeProvider } from '../runtime/ChatRuntimeProvider';
import { useAgentChatRuntime } from '../runtime/useAgentChatRuntime';
import { MessageQueueControl } from './MessageQueueControl';
import { useMessageQueue } from './useMessageQueue';

const world = setUpPageWorld();
const queues = () => world.server.messageQueues;
const CATALOG = { defaultModelId: 'model-a', models: [{ id: 'model-a', label: 'A', provider: 'other' }, { id: 'model-b', label: 'B', provider: 'other' }] };

function Host({ onRuntime, onRestoreModel }: { onRuntime: (runtime: AgentChatRuntime) => void; onRestoreModel: (modelId: string) => Promise<void> }) {
  const runtime = useAgentChatRuntime({ messages: [], isRunning: true, onNew: vi.fn(), onCancel: vi.fn() });
  const queue = useMessageQueue('chat-1');
  const [modelId, setModelId] = useState('model-a');
  onRuntime(runtime);
  return (
    <ChatRuntimeProvider runtime={runtime}>
      <MessageQueueControl
        chatId="chat-1"
        queue={queue}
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

async function renderControl() {
  let runtime: AgentChatRuntime | undefined;
  const restoreModel = vi.fn(() => Promise.resolve());
  render(
    <MemoryRouter>
      <Host onRuntime={(made) => (runtime = made)} onRestoreModel={restoreModel} />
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
