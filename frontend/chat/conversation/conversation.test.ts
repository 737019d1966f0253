// The conversation object against the fake server, without React: a send, a run the server still
// has running when the chat opens, a move between chats and back, and a run started elsewhere.
import { waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import type { ChatMessage } from '../messages/chatMessage';
import type { ChatRunStatus } from '../runStatus/chatRunStatuses';
import { createConversation, type Conversation, type ConversationViewProps } from './conversation';
import type { ConversationKind } from './conversationMode';

const world = setUpPageWorld();

const detaches: (() => void)[] = [];
afterEach(() => {
  for (const detach of detaches.splice(0)) detach();
});

function viewOf(projectId: string | null, fields: Partial<ConversationViewProps> = {}): ConversationViewProps {
  return {
    projectId,
    chat: null,
    catalog: { defaultModelId: 'model-a', models: [{ id: 'model-a', label: 'Model A', provider: 'openai' }] },
    defaultEffort: null,
    session: null,
    runStatus: undefined,
    acknowledgeResult: () => Promise.resolve(true),
    ...fields,
  };
}

function opened(kind: ConversationKind, chatId: string, view: ConversationViewProps): Conversation {
  const conversation = createConversation({ kind, chatId, view });
  detaches.push(conversation.attach());
  return conversation;
}

function textsOf(messages: readonly ChatMessage[]): string[] {
  return messages.map((message) => `${message.role}: ${message.content}`);
}

function replyOf(record: ChatMessage | null): string {
  return (record?.timeline ?? []).flatMap((item) => (item.type === 'text' ? [item.text] : [])).join('');
}

/** The run's turn starts and streams `text`, which the conversation's live reply shows. */
async function expectStreamedReply(conversation: Conversation, runId: string, chatId: string, text: string) {
  world.server.agentRuns.emit(runId, 'message', { type: 'turn-started', turnKey: 'turn-1', chatId });
  world.server.agentRuns.emitText(runId, text);
  const { liveMessage } = conversation.getSnapshot();
  await waitFor(() => expect(replyOf(liveMessage.getState())).toBe(text));
}

/** A chat of the signed-in member, in a project for a project conversation. */
function chatOf(kind: ConversationKind, messages: { role: 'user' | 'assistant'; content: string }[] = []) {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  const organizationId = organizations[0]?.id ?? '';
  const projectId = kind === 'project' ? world.server.projects.add({ organizationId, name: 'Close' }).id : null;
  // An id of its own: the pending sends of the page outlive a test's server.
  const chat = world.server.chats.add({ id: crypto.randomUUID(), organizationId, projectId, title: 'Ledger', messages });
  return { organizationId, projectId, chat };
}

describe.each<ConversationKind>(['project', 'standalone'])('the %s conversation', (kind) => {
  it('sends a message, shows it at once and ends with the stored reply', async () => {
    const { projectId, chat } = chatOf(kind);
    world.server.agent.turn = { reply: 'Three entries do not match.', pauseMs: 5 };
    const conversation = opened(kind, chat.id, viewOf(projectId, { ensureThread: () => Promise.resolve(chat.id) }));
    await waitFor(() => expect(conversation.getSnapshot().transcript).toEqual([]));

    const delivered = conversation.getSnapshot().composerSend('Compare March with the bank', []);
    expect(textsOf(conversation.getSnapshot().messages)[0]).toBe('user: Compare March with the bank');
    await expect(delivered).resolves.toBeUndefined();

    await waitFor(() => expect(textsOf(conversation.getSnapshot().messages)).toEqual(['user: Compare March with the bank', 'assistant: Three entries do not match.']));
    await waitFor(() => expect(conversation.getSnapshot().running).toBe(false));
    expect(conversation.getSnapshot().liveTurn).toBeNull();
    expect(world.server.agentRuns.startKeys).toHaveLength(1);
  });

  it('follows a run the server still has running when the chat opens, to its end', async () => {
    const { projectId, chat } = chatOf(kind, [{ role: 'user', content: 'Close March' }]);
    const run = world.server.agentRuns.createRun(chat.id);
    const conversation = opened(kind, chat.id, viewOf(projectId));
    await waitFor(() => expect(conversation.getSnapshot().run.recoveredRunId).toBe(run.runId));
    expect(conversation.getSnapshot().running).toBe(true);

    await expectStreamedReply(conversation, run.runId, chat.id, 'March is closed.');

    world.server.chats.appendMessage(chat.id, { role: 'assistant', content: 'March is closed.' });
    world.server.agentRuns.emit(run.runId, 'message', { type: 'turn-completed', turnKey: 'turn-1' });
    world.server.agentRuns.emit(run.runId, 'run-completed');
    await waitFor(() => expect(conversation.getSnapshot().run.recoveredRunId).toBeNull());
    await waitFor(() => expect(textsOf(conversation.getSnapshot().messages)).toEqual(['user: Close March', 'assistant: March is closed.']));
    expect(conversation.getSnapshot().running).toBe(false);
  });

  it('attaches to a run started elsewhere once the chat reports it working', async () => {
    const { projectId, chat } = chatOf(kind, [{ role: 'user', content: 'Close March' }]);
    const view = viewOf(projectId);
    const conversation = opened(kind, chat.id, view);
    await waitFor(() => expect(conversation.getSnapshot().transcript).toHaveLength(1));
    expect(conversation.getSnapshot().run.recoveredRunId).toBeNull();

    const run = world.server.agentRuns.createRun(chat.id);
    const working: ChatRunStatus = { chatId: chat.id, runId: run.runId, title: 'Ledger', status: 'running', indicator: 'working' };
    conversation.update({ ...view, runStatus: working });
    await waitFor(() => expect(conversation.getSnapshot().run.recoveredRunId).toBe(run.runId));
    expect(conversation.getSnapshot().running).toBe(true);

    await expectStreamedReply(conversation, run.runId, chat.id, 'Started by a schedule.');
  });
});

describe('a view that goes and comes back at once, as under strict mode', () => {
  it('opens the chat again and follows its run', async () => {
    const { projectId, chat } = chatOf('project', [{ role: 'user', content: 'Close March' }]);
    const run = world.server.agentRuns.createRun(chat.id);
    const conversation = createConversation({ kind: 'project', chatId: chat.id, view: viewOf(projectId) });
    conversation.attach()();
    detaches.push(conversation.attach());
    await waitFor(() => expect(conversation.getSnapshot().run.recoveredRunId).toBe(run.runId));
    await waitFor(() => expect(textsOf(conversation.getSnapshot().messages)[0]).toBe('user: Close March'));
    await expectStreamedReply(conversation, run.runId, chat.id, 'Still here.');
  });
});

describe('moving between chats of a project', () => {
  it('shows nothing of A in B, and A again as it is when the view comes back', async () => {
    const { organizationId, projectId, chat: a } = chatOf('project', [{ role: 'user', content: 'A: close March' }]);
    const b = world.server.chats.add({ id: crypto.randomUUID(), organizationId, projectId, title: 'Payables', messages: [{ role: 'user', content: 'B: pay vendors' }] });
    const view = viewOf(projectId);
    const conversation = opened('project', a.id, view);
    await waitFor(() => expect(textsOf(conversation.getSnapshot().messages)).toEqual(['user: A: close March']));
    await conversation.getSnapshot().changeEffort('high');
    expect(conversation.getSnapshot().effort).toBe('high');

    // B's messages are held: until they come, B shows nothing of A.
    const heldB = world.server.holdNext('GET', `/projects/${projectId}/chats/${b.id}/messages`);
    conversation.setActiveChat(b.id);
    conversation.update(view);
    const inB = conversation.getSnapshot();
    expect(inB.transcript).toBe('loading');
    expect(inB.messages).toEqual([]);
    expect(inB.effort).not.toBe('high');
    expect(conversation.snapshotFor(b.id, view)).toBe(inB);
    await heldB.arrived;
    heldB.release();
    await waitFor(() => expect(textsOf(conversation.getSnapshot().messages)).toEqual(['user: B: pay vendors']));

    // A changed meanwhile; coming back reads it again, and B's messages stay B's.
    world.server.chats.appendMessage(a.id, { role: 'assistant', content: 'A: March is closed.' });
    conversation.setActiveChat(a.id);
    conversation.update(view);
    expect(conversation.getSnapshot().messages.some((message) => message.content.startsWith('B:'))).toBe(false);
    await waitFor(() => expect(textsOf(conversation.getSnapshot().messages)).toEqual(['user: A: close March', 'assistant: A: March is closed.']));
    expect(conversation.getSnapshot().effort).toBe('high');
  });
});
