import { isValidElement, type ReactElement } from 'react';
import { describe, expect, it } from 'vitest';
import { chatMentionControl } from './chatMentionControl';
import { conversationThreadSlots, type ConversationDecisions, type ConversationSlotOptions } from './conversationThreadSlots';
import type { ChatConversation } from './useChatConversation';

function conversationWith(run: { isRefreshingResult?: boolean; enviando?: boolean } = {}): ChatConversation {
  return {
    modelId: 'model-a',
    autonomy: { level: 'ask', budget: 5 },
    catalog: null,
    effort: 'medium',
    running: false,
    modelChanging: false,
    run: { isCancellationPending: false, isRefreshingResult: false, enviando: false, ...run },
  } as unknown as ChatConversation;
}

const noDecisions: ConversationDecisions = {
  question: { question: null, key: undefined, pending: false },
  approvals: { area: null, isPending: false, filesAwaitingApproval: undefined },
  planReview: { card: null, isOpen: false, errorNotice: null },
};

const base: ConversationSlotOptions = {
  project: null,
  promptContext: { automations: [] },
  chatId: 'c1',
  uploadScope: { chatId: 'c1' },
  isReconnecting: false,
  errorBanner: null,
  beforeMessages: null,
};

describe('the thread slots of a chat view', () => {
  it.each([
    {
      name: 'a chat of a project',
      project: { id: 'p1', name: 'Ledger' },
      chatId: 'c1',
      expected: { slashCommands: 'project', contextBudget: { modelId: 'model-a', projectId: 'p1', chatId: 'c1' } },
      mentionProject: 'p1',
    },
    {
      name: 'a project thread not created yet',
      project: { id: 'p1', name: 'Ledger' },
      chatId: null,
      expected: { slashCommands: 'project', contextBudget: { modelId: 'model-a', projectId: 'p1' } },
      mentionProject: 'p1',
    },
    {
      name: 'a chat without a project',
      project: null,
      chatId: 'c1',
      expected: { slashCommands: 'new-chat', contextBudget: { modelId: 'model-a', chatId: 'c1' } },
      mentionProject: null,
    },
  ])('$name: its menus and context budget', ({ project, chatId, expected, mentionProject }) => {
    const slots = conversationThreadSlots(conversationWith(), noDecisions, { ...base, project, chatId });
    expect(slots).toMatchObject({ ...expected, enableAttachments: true, uploadScope: { chatId: 'c1' } });
    expect(slots.contextBudget).toEqual(expected.contextBudget);
    // The same element each time, so the slot does not change between renders.
    expect(slots.mentionControl).toBe(chatMentionControl(mentionProject));
  });

  it.each([
    { name: 'a pending question', decisions: { ...noDecisions, question: { question: 'q', key: 'k1', pending: true } } },
    { name: 'an approval waiting', decisions: { ...noDecisions, approvals: { area: 'a', isPending: true, filesAwaitingApproval: ['u1'] } } },
    { name: 'a plan under review', decisions: { ...noDecisions, planReview: { card: 'p', isOpen: true, errorNotice: null } } },
  ])('$name counts as a pending decision', ({ decisions }) => {
    const slots = conversationThreadSlots(conversationWith(), decisions, base);
    expect(slots.hasPendingDecision).toBe(true);
    expect(slots.pendingDecisionKey).toBe(decisions.question.key);
    expect(slots.filesAwaitingApproval).toBe(decisions.approvals.filesAwaitingApproval);
  });

  it('holds no pending decision when none waits', () => {
    expect(conversationThreadSlots(conversationWith(), noDecisions, base).hasPendingDecision).toBe(false);
  });

  it('leaves the decision area empty while a result is read again, and marks it working while a turn is sent', () => {
    const decisions = { ...noDecisions, question: { question: 'q', key: 'k1', pending: true } };
    expect(conversationThreadSlots(conversationWith({ isRefreshingResult: true }), decisions, base).pendingDecision).toBeNull();
    const area = conversationThreadSlots(conversationWith({ enviando: true }), decisions, base).pendingDecision;
    expect(isValidElement(area)).toBe(true);
    expect((area as ReactElement<{ question: unknown; working: boolean }>).props).toMatchObject({ question: 'q', working: true });
  });

  it('hands on the view\'s prompt context, reconnection, banners and own slots, which win', () => {
    const promptContext = { projectName: 'Ledger', automations: [{ id: 'a1', name: 'Bank match' }] };
    const slots = conversationThreadSlots(conversationWith(), noDecisions, {
      ...base,
      promptContext,
      isReconnecting: true,
      errorBanner: 'banner',
      beforeMessages: 'before',
      viewSlots: { composerInputTestId: 'chat-composer-input', enableAttachments: false },
    });
    expect(slots.promptContext).toBe(promptContext);
    expect(slots).toMatchObject({ isReconnecting: true, errorBanner: 'banner', beforeMessages: 'before', composerInputTestId: 'chat-composer-input', enableAttachments: false });
  });
});
