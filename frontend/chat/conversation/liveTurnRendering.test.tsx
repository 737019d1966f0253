// The streamed reply of an open chat reaches the thread without rendering the view: the
// conversation's readers render when the live turn opens and when its reply first shows, not for
// each streamed word.
import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import type { ChatMessage } from '../messages/chatMessage';
import { ConversationTestWrapper } from './conversationTestWrapper';
import { useChatConversation, type ConversationKind } from './useChatConversation';

const world = setUpPageWorld();

function replyOf(record: ChatMessage | null): string {
  return (record?.timeline ?? []).flatMap((item) => (item.type === 'text' ? [item.text] : [])).join('');
}

describe('a reply streaming into an open chat', () => {
  it.each<ConversationKind>(['project', 'standalone'])('does not render the %s view for each word', async (kind) => {
    const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
    const organizationId = organizations[0]?.id ?? '';
    const projectId = kind === 'project' ? world.server.projects.add({ organizationId, name: 'Close' }).id : null;
    const chat = world.server.chats.add({ id: crypto.randomUUID(), organizationId, projectId, title: 'Ledger' });
    const run = world.server.agentRuns.createRun(chat.id);
    let renders = 0;
    const view = renderHook(
      () => {
        renders += 1;
        return useChatConversation({ kind, chatId: chat.id, projectId, chat: { id: chat.id, projectId } });
      },
      { wrapper: ConversationTestWrapper },
    );
    await waitFor(() => expect(view.result.current.run.recoveredRunId).toBe(run.runId));
    await waitFor(() => expect(view.result.current.transcript).not.toBe('loading'));
    const { liveMessage } = view.result.current;
    act(() => void world.server.agentRuns.emit(run.runId, 'message', { type: 'turn-started', turnKey: 'turn-1', chatId: chat.id }));
    act(() => void world.server.agentRuns.emitText(run.runId, 'Three'));
    await waitFor(() => expect(replyOf(liveMessage.getState())).toBe('Three'));
    await waitFor(() => expect(view.result.current.messages.at(-1)?.id).toBe('__agent-turn-live__'));
    const rendersBefore = renders;
    const messagesBefore = view.result.current.messages;

    const words = [' entries', ' of', ' the', ' March', ' ledger', ' do', ' not', ' match', ' the', ' bank', ' statement', '.'];
    for (const word of words) act(() => void world.server.agentRuns.emitText(run.runId, word));
    await waitFor(() => expect(replyOf(liveMessage.getState())).toBe(`Three${words.join('')}`));

    // A render for each word would be twelve; another read of the chat landing meanwhile may add one
    // or two on a slow machine, which says nothing of the stream.
    expect(renders - rendersBefore).toBeLessThanOrEqual(2);
    expect(view.result.current.messages).toBe(messagesBefore);
    view.unmount();
  });
});
