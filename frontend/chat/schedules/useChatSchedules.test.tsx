import { act, renderHook, screen, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fetchAgentSchedules, fetchAttentionItems, type AgentScheduleSummary, type AttentionItem } from '../../agents/contracts';
import { Toaster } from '../../platform/routing';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { useChatSchedules, type ChatSchedulesOptions } from './useChatSchedules';

// The reads know nothing yet; the tests give them lists to see what the hook keeps and when it reads.
vi.mock('../../agents/contracts', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../agents/contracts')>()),
  fetchAgentSchedules: vi.fn(),
  fetchAttentionItems: vi.fn(),
}));

const world = setUpPageWorld();
const readSchedules = vi.mocked(fetchAgentSchedules);
const readAttention = vi.mocked(fetchAttentionItems);

function summary(id: string, chatId: string): AgentScheduleSummary {
  return { id, chatId, name: id, recurrenceKind: 'cron', cronExpression: '0 9 * * 1', intervalSeconds: null, timezone: 'UTC', nextRunAt: null, status: 'active', lastError: null };
}

function attention(id: string, chatId: string): AttentionItem {
  return { id, chatId, kind: 'schedule_notification', title: id, event: 'occurrence_failed' };
}

function withToasts({ children }: { children: ReactNode }) {
  return (
    <>
      {children}
      <Toaster />
    </>
  );
}

function renderSchedules(chatId: string | null = 'chat-1', options: ChatSchedulesOptions = {}) {
  return renderHook(({ id }) => useChatSchedules(id, options), { initialProps: { id: chatId }, wrapper: withToasts });
}

const bodiesTo = (method: string, path: string) =>
  world.server.requestsTo(path).filter((request) => request.method === method).map((request) => (request.body === '' ? null : JSON.parse(request.body) as unknown));

beforeEach(() => {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  readSchedules.mockReset().mockResolvedValue([summary('mine', 'chat-1'), summary('theirs', 'chat-2')]);
  readAttention.mockReset().mockResolvedValue([attention('ask', 'chat-1'), attention('other', 'chat-2')]);
});

afterEach(() => {
  vi.useRealTimers();
});

describe('reading the chat’s lists', () => {
  it('keeps only the open chat’s schedules and attention items, and reads again when the chat changes', async () => {
    const view = renderSchedules('chat-1');
    await waitFor(() => expect(view.result.current.schedules.map((schedule) => schedule.id)).toEqual(['mine']));
    expect(view.result.current.attentionItems.map((item) => item.id)).toEqual(['ask']);

    view.rerender({ id: 'chat-2' });
    // Nothing of the previous chat shows while the new chat's lists load.
    expect(view.result.current.schedules).toEqual([]);
    await waitFor(() => expect(view.result.current.schedules.map((schedule) => schedule.id)).toEqual(['theirs']));
    expect(view.result.current.attentionItems.map((item) => item.id)).toEqual(['other']);
    expect(readSchedules).toHaveBeenCalledTimes(2);
  });

  it('drops a late answer for the chat that was open before', async () => {
    let answerFirst: (schedules: AgentScheduleSummary[]) => void = () => undefined;
    readSchedules.mockImplementationOnce(() => new Promise((resolve) => (answerFirst = resolve)));
    const view = renderSchedules('chat-1');
    // The first chat's read is on its way before the other chat opens.
    await waitFor(() => expect(readSchedules).toHaveBeenCalledTimes(1));
    view.rerender({ id: 'chat-2' });
    await waitFor(() => expect(view.result.current.schedules.map((schedule) => schedule.id)).toEqual(['theirs']));
    await act(async () => {
      answerFirst([summary('mine', 'chat-1')]);
      await Promise.resolve();
    });
    expect(view.result.current.schedules.map((schedule) => schedule.id)).toEqual(['theirs']);
  });

  it('keeps the lists it had when a read fails', async () => {
    const view = renderSchedules('chat-1');
    await waitFor(() => expect(view.result.current.schedules).toHaveLength(1));
    readAttention.mockRejectedValueOnce(new Error('offline'));
    await act(() => view.result.current.reload());
    expect(view.result.current.schedules.map((schedule) => schedule.id)).toEqual(['mine']);
    expect(view.result.current.attentionItems.map((item) => item.id)).toEqual(['ask']);
  });

  it('reads nothing without a chat', async () => {
    const view = renderSchedules(null);
    await act(() => view.result.current.reload());
    expect(readSchedules).not.toHaveBeenCalled();
    expect(view.result.current.schedules).toEqual([]);
  });
});

describe('the schedule card’s actions', () => {
  it.each([
    { action: 'pause' as const, id: 'mine', method: 'POST', path: '/agent-schedules/mine/pause' },
    { action: 'resume' as const, id: 'mine', method: 'POST', path: '/agent-schedules/mine/resume' },
    { action: 'cancel' as const, id: 'mine', method: 'DELETE', path: '/agent-schedules/mine' },
    // The id is one path segment however it is spelled.
    { action: 'pause' as const, id: 'weekly/report?x', method: 'POST', path: '/agent-schedules/weekly%2Freport%3Fx/pause' },
  ])('$action of $id sends $method $path, busy until it ends, then reads the lists again', async ({ action, id, method, path }) => {
    world.server.agentSchedules.addSchedule('chat-1', { id });
    const view = renderSchedules();
    await waitFor(() => expect(readSchedules).toHaveBeenCalledTimes(1));
    const hold = world.server.holdNext(method, path);
    let done: Promise<void> = Promise.resolve();
    act(() => {
      done = view.result.current.runAction(id, action);
    });
    expect(view.result.current.busy).toBe(true);
    await hold.arrived;
    hold.release();
    await act(() => done);

    expect(view.result.current.busy).toBe(false);
    expect(world.server.requestsTo(path).map((request) => request.method)).toEqual([method]);
    expect(readSchedules).toHaveBeenCalledTimes(2);
  });

  it('runs one action at a time', async () => {
    world.server.agentSchedules.addSchedule('chat-1', { id: 'mine' });
    const view = renderSchedules();
    const hold = world.server.holdNext('POST', '/agent-schedules/mine/pause');
    let first: Promise<void> = Promise.resolve();
    act(() => {
      first = view.result.current.runAction('mine', 'pause');
    });
    await act(() => view.result.current.runAction('mine', 'cancel'));
    await hold.arrived;
    hold.release();
    await act(() => first);
    expect(world.server.agentSchedules.received.map((receipt) => receipt.write)).toEqual(['pause']);
  });

  it('shows nothing for a failed action, keeps the lists and is no longer busy', async () => {
    world.server.agentSchedules.addSchedule('chat-1', { id: 'mine' });
    world.server.agentSchedules.failing.add('cancel');
    const view = renderSchedules();
    await waitFor(() => expect(view.result.current.schedules).toHaveLength(1));
    await act(() => view.result.current.runAction('mine', 'cancel'));

    expect(world.server.agentSchedules.received).toEqual([{ write: 'cancel', scheduleId: 'mine', body: null }]);
    expect(view.result.current.busy).toBe(false);
    expect(view.result.current.schedules.map((schedule) => schedule.id)).toEqual(['mine']);
    expect(readSchedules).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('status')).toBeNull();
    expect(screen.queryByText(/Could not/)).toBeNull();
  });
});

describe('renewing a schedule’s authority', () => {
  it('asks for thirty days from now and puts the answered authorization in place', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-03-01T10:15:30.250Z'));
    world.server.agentSchedules.addSchedule('chat-1', { id: 'mine', status: 'attention' });
    const onAuthorizationRenewed = vi.fn();
    const view = renderSchedules('chat-1', { onAuthorizationRenewed });
    await act(() => view.result.current.renewAuthority('mine'));

    expect(bodiesTo('POST', '/agent-schedules/mine/renew-authorization')).toEqual([{ authorityExpiresAt: '2026-03-31T10:15:30.250Z' }]);
    expect(onAuthorizationRenewed).toHaveBeenCalledTimes(1);
    expect(onAuthorizationRenewed.mock.calls[0]?.[0]).toMatchObject({ status: 'pending', actionName: 'renew_agent_schedule' });
    expect(view.result.current.busy).toBe(false);
  });

  it.each([
    { name: 'a failed request', answer: () => new Response(null, { status: 500 }) },
    { name: 'an answer without an authorization', answer: () => Response.json({}) },
  ])('puts nothing in place after $name, and shows nothing', async ({ answer }) => {
    const onAuthorizationRenewed = vi.fn();
    const view = renderSchedules('chat-1', { onAuthorizationRenewed });
    world.server.refuseNext('POST', '/agent-schedules/mine/renew-authorization', answer);
    await act(() => view.result.current.renewAuthority('mine'));
    expect(onAuthorizationRenewed).not.toHaveBeenCalled();
    expect(screen.queryByText(/Could not/)).toBeNull();
    expect(view.result.current.busy).toBe(false);
  });

  it('drops the answer when another chat opened meanwhile', async () => {
    world.server.agentSchedules.addSchedule('chat-1', { id: 'mine' });
    const onAuthorizationRenewed = vi.fn();
    const view = renderSchedules('chat-1', { onAuthorizationRenewed });
    const hold = world.server.holdNext('POST', '/agent-schedules/mine/renew-authorization');
    let done: Promise<void> = Promise.resolve();
    act(() => {
      done = view.result.current.renewAuthority('mine');
    });
    await hold.arrived;
    view.rerender({ id: 'chat-2' });
    hold.release();
    await act(() => done);
    expect(onAuthorizationRenewed).not.toHaveBeenCalled();
  });
});

describe('an approved authorization', () => {
  async function approve(view: ReturnType<typeof renderSchedules>, actionName: string | null | undefined): Promise<boolean> {
    let handled = false;
    await act(async () => {
      handled = await view.result.current.applyApprovedAuthorization({ id: 'auth-7', actionName });
    });
    return handled;
  }

  it.each([
    { actionName: 'schedule_agent_task', path: '/agent-schedules/from-authorization' },
    { actionName: 'renew_agent_schedule', path: '/agent-schedules/renew-from-authorization' },
  ])('$actionName posts its id to $path, reads the lists again and is handled', async ({ actionName, path }) => {
    const view = renderSchedules();
    await waitFor(() => expect(readSchedules).toHaveBeenCalledTimes(1));
    const handled = await approve(view, actionName);
    expect(handled).toBe(true);
    expect(bodiesTo('POST', path)).toEqual([{ authorizationId: 'auth-7' }]);
    expect(readSchedules).toHaveBeenCalledTimes(2);
    expect(screen.queryByText(/Could not/)).toBeNull();
  });

  it.each([
    { actionName: 'schedule_agent_task', write: 'from-authorization' as const, text: 'Could not create the approved schedule' },
    { actionName: 'renew_agent_schedule', write: 'renew-from-authorization' as const, text: 'Could not renew the approved schedule' },
  ])('a failed $write shows "$text" and is still handled, without reading again', async ({ actionName, write, text }) => {
    world.server.agentSchedules.failing.add(write);
    const view = renderSchedules();
    await waitFor(() => expect(readSchedules).toHaveBeenCalledTimes(1));
    const handled = await approve(view, actionName);
    expect(handled).toBe(true);
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(readSchedules).toHaveBeenCalledTimes(1);
  });

  it.each([{ actionName: 'publish_app' }, { actionName: null }, { actionName: undefined }, { actionName: 'toString' }, { actionName: '' }])(
    'leaves $actionName to the caller and sends nothing',
    async ({ actionName }) => {
      const view = renderSchedules();
      const handled = await approve(view, actionName);
      expect(handled).toBe(false);
      expect(world.server.agentSchedules.received).toEqual([]);
    },
  );
});
