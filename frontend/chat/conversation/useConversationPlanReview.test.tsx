// The plan review of a chat view as its conversation feeds it: the card waits for a running task
// command in a project chat, and feedback goes out as a plan turn that is no answer to the task.
import { renderHook } from '@testing-library/react';
import type { ReactElement } from 'react';
import { describe, expect, it, vi } from 'vitest';
import type { ChatConversation, ConversationKind } from './useChatConversation';
import { useConversationPlanReview } from './useConversationPlanReview';

const PLAN = { id: 'plan-1', version: 2, status: 'draft', contentHash: 'hash-2', steps: ['Match the card settlements'] };

function conversationOf(taskBusy: boolean, submitTurn = vi.fn(() => Promise.resolve())) {
  const fields = {
    submitTurn,
    plan: PLAN,
    task: null,
    messages: [],
    replacePlan: vi.fn(),
    refreshAfterPlanChange: vi.fn(() => Promise.resolve()),
    bumpRecovery: vi.fn(),
    taskBusy,
    taskError: null,
  };
  return fields as unknown as ChatConversation;
}

type CardProps = { disabled: boolean; onFeedback: (text: string) => Promise<void> };
const cardOf = (card: unknown) => (card as ReactElement<CardProps>).props;

describe('the plan review card of a conversation', () => {
  it.each<{ name: string; kind: ConversationKind; taskBusy: boolean; disabled: boolean }>([
    { name: 'a project chat with a task command running waits for it', kind: 'project', taskBusy: true, disabled: true },
    { name: 'a project chat without one is open', kind: 'project', taskBusy: false, disabled: false },
    { name: 'a standalone chat does not wait for task commands', kind: 'standalone', taskBusy: true, disabled: false },
  ])('$name', ({ kind, taskBusy, disabled }) => {
    const { result } = renderHook(() => useConversationPlanReview(conversationOf(taskBusy), kind, 'chat-1'));
    expect(cardOf(result.current.card).disabled).toBe(disabled);
  });

  it('sends feedback as a plan turn that does not go to the waiting task', async () => {
    const submitTurn = vi.fn(() => Promise.resolve());
    const { result } = renderHook(() => useConversationPlanReview(conversationOf(false, submitTurn), 'project', 'chat-1'));
    await cardOf(result.current.card).onFeedback('Book the transfer first.');
    expect(submitTurn).toHaveBeenCalledWith('Book the transfer first.', {
      mode: 'plan',
      planReview: { planId: 'plan-1', version: 2, contentHash: 'hash-2' },
      rethrow: true,
      skipTaskInput: true,
    });
  });
});
