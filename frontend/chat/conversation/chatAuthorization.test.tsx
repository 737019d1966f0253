// The chat's authorization as the page holds it: read with the chat, and replaced by one the page
// got elsewhere (a schedule's renewed authority).
import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { ConversationTestWrapper } from './conversationTestWrapper';
import { useChatConversation } from './useChatConversation';

const world = setUpPageWorld();
const STORED = { id: 'auth-old', status: 'approved', actionName: 'schedule_agent_task' };
const RENEWED = { id: 'auth-renew', status: 'pending', actionName: 'renew_agent_schedule' };

const wrapper = ConversationTestWrapper;

function openChat() {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  const chat = world.server.chats.add({ id: crypto.randomUUID(), organizationId: organizations[0]?.id ?? '', title: 'Ledger' });
  world.server.agent.authorizations.set(chat.id, STORED);
  return renderHook(() => useChatConversation({ kind: 'standalone', chatId: chat.id, projectId: null, chat: { id: chat.id, projectId: null } }), { wrapper });
}

describe('replacing the chat’s authorization', () => {
  it('shows the replacement after the chat’s own read', async () => {
    const view = openChat();
    await waitFor(() => expect(view.result.current.authorization).toEqual(STORED));
    act(() => view.result.current.replaceAuthorization(RENEWED));
    expect(view.result.current.authorization).toEqual(RENEWED);
  });

  it('is not undone by a read that was under way', async () => {
    const held = world.server.holdNext('GET', '/chats/:chatId/agent-authorization');
    const view = openChat();
    await held.arrived;
    act(() => view.result.current.replaceAuthorization(RENEWED));
    held.release();
    // The held answer travels through the fake fetch in a few turns of the event loop.
    await act(async () => {
      for (let turn = 0; turn < 10; turn += 1) await new Promise((resolve) => setTimeout(resolve, 0));
    });
    expect(view.result.current.authorization).toEqual(RENEWED);
  });
});
