// The model, effort and permission operations of a chat view against the fake server.
import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { apiError } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { ConversationTestWrapper } from './conversationTestWrapper';
import { MODEL_CHANGE_RUNNING_TEXT, QUEUED_AUTONOMY_NOT_RESTORED_TEXT, useChatConversation } from './useChatConversation';

const world = setUpPageWorld();

const wrapper = ConversationTestWrapper;

function standaloneChat() {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  const chat = world.server.chats.add({ id: crypto.randomUUID(), organizationId: organizations[0]?.id ?? '', title: 'Ledger' });
  const view = renderHook(() => useChatConversation({ kind: 'standalone', chatId: chat.id, projectId: null, chat: { id: chat.id, projectId: null } }), {
    wrapper,
  });
  return { chat, view };
}

describe('the model and effort of a standalone chat', () => {
  it('changes one model at a time and keeps the error with its chat', async () => {
    const { chat, view } = standaloneChat();
    await waitFor(() => expect(view.result.current.transcript).toEqual([]));
    const held = world.server.holdNext('PATCH', '/chats/:chatId/model');
    let first!: Promise<void>;
    act(() => {
      first = view.result.current.changeModel('model-fast');
    });
    await held.arrived;
    await expect(view.result.current.changeModel('model-standard')).rejects.toThrow(MODEL_CHANGE_RUNNING_TEXT);
    held.release();
    await act(() => first);
    expect(world.server.chats.chats.get(chat.id)?.modelId).toBe('model-fast');
    expect(view.result.current.modelId).toBe('model-fast');

    world.server.refuseNext('PATCH', '/chats/:chatId/model', () => apiError(500, 'INTERNAL', 'Down'));
    await act(() => expect(view.result.current.changeModel('model-standard')).rejects.toThrow('chat model update failed: 500'));
    expect(view.result.current.modelError).toBe('The model for this chat could not be changed.');
    expect(view.result.current.modelId).toBe('model-fast');
  });

  it('keeps the chosen effort when it cannot be saved, and says so', async () => {
    const { chat, view } = standaloneChat();
    world.server.refuseNext('PATCH', '/chats/:chatId/effort', () => apiError(500, 'INTERNAL', 'Down'));
    await act(() => view.result.current.changeEffort('high'));
    expect(view.result.current.effort).toBe('high');
    expect(view.result.current.modelError).toBe('The reasoning effort for this chat could not be saved.');
    await act(() => view.result.current.changeEffort('low'));
    expect(view.result.current.modelError).toBeNull();
    expect(world.server.chats.chats.get(chat.id)?.effort).toBe('low');
  });

  it('restores a queued permission level, and says so when the server refuses it', async () => {
    const { chat, view } = standaloneChat();
    await act(() => view.result.current.restoreQueued.autonomy('bounded', 12));
    expect(view.result.current.autonomy).toMatchObject({ level: 'bounded', budget: 12 });
    expect(world.server.agent.autonomy.get(chat.id)).toMatchObject({ level: 'bounded', budget: 12 });
    world.server.refuseNext('PUT', '/chats/:chatId/autonomy', () => apiError(500, 'INTERNAL', 'Down'));
    await act(() => expect(view.result.current.restoreQueued.autonomy('full_access', 20)).rejects.toThrow(QUEUED_AUTONOMY_NOT_RESTORED_TEXT));
    expect(view.result.current.autonomy).toMatchObject({ level: 'bounded', budget: 12 });
  });
});
