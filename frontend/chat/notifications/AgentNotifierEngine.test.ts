import { act } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { saveNotificationPreferences } from '../../identity';
import { DEFAULT_NOTIFICATION_PREFERENCES } from '../../identity/contracts';
import { FakeShell } from '../../testing/fakeShell';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { AgentNotifierEngine } from './AgentNotifierEngine';

// Kept before any test fakes the clock: waiting for the network must not move the fake clock.
const realSetTimeout = globalThis.setTimeout;

async function until(check: () => boolean): Promise<void> {
  for (let round = 0; round < 1000 && !check(); round += 1) {
    await act(() => new Promise<void>((resolve) => realSetTimeout(resolve, 10)));
  }
  expect(check()).toBe(true);
}

async function elapse(milliseconds: number): Promise<void> {
  await act(() => vi.advanceTimersByTimeAsync(milliseconds));
}

function setVisibility(state: 'visible' | 'hidden'): void {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
  document.dispatchEvent(new Event('visibilitychange'));
}

const world = setUpPageWorld();
let focused = false;
let shell: FakeShell;
let engine: AgentNotifierEngine | null = null;

function statusPolls(): number {
  return world.server.requestsTo('/agent-runs/chat-statuses').length;
}

function shown(): { title: string; body: string }[] {
  return shell.callsOf('plugin:notification|notify').map((call) => (call.args as { options: { title: string; body: string } }).options);
}

function settledRun(chatId: string, title: string, status: 'completed' | 'failed' = 'completed'): string {
  const run = world.server.agentRuns.createRun(chatId);
  world.server.agentRuns.setStatus(run.runId, { status });
  world.server.chatRunStatuses.titles.set(chatId, title);
  return run.runId;
}

function startEngine(open = vi.fn()): { engine: AgentNotifierEngine; open: typeof open } {
  engine = new AgentNotifierEngine('user-1');
  engine.setOpenAction(open);
  engine.start();
  return { engine, open };
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  localStorage.clear();
  focused = false;
  shell = new FakeShell({ answers: { 'plugin:window|is_focused': () => focused } }).install();
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.route('GET', '/chats/:chatId/messages', () =>
    Response.json([
      { role: 'user', content: 'Close March' },
      { role: 'assistant', content: 'The March close is **done**: see [the memo](https://x.example).' },
      { role: 'assistant', content: '   ' },
    ]),
  );
});

afterEach(() => {
  engine?.stop();
  engine = null;
  FakeShell.uninstall();
  setVisibility('visible');
  document.title = 'Quarlent Code';
  vi.useRealTimers();
});

describe('AgentNotifierEngine in the desktop shell', () => {
  it('announces a finished run once, with its chat title and the reply, and opens that chat on the next focus only', async () => {
    settledRun('chat-1', 'Quarterly close');
    const { open } = startEngine();
    await until(() => shown().length === 1);
    expect(shown()[0]).toEqual({ title: 'Done · Quarterly close', body: 'The March close is done: see the memo.' });
    expect(Object.keys(JSON.parse(localStorage.getItem('quarlent-agent-notification-claims:user-1') ?? '{}') as object)).toEqual(['run:run-1']);

    await elapse(8000);
    await until(() => statusPolls() === 2);
    expect(shown()).toHaveLength(1);

    act(() => shell.emitEvent('window:focus'));
    await until(() => open.mock.calls.length === 1);
    expect(open).toHaveBeenCalledWith('chat-1');
    act(() => shell.emitEvent('window:focus'));
    await elapse(0);
    expect(open).toHaveBeenCalledTimes(1);
  });

  it('forgets the chat to open when the notifier stops, so another user is not taken to it', async () => {
    settledRun('chat-1', 'Quarterly close');
    const first = startEngine();
    await until(() => shown().length === 1);
    first.engine.stop();
    const second = startEngine();
    act(() => shell.emitEvent('window:focus'));
    await elapse(0);
    expect(first.open).not.toHaveBeenCalled();
    expect(second.open).not.toHaveBeenCalled();
  });

  it('counts unseen results in the title and the badge while the page is hidden', async () => {
    for (const chatId of ['chat-1', 'chat-2', 'chat-3']) settledRun(chatId, chatId);
    saveNotificationPreferences('user-1', { ...DEFAULT_NOTIFICATION_PREFERENCES, completions: false, decisions: false, offerDismissed: true });
    setVisibility('hidden');
    startEngine();
    await until(() => shell.badge === 3);
    expect(document.title).toBe('(3) Quarlent Code');
    expect(shown()).toEqual([]);
  });

  it('never polls while the window is visible and focused with alerts on, and polls at once and every 8 s after a blur', async () => {
    focused = true;
    startEngine();
    await elapse(20_000);
    expect(statusPolls()).toBe(0);
    focused = false;
    act(() => shell.emitEvent('window:blur'));
    await until(() => statusPolls() === 1);
    await elapse(8000);
    await until(() => statusPolls() === 2);
    await elapse(8000);
    await until(() => statusPolls() === 3);
  });

  it('aborts a poll that outlasts the interval once the next one starts, and the poll in flight when it stops', async () => {
    const signals: AbortSignal[] = [];
    // Every poll waits for an answer that comes only once the poll is aborted.
    world.server.route('GET', '/agent-runs/chat-statuses', ({ request }) => {
      signals.push(request.signal);
      return new Promise<Response>((resolve) => request.signal.addEventListener('abort', () => resolve(Response.error())));
    });
    const { engine: notifier } = startEngine();
    await until(() => signals.length === 1);
    await elapse(8000);
    await until(() => signals.length === 2);
    expect(signals.map((signal) => signal.aborted)).toEqual([true, false]);
    notifier.stop();
    expect(signals.map((signal) => signal.aborted)).toEqual([true, true]);
  });

  it('with alerts off polls while focused and offers them once a run has worked for 30 s; "Not now" keeps it away', async () => {
    focused = true;
    saveNotificationPreferences('user-1', { ...DEFAULT_NOTIFICATION_PREFERENCES, completions: false, decisions: false });
    world.server.agentRuns.createRun('chat-1');
    const { engine: notifier } = startEngine();
    await until(() => statusPolls() === 1);
    for (let poll = 2; poll <= 4; poll += 1) {
      await elapse(8000);
      await until(() => statusPolls() === poll);
    }
    expect(notifier.getOffer().shown).toBe(false);
    await elapse(8000);
    await until(() => notifier.getOffer().shown);
    act(() => notifier.dismissOffer((preferences) => saveNotificationPreferences('user-1', preferences)));
    expect(notifier.getOffer().shown).toBe(false);
    await elapse(16_000);
    expect(statusPolls()).toBe(5);
  });
});
