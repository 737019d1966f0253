// A chat's pending first turn while the annotation session reads its stored drafts back: the run
// controller refuses a turn meanwhile, so the view waits for the drafts and then sends the turn once.
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { ANNOTATION_INCOMPLETE_SESSION_TEXT } from '../annotations/annotationTexts';
import { AnnotationSessionContext, type AnnotationSessionState } from '../annotations/annotationSession';
import { testSession } from '../annotations/annotationTestDrafts';
import { setPendingSend } from '../runs/pendingSends';
import { ConversationTestWrapper } from './conversationTestWrapper';
import { useChatConversation, type ConversationKind } from './useChatConversation';

const world = setUpPageWorld();

describe('a pending first turn while the stored drafts are read', () => {
  it.each<ConversationKind>(['project', 'standalone'])('sends it once, after the drafts are back, in a %s chat', async (kind) => {
    const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
    const organizationId = organizations[0]?.id ?? '';
    const projectId = kind === 'project' ? world.server.projects.add({ organizationId, name: 'Close' }).id : null;
    // An id of its own: the pending sends of the page outlive a test's server.
    const chat = world.server.chats.add({ id: crypto.randomUUID(), organizationId, projectId, title: 'Ledger' });
    world.server.agent.turn = { reply: 'Three entries do not match.', pauseMs: 5 };
    setPendingSend(chat.id, { content: 'Compare it with the bank', files: [], key: 'first-key' });
    const session = testSession({ isRestoring: true });
    const refusals: Partial<AnnotationSessionState>[] = [];
    const update = session.update;
    vi.spyOn(session, 'update').mockImplementation((changes) => {
      if (changes.error === ANNOTATION_INCOMPLETE_SESSION_TEXT) refusals.push(changes);
      update(changes);
    });
    const wrapper = ({ children }: { children: ReactNode }) => (
      <AnnotationSessionContext.Provider value={session}>
        <ConversationTestWrapper>{children}</ConversationTestWrapper>
      </AnnotationSessionContext.Provider>
    );
    const view = renderHook(() => useChatConversation({ kind, chatId: chat.id, projectId, chat: { id: chat.id, projectId }, ensureThread: () => Promise.resolve(chat.id) }), { wrapper });
    await waitFor(() => expect(view.result.current.messages.some((message) => message.content === 'Compare it with the bank')).toBe(true));
    // Long enough for a refused send to have come round several times.
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(refusals).toEqual([]);
    expect(session.getSnapshot()).toMatchObject({ active: false, error: null });
    expect(world.server.agentRuns.startKeys).toEqual([]);

    act(() => session.update({ isRestoring: false }));
    await waitFor(() => expect(world.server.chats.chats.get(chat.id)?.messages).toHaveLength(2));
    // Long enough for a second send to have reached the server.
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(world.server.agentRuns.startKeys).toEqual(['first-key']);
    expect(refusals).toEqual([]);
    view.unmount();
  });
});
