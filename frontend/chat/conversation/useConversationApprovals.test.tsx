import { act, fireEvent, getConfig, render, renderHook, screen, waitFor } from '@testing-library/react';
import { useEffect, useState } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE, RESUME_APPROVED_ACTION_MESSAGE } from '../messages/controlMarkers';
import { AgentTurnUnavailableError } from '../runs/agentRunErrors';
import { RESUME_RETRY_DELAY_MS, useResumeAuthorizedAction } from '../decisions/useResumeAuthorizedAction';
import type { AgentTask } from '../decisions/agentTask';
import { decisionViews } from '../decisions/decisionViewsOnDemand';
import { DISMISSED_APPROVALS_KEY } from '../decisions/useDismissedApprovals';
import type { ChatConversation, ConversationKind } from './useChatConversation';
import { expiryDelay, settledApprovalRequestText, useConversationApprovals } from './useConversationApprovals';
import { PENDING_AUTHORIZATION as PENDING } from '../../testing/pendingAuthorization';

interface HarnessProps {
  kind: ConversationKind;
  chatId?: string;
  start: unknown;
  submitTurn?: ReturnType<typeof vi.fn>;
  reload?: () => Promise<unknown>;
  apply?: (authorization: { id: string; actionName: string }) => Promise<boolean>;
  busy?: boolean;
  task?: AgentTask | null;
  transcript?: ChatConversation['transcript'];
}

/** Lets a test replace the authorization as a server read would. */
const replacer: { current: (value: unknown) => void } = { current: () => undefined };

function Harness({ kind, chatId = 'c1', start, submitTurn = vi.fn(() => Promise.resolve()), reload = () => Promise.resolve(null), apply, busy = false, task = null, transcript = [] }: HarnessProps) {
  const [authorization, setAuthorization] = useState<unknown>(start);
  useEffect(() => {
    replacer.current = setAuthorization;
  }, []);
  const conversation = {
    authorization,
    replaceAuthorization: setAuthorization,
    reloadAuthorization: async () => {
      const value = await reload();
      setAuthorization(value);
      return value;
    },
    submitTurn,
    transcript,
    agentTask: task,
    busy,
    run: { enviando: busy },
  } as unknown as ChatConversation;
  const approvals = useConversationApprovals(conversation, kind, chatId, apply ? { applyApprovedAuthorization: apply } : {});
  return (
    <div>
      {approvals.area}
      <span data-testid="pending">{String(approvals.isPending)}</span>
    </div>
  );
}

const fetchMock = vi.fn<(input: string, init: RequestInit) => Promise<Response>>();
const decisionAnswer = (status: number, body: unknown) => fetchMock.mockResolvedValueOnce(new Response(JSON.stringify(body), { status }));

/** The dock also reads the chat's sent files: those requests get an empty list, so `fetchMock` sees only the decisions. */
function answerByUrl(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
  const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
  if (url.includes('/upload-sessions')) return Promise.resolve(new Response(JSON.stringify({ files: [] }), { status: 200 }));
  return fetchMock(url, init ?? {});
}

// The chat view has preloaded the docks by the time a decision shows.
beforeAll(async () => {
  await decisionViews.load();
});
beforeEach(() => {
  fetchMock.mockReset();
  vi.stubGlobal('fetch', answerByUrl);
  localStorage.clear();
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('expiry', () => {
  it('shows the notice for a passed deadline and approving sends nothing', () => {
    render(<Harness kind="standalone" start={{ ...PENDING, expiresAt: '2020-01-01T00:00:00Z' }} />);
    expect(screen.queryByTestId('approval-dock')).toBeNull();
    expect(screen.getByTestId('agent-authorization-expired')).toHaveTextContent('This approval has expired.');
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('expires a pending request at its deadline in the project chat', () => {
    vi.useFakeTimers({ now: Date.now() });
    render(<Harness kind="project" start={{ ...PENDING, expiresAt: new Date(Date.now() + 5_000).toISOString() }} />);
    expect(screen.getByTestId('approval-dock')).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(4_999);
    });
    expect(screen.getByTestId('approval-dock')).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(screen.queryByTestId('approval-dock')).toBeNull();
    expect(screen.getByTestId('agent-authorization-expired')).toBeInTheDocument();
  });

  it.each([
    ['a future deadline', '2026-03-01T12:00:05Z', 5_000],
    ['a passed deadline', '2026-03-01T11:00:00Z', 0],
    ['a deadline past what a timer takes', '2099-01-01T00:00:00Z', 2_147_483_647],
    ['a deadline that does not parse', 'tomorrow', null],
  ])('clamps the delay of %s', (_name, expiresAt, delay) => {
    expect(expiryDelay(expiresAt, Date.parse('2026-03-01T12:00:00Z'))).toBe(delay);
  });

  it.each([
    ['superseded_by_user_turn', 'invalidated when a new message was sent', true],
    ['superseded', 'replaced by a newer request', true],
    ['effect_applied_elsewhere', 'The App was already published', false],
    ['something_else', 'This approval has expired.', true],
  ])('words an expired request by its reason %s', (decisionReason, text, offersRequest) => {
    render(<Harness kind="standalone" start={{ ...PENDING, status: 'expired', decisionReason }} />);
    expect(screen.getByTestId('agent-authorization-expired')).toHaveTextContent(text);
    expect(screen.queryByRole('button', { name: 'Request new approval' }) !== null).toBe(offersRequest);
  });

  it('requests a new approval, and a dismissed notice stays hidden', async () => {
    const submitTurn = vi.fn(() => Promise.resolve());
    render(<Harness kind="project" start={{ ...PENDING, status: 'expired' }} submitTurn={submitTurn} />);
    fireEvent.click(screen.getByRole('button', { name: 'Request new approval' }));
    await waitFor(() => expect(submitTurn).toHaveBeenCalled());
    expect(submitTurn.mock.calls[0]).toEqual([
      'The approval for load_files expired. Revalidate the current state and prepare a new approval for review. This request does not authorize execution.',
      { intent: 'chat', skipTaskInput: true, rethrow: true },
    ]);
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByTestId('agent-authorization-expired')).toBeNull();
    expect(JSON.parse(localStorage.getItem(DISMISSED_APPROVALS_KEY) ?? '[]')).toEqual(['auth-1']);
  });

  it('shows a failed request for a new approval as the error', async () => {
    render(<Harness kind="standalone" start={{ ...PENDING, status: 'expired' }} submitTurn={vi.fn(() => Promise.reject(new Error('')))} />);
    fireEvent.click(screen.getByRole('button', { name: 'Request new approval' }));
    expect(await screen.findByTestId('agent-authorization-error')).toHaveTextContent('Could not request a new approval. Please retry.');
  });
});

describe('deciding', () => {
  it.each([
    ['consumed', 'already used to run the action', true],
    ['rejected', 'already rejected', true],
    ['approved', 'already granted elsewhere', false],
  ] as const)('a conflict with a %s request shows its notice', async (status, text, offersRequest) => {
    decisionAnswer(409, { code: 'AUTHORIZATION_NOT_PENDING' });
    const submitTurn = vi.fn(() => Promise.resolve());
    render(<Harness kind="project" start={PENDING} submitTurn={submitTurn} reload={() => Promise.resolve({ ...PENDING, status })} />);
    fireEvent.click(screen.getByRole('button', { name: /Authorize/ }));
    const notice = await screen.findByTestId('agent-authorization-expired');
    expect(notice).toHaveTextContent(text);
    expect(screen.queryByTestId('agent-authorization-error')).toBeNull();
    const request = screen.queryByRole('button', { name: 'Request new approval' });
    expect(request !== null).toBe(offersRequest);
    if (request) {
      fireEvent.click(request);
      await waitFor(() => expect(submitTurn).toHaveBeenCalledWith(settledApprovalRequestText(status as 'consumed'), expect.anything()));
      expect(screen.queryByTestId('agent-authorization-expired')).toBeNull();
    }
  });

  it('a conflict with a request that expired meanwhile shows the expired notice', async () => {
    decisionAnswer(409, { code: 'AUTHORIZATION_NOT_PENDING' });
    render(<Harness kind="standalone" start={PENDING} reload={() => Promise.resolve({ ...PENDING, status: 'expired', decisionReason: 'superseded' })} />);
    fireEvent.click(screen.getByRole('button', { name: /Authorize/ }));
    expect(await screen.findByTestId('agent-authorization-expired')).toHaveTextContent('replaced by a newer request');
  });

  it('drops the answer of a decision once another chat shows', async () => {
    let answer: (response: Response) => void = () => undefined;
    fetchMock.mockImplementationOnce(() => new Promise<Response>((resolve) => (answer = resolve)));
    const { rerender } = render(<Harness kind="standalone" start={PENDING} />);
    fireEvent.click(screen.getByRole('button', { name: /Authorize/ }));
    await waitFor(() => expect(screen.getByRole('status')).toHaveTextContent('Sending decision…'));
    rerender(<Harness kind="standalone" chatId="c2" start={PENDING} />);
    await act(async () => {
      answer(new Response(JSON.stringify({ ...PENDING, status: 'approved' }), { status: 200 }));
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
    expect(screen.getByTestId('approval-dock')).toBeInTheDocument();
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('another failure shows the decision error, which clears when the status changes', async () => {
    decisionAnswer(500, { code: 'INTERNAL' });
    render(<Harness kind="standalone" start={PENDING} reload={() => Promise.resolve(PENDING)} />);
    fireEvent.click(screen.getByRole('button', { name: /Authorize/ }));
    expect(await screen.findByTestId('agent-authorization-error')).toHaveTextContent('The decision could not be recorded');
    expect(screen.getByTestId('approval-dock')).toBeInTheDocument();
    act(() => replacer.current({ ...PENDING, status: 'approved' }));
    expect(screen.queryByTestId('agent-authorization-error')).toBeNull();
  });

  // The follow-ups of an approval, by view and action.
  it.each([
    ['project', 'schedule_agent_task', true, false],
    ['project', 'renew_agent_schedule', true, false],
    ['project', 'load_files', true, true],
    ['standalone', 'schedule_agent_task', false, false],
    ['standalone', 'load_files', false, true],
  ] as const)('%s chat approving %s: schedule helper %s, resume %s', async (kind, actionName, asksSchedules, resumes) => {
    const start = { ...PENDING, actionName };
    decisionAnswer(200, { ...start, status: 'approved' });
    const apply = vi.fn((authorization: { actionName: string }) => Promise.resolve(authorization.actionName !== 'load_files'));
    const submitTurn = vi.fn(() => Promise.resolve());
    render(<Harness kind={kind} start={start} submitTurn={submitTurn} {...(kind === 'project' ? { apply } : {})} />);
    fireEvent.click(screen.getByRole('button', { name: /Authorize/ }));
    await waitFor(() => expect(screen.queryByTestId('approval-dock')).toBeNull());
    await waitFor(() => expect(apply.mock.calls.length > 0).toBe(asksSchedules));
    if (resumes) {
      await waitFor(() => expect(submitTurn).toHaveBeenCalledWith(RESUME_APPROVED_ACTION_MESSAGE, expect.objectContaining({ intent: 'resume_authorized_action', authorizationId: 'auth-1' })));
    } else {
      await new Promise((resolve) => setTimeout(resolve, 0));
      expect(submitTurn).not.toHaveBeenCalled();
    }
  });

  it.each([
    ['project', ['not this one']],
    ['standalone', []],
  ] as const)('a rejection in the %s chat records it, and only the project chat sends the reason', async (kind, turns) => {
    decisionAnswer(200, { ...PENDING, status: 'rejected' });
    const submitTurn = vi.fn(() => Promise.resolve());
    render(<Harness kind={kind} start={PENDING} submitTurn={submitTurn} />);
    fireEvent.click(screen.getByTestId('approval-reject'));
    const field = screen.getByRole('textbox');
    fireEvent.change(field, { target: { value: '  not this one ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    await waitFor(() => expect(screen.queryByTestId('approval-dock')).toBeNull());
    expect(JSON.parse(fetchMock.mock.calls[0]?.[1].body as string)).toEqual({ decision: 'rejected', reason: 'not this one' });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(submitTurn.mock.calls.map((call) => (call as unknown[])[0])).toEqual(turns);
  });
});

describe('the project chat on its own', () => {
  const task = (stateVersion: number, attempt: number): AgentTask => ({
    id: 't1',
    status: 'running',
    currentStep: null,
    actions: [{ status: 'done', attempt: 0 }, { status: 'pending', attempt }],
    stateVersion,
    requiresReplan: false,
  });

  it('resumes a pending task action once per state version and attempt', () => {
    const submitTurn = vi.fn(() => Promise.resolve());
    const approved = { ...PENDING, status: 'approved' };
    const { rerender } = render(<Harness kind="project" start={approved} submitTurn={submitTurn} task={task(3, 1)} />);
    rerender(<Harness kind="project" start={approved} submitTurn={submitTurn} task={task(3, 1)} />);
    expect(submitTurn).toHaveBeenCalledTimes(1);
    rerender(<Harness kind="project" start={approved} submitTurn={submitTurn} task={task(3, 2)} />);
    expect(submitTurn).toHaveBeenCalledTimes(2);
    expect(submitTurn).toHaveBeenLastCalledWith(RESUME_APPROVED_ACTION_MESSAGE, { intent: 'resume_authorized_action', authorizationId: 'auth-1' });
  });

  it('sends one resume for an approval made while the task runs its pending action, and resumes the next state of the task', async () => {
    decisionAnswer(200, { ...PENDING, status: 'approved' });
    const submitTurn = vi.fn<(content: string, options?: unknown) => Promise<void>>(() => Promise.resolve());
    const apply = vi.fn(() => Promise.resolve(false));
    const { rerender } = render(<Harness kind="project" start={PENDING} submitTurn={submitTurn} apply={apply} task={task(3, 1)} />);
    fireEvent.click(screen.getByRole('button', { name: /Authorize/ }));
    await waitFor(() => expect(apply).toHaveBeenCalled());
    await act(async () => {
      await Promise.resolve();
    });
    rerender(<Harness kind="project" start={PENDING} submitTurn={submitTurn} apply={apply} task={task(3, 1)} />);
    const resumes = () => submitTurn.mock.calls.filter(([content]) => content === RESUME_APPROVED_ACTION_MESSAGE).length;
    await waitFor(() => expect(resumes()).toBe(1));
    rerender(<Harness kind="project" start={PENDING} submitTurn={submitTurn} apply={apply} task={task(4, 1)} />);
    expect(resumes()).toBe(2);
  });

  const published = { ...PENDING, status: 'expired', decisionReason: 'effect_applied_elsewhere', createdAt: '2026-03-01T11:00:00Z' };
  const userMessage = (content: string, createdAt: string) => ({ id: createdAt, role: 'user', content, createdAt });

  it.each([
    ['an empty transcript', [], 1],
    ['the message sent before the request', [userMessage(APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE, '2026-03-01T10:00:00Z')], 1],
    ['the message sent after the request', [userMessage(` ${APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE} `, '2026-03-01T11:00:00Z')], 0],
  ])('tells the agent the App was published, given %s', (_name, transcript, sends) => {
    const submitTurn = vi.fn(() => Promise.resolve());
    const { rerender } = render(<Harness kind="project" start={published} submitTurn={submitTurn} transcript={transcript as never} />);
    rerender(<Harness kind="project" start={published} submitTurn={submitTurn} transcript={[...transcript] as never} />);
    expect(submitTurn).toHaveBeenCalledTimes(sends);
    expect(screen.queryByTestId('agent-authorization-expired')).toBeNull();
  });

  it('shows the notice once telling the agent failed, and does not try again', async () => {
    const submitTurn = vi.fn(() => Promise.reject(new Error('down')));
    render(<Harness kind="project" start={published} submitTurn={submitTurn} />);
    expect(await screen.findByTestId('agent-authorization-expired')).toHaveTextContent('The App was already published');
    expect(submitTurn).toHaveBeenCalledTimes(1);
  });

  it('waits for a loaded transcript and a free chat', () => {
    const submitTurn = vi.fn(() => Promise.resolve());
    const { rerender } = render(<Harness kind="project" start={published} submitTurn={submitTurn} transcript="loading" />);
    rerender(<Harness kind="project" start={published} submitTurn={submitTurn} busy />);
    expect(submitTurn).not.toHaveBeenCalled();
    rerender(<Harness kind="project" start={published} submitTurn={submitTurn} />);
    expect(submitTurn).toHaveBeenCalledTimes(1);
  });
});

describe('reading the authorization again', () => {
  it.each([
    ['project', 1],
    ['standalone', 0],
  ] as const)('the %s chat reads it when an App declaration changed: %i reads', (kind, reads) => {
    const reload = vi.fn(() => Promise.resolve(PENDING));
    render(<Harness kind={kind} start={PENDING} reload={reload} />);
    act(() => {
      window.dispatchEvent(new Event('app-declaration-changed'));
    });
    expect(reload).toHaveBeenCalledTimes(reads);
  });
});

describe('useResumeAuthorizedAction', () => {
  it('resumes each authorization once per chat, waiting while busy and again when the agent is not ready', () => {
    let unavailable: () => void = () => undefined;
    const submit = vi.fn((_id: string, onUnavailable: () => void) => {
      unavailable = onUnavailable;
      return Promise.resolve();
    });
    const { result, rerender } = renderHook(({ chatId, busy }) => useResumeAuthorizedAction(chatId, busy, submit), { initialProps: { chatId: 'c1', busy: true } });
    act(() => result.current('a1'));
    expect(submit).not.toHaveBeenCalled();
    rerender({ chatId: 'c1', busy: false });
    expect(submit).toHaveBeenCalledTimes(1);
    act(() => result.current('a1'));
    expect(submit).toHaveBeenCalledTimes(1);
    vi.useFakeTimers();
    act(() => unavailable());
    expect(submit).toHaveBeenCalledTimes(1);
    act(() => {
      vi.advanceTimersByTime(RESUME_RETRY_DELAY_MS);
    });
    expect(submit).toHaveBeenCalledTimes(2);
    vi.useRealTimers();
    // Another chat forgets the waiting request, and the same authorization may run there.
    rerender({ chatId: 'c1', busy: true });
    act(() => result.current('a2'));
    rerender({ chatId: 'c2', busy: true });
    rerender({ chatId: 'c2', busy: false });
    expect(submit).toHaveBeenCalledTimes(2);
    act(() => result.current('a1'));
    expect(submit).toHaveBeenCalledTimes(3);
  });

  it('treats an unavailable agent reported by a thrown error like the callback', async () => {
    const submitTurn = vi
      .fn()
      .mockImplementationOnce(() => Promise.reject(new AgentTurnUnavailableError()))
      .mockImplementation(() => Promise.resolve());
    decisionAnswer(200, { ...PENDING, status: 'approved' });
    render(<Harness kind="standalone" start={PENDING} submitTurn={submitTurn} />);
    fireEvent.click(screen.getByRole('button', { name: /Authorize/ }));
    // The retry comes after its delay, then within the usual wait.
    await waitFor(() => expect(submitTurn).toHaveBeenCalledTimes(2), { timeout: RESUME_RETRY_DELAY_MS + getConfig().asyncUtilTimeout });
  });
});
