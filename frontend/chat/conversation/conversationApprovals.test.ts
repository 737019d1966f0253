import { afterEach, describe, expect, it, vi } from 'vitest';
import { APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE, RESUME_APPROVED_ACTION_MESSAGE } from '../messages/controlMarkers';
import type { AgentAuthorization } from '../decisions/agentAuthorization';
import type { AgentTask } from '../decisions/agentTask';
import type { AuthorizationDecisionOutcome, DecideAuthorizationInput } from '../decisions/decideAuthorization';
import { createConversationApprovals, shownDecisionState, type ApprovalsView, type ConversationApprovalsState } from './conversationApprovals';
import type { ConversationKind } from './useChatConversation';
import { PENDING_AUTHORIZATION as PENDING } from '../../testing/pendingAuthorization';

interface Setup {
  kind?: ConversationKind;
  authorization?: AgentAuthorization | null;
  outcome?: (input: DecideAuthorizationInput) => Promise<AuthorizationDecisionOutcome>;
  apply?: (authorization: { id: string; actionName: string }) => Promise<boolean>;
  submitTurn?: (...args: unknown[]) => Promise<void>;
}

/** A part bound to a view that holds one chat; `view` can be changed as the hook would. */
function setup({ kind = 'project', authorization = PENDING, outcome, apply, submitTurn }: Setup = {}) {
  const decide = vi.fn<(input: DecideAuthorizationInput) => Promise<AuthorizationDecisionOutcome>>(outcome ?? (() => Promise.resolve({ kind: 'failed', message: null })));
  const approvals = createConversationApprovals({ kind, decide });
  const view: ApprovalsView = {
    chatId: 'c1',
    authorization,
    submitTurn: vi.fn(submitTurn ?? (() => Promise.resolve())),
    replaceAuthorization: vi.fn((value: unknown) => {
      approvals.setView({ ...view, authorization: value as AgentAuthorization });
      view.authorization = value as AgentAuthorization;
    }),
    reloadAuthorization: vi.fn(() => Promise.resolve(null)),
    ...(apply ? { applyApprovedAuthorization: apply } : {}),
    requestResume: vi.fn(),
  };
  approvals.setView(view);
  return { approvals, view, decide };
}

afterEach(() => {
  vi.useRealTimers();
});

describe('deciding', () => {
  it.each<[string, AuthorizationDecisionOutcome, Partial<ConversationApprovalsState>, string | null]>([
    ['an expired request is marked expired', { kind: 'expired' }, { error: null, conflict: null }, 'expired'],
    ['a recorded decision replaces the request', { kind: 'decided', authorization: { ...PENDING, status: 'approved' } }, { error: null, conflict: null }, 'approved'],
    ['a conflict is kept for the notice', { kind: 'conflict', conflict: 'consumed' }, { conflict: { chatId: 'c1', authorizationId: 'auth-1', conflict: 'consumed' } }, null],
    ['a conflict without a notice leaves nothing', { kind: 'conflict', conflict: null }, { conflict: null, error: null }, null],
    [
      'a failure is kept as the decision error',
      { kind: 'failed', message: 'no' },
      { error: { chatId: 'c1', authorizationId: 'auth-1', status: 'pending', message: 'no', kind: 'decision' } },
      null,
    ],
  ])('%s', async (_name, outcome, state, replacedStatus) => {
    const { approvals, view } = setup({ outcome: () => Promise.resolve(outcome) });
    await approvals.decide('approved');
    expect(approvals.getState()).toMatchObject({ deciding: false, ...state });
    const replaced = vi.mocked(view.replaceAuthorization).mock.calls.map(([value]) => (value as AgentAuthorization).status);
    expect(replaced).toEqual(replacedStatus === null ? [] : [replacedStatus]);
  });

  it('takes one decision at a time, and drops the answer once another chat shows', async () => {
    let answer: (outcome: AuthorizationDecisionOutcome) => void = () => undefined;
    const { approvals, view, decide } = setup({ outcome: () => new Promise((resolve) => (answer = resolve)) });
    const first = approvals.decide('approved');
    expect(approvals.getState().deciding).toBe(true);
    await approvals.decide('rejected', 'no');
    expect(decide).toHaveBeenCalledTimes(1);
    approvals.setView({ ...view, chatId: 'c2' });
    answer({ kind: 'failed', message: 'late' });
    await first;
    expect(approvals.getState()).toMatchObject({ deciding: false, error: null });
    expect(view.replaceAuthorization).not.toHaveBeenCalled();
  });

  it('marks a request past its deadline expired without calling the server', async () => {
    const { approvals, view, decide } = setup({ authorization: { ...PENDING, expiresAt: '2020-01-01T00:00:00Z' } });
    await approvals.decide('approved');
    expect(decide).not.toHaveBeenCalled();
    expect(view.replaceAuthorization).toHaveBeenCalledWith(expect.objectContaining({ status: 'expired' }));
  });

  it('keeps the reread request as the one a conflict concerns', async () => {
    const { approvals, view } = setup({
      outcome: async (input) => {
        await input.reread();
        return { kind: 'conflict', conflict: 'rejected' };
      },
    });
    vi.mocked(view.reloadAuthorization).mockResolvedValue({ ...PENDING, id: 'auth-2', status: 'rejected' });
    await approvals.decide('approved');
    expect(view.reloadAuthorization).toHaveBeenCalledWith('c1');
    expect(approvals.getState().conflict).toEqual({ chatId: 'c1', authorizationId: 'auth-2', conflict: 'rejected' });
  });
});

describe('what follows a decision', () => {
  // By view, decision and action: whether the schedules are asked, a resume is requested, a turn is sent.
  it.each<[ConversationKind, 'approved' | 'rejected', string, boolean, boolean, unknown[]]>([
    ['project', 'approved', 'schedule_agent_task', true, false, []],
    ['project', 'approved', 'load_files', true, true, []],
    ['standalone', 'approved', 'renew_agent_schedule', false, false, []],
    ['standalone', 'approved', 'load_files', false, true, []],
    ['project', 'rejected', 'load_files', false, false, ['not this one']],
    ['standalone', 'rejected', 'load_files', false, false, []],
  ])('%s view, %s %s: schedules %s, resume %s', async (kind, decision, actionName, asksSchedules, resumes, turns) => {
    const apply = vi.fn((authorization: { actionName: string }) => Promise.resolve(authorization.actionName !== 'load_files'));
    const decided = { ...PENDING, actionName, status: decision };
    const { approvals, view } = setup({ kind, authorization: { ...PENDING, actionName }, apply, outcome: () => Promise.resolve({ kind: 'decided', authorization: decided }) });
    await approvals.decide(decision, '  not this one ');
    expect(apply.mock.calls.length > 0).toBe(asksSchedules);
    expect(vi.mocked(view.requestResume).mock.calls).toEqual(resumes ? [['auth-1']] : []);
    expect(vi.mocked(view.submitTurn).mock.calls.map(([content]) => content)).toEqual(turns);
  });

  const running = (stateVersion: number): AgentTask => ({
    id: 't1',
    status: 'running',
    currentStep: null,
    actions: [{ status: 'pending', attempt: 1 }],
    stateVersion,
    requiresReplan: false,
  });
  const resumeTurns = (view: ApprovalsView) => vi.mocked(view.submitTurn).mock.calls.filter(([content]) => content === RESUME_APPROVED_ACTION_MESSAGE).length;

  it('sends one resume for an approval whose task then shows its pending action, and resumes the next state', async () => {
    const { approvals, view } = setup({ outcome: () => Promise.resolve({ kind: 'decided', authorization: { ...PENDING, status: 'approved' } }) });
    await approvals.decide('approved');
    expect(view.requestResume).toHaveBeenCalledTimes(1);
    approvals.resumePendingTaskAction(running(3), false);
    expect(resumeTurns(view)).toBe(0);
    approvals.resumePendingTaskAction(running(4), false);
    expect(resumeTurns(view)).toBe(1);
  });

  it('lets the task resume an approval first, and then the approval requests none', async () => {
    const approved = { ...PENDING, status: 'approved' as const };
    const { approvals, view } = setup({ authorization: approved, outcome: () => Promise.resolve({ kind: 'decided', authorization: approved }) });
    approvals.resumePendingTaskAction(running(3), true);
    expect(resumeTurns(view)).toBe(0);
    approvals.resumePendingTaskAction(running(3), false);
    approvals.resumePendingTaskAction(running(3), false);
    expect(resumeTurns(view)).toBe(1);
    await approvals.decide('approved');
    expect(view.requestResume).not.toHaveBeenCalled();
  });
});

describe('expiry and renewal', () => {
  it.each<[ConversationKind, number, boolean]>([
    ['project', 5_000, true],
    ['project', 4_999, false],
    ['standalone', 5_000, false],
  ])('the %s view, %i ms after the request, has marked it expired: %s', (kind, elapsed, expired) => {
    vi.useFakeTimers({ now: Date.parse('2026-03-01T12:00:00Z') });
    const authorization = { ...PENDING, expiresAt: '2026-03-01T12:00:05Z' };
    const { approvals, view } = setup({ kind, authorization });
    approvals.expireAtDeadline(authorization);
    vi.advanceTimersByTime(elapsed);
    expect(vi.mocked(view.replaceAuthorization).mock.calls.length > 0).toBe(expired);
  });

  it('a stopped timer, or a request replaced meanwhile, expires nothing', () => {
    vi.useFakeTimers({ now: Date.parse('2026-03-01T12:00:00Z') });
    const authorization = { ...PENDING, expiresAt: '2026-03-01T12:00:05Z' };
    const { approvals, view } = setup({ authorization });
    approvals.expireAtDeadline(authorization)();
    approvals.expireAtDeadline(authorization);
    approvals.setView({ ...view, authorization: { ...authorization, id: 'auth-2' } });
    vi.advanceTimersByTime(10_000);
    expect(view.replaceAuthorization).not.toHaveBeenCalled();
  });

  it('keeps a failed renewal as the error of the request shown when it was sent', async () => {
    let fail: (error: Error) => void = () => undefined;
    const { approvals, view } = setup({ kind: 'standalone', authorization: { ...PENDING, status: 'expired' }, submitTurn: () => new Promise((_resolve, reject) => (fail = reject)) });
    const sent = approvals.sendRequestTurn('again');
    approvals.setView({ ...view, chatId: 'c2' });
    fail(new Error(''));
    await sent;
    expect(view.submitTurn).toHaveBeenCalledWith('again', { rethrow: true });
    expect(approvals.getState().error).toEqual({ chatId: 'c1', authorizationId: 'auth-1', status: 'expired', message: null, kind: 'renewal' });
  });

  const error = { chatId: 'c1', authorizationId: 'auth-1', status: 'pending', message: null, kind: 'decision' } as const;
  it.each<[string, string | null, AgentAuthorization | null, boolean]>([
    ['the same chat and request', 'c1', PENDING, true],
    ['another chat', 'c2', PENDING, false],
    ['another request', 'c1', { ...PENDING, id: 'auth-2' }, false],
    ['a request whose status changed', 'c1', { ...PENDING, status: 'approved' }, false],
    ['no request', 'c1', null, false],
  ])('shows the error and conflict for %s', (_name, chatId, authorization, shown) => {
    const state: ConversationApprovalsState = { deciding: false, error, conflict: { chatId: 'c1', authorizationId: 'auth-1', conflict: 'consumed' }, appContinueFailed: null };
    const result = shownDecisionState(state, chatId, authorization);
    expect(result.error !== null).toBe(shown);
    // The conflict does not depend on the status: the reread request may have changed it.
    expect(result.conflict !== null).toBe(chatId === 'c1' && authorization?.id === 'auth-1');
  });
});

describe('an App published from its panel', () => {
  const published = { ...PENDING, status: 'expired' as const, decisionReason: 'effect_applied_elsewhere' };

  it('tells the agent once, after the chat is free and its transcript loaded, and keeps a failure to show', async () => {
    const submitTurn = vi.fn(() => Promise.reject(new Error('down')));
    const { approvals } = setup({ authorization: published, submitTurn });
    approvals.continueAfterAppPublished(true, []);
    approvals.continueAfterAppPublished(false, 'loading');
    expect(submitTurn).not.toHaveBeenCalled();
    approvals.continueAfterAppPublished(false, []);
    approvals.continueAfterAppPublished(false, []);
    expect(submitTurn).toHaveBeenCalledTimes(1);
    expect(submitTurn).toHaveBeenCalledWith(APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE, { intent: 'chat', skipTaskInput: true, rethrow: true });
    await vi.waitFor(() => expect(approvals.getState().appContinueFailed).toBe('auth-1'));
  });

  it('the standalone view tells nothing', () => {
    const { approvals, view } = setup({ kind: 'standalone', authorization: published });
    approvals.continueAfterAppPublished(false, []);
    expect(view.submitTurn).not.toHaveBeenCalled();
  });
});
