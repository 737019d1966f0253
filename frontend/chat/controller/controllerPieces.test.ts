import { afterEach, describe, expect, it, vi } from 'vitest';
import { invalidateProjectDocuments } from '../../platform/cache';
import type { StreamPart } from '../runs/streamParts';
import { attachRetryDelay } from './AgentRunController';
import { collectMessageMentions, mergeMentionsIntoContext } from './messageMentions';
import { ResultRefreshRecovery, resultRetryDelay } from './resultRefreshRecovery';
import { RevealPacer, revealDrainDelayMs, revealDrainSeconds, revealWaitingFor } from './revealPacing';
import { advanceReveal, startReveal } from '../thread/progressiveReveal';
import { applyStreamPartEffects } from './streamPartEffects';

vi.mock('../../platform/cache', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../platform/cache')>()),
  invalidateProjectDocuments: vi.fn(),
  invalidateProjectAutomations: vi.fn(),
}));

afterEach(() => {
  vi.useRealTimers();
  vi.clearAllMocks();
});

describe('reveal pacing', () => {
  it.each([
    { backlog: 0, delay: 100 },
    { backlog: 45, delay: 847 },
    { backlog: 120, delay: 1565 },
    { backlog: 300, delay: 2899 },
  ])('drains $backlog characters in $delay ms', ({ backlog, delay }) => {
    expect(revealDrainDelayMs(backlog)).toBe(delay);
  });

  it('knows what is still waiting from the time left, for any queue', () => {
    for (const waiting of [1, 30, 119.5, 120, 121, 600, 5000]) expect(revealWaitingFor(revealDrainSeconds(waiting))).toBeCloseTo(waiting, 6);
  });

  it.each([
    { name: 'a short reply', text: 'The ledger is open. ' },
    { name: 'a reply just past the fast threshold', text: 'Three entries do not match the bank. '.repeat(4) },
    { name: 'a long reply', text: 'Six open items are card settlements booked a day late. '.repeat(20) },
  ])('follows the law the thread reveals by: $name', ({ text }) => {
    // The thread at 60 frames a second, from the whole text received at once.
    let state = startReveal(text, true);
    let seconds = 0;
    while (state.queue !== '') {
      state = advanceReveal(state, 1 / 60);
      seconds += 1 / 60;
    }
    expect(Math.abs(seconds - revealDrainSeconds(text.length))).toBeLessThan(0.05);
  });

  it('holds a completion after 300 characters received at one instant for 2,899 ms, and a new turn drops it', async () => {
    vi.useFakeTimers();
    const applied: string[] = [];
    const pacer = new RevealPacer();
    const apply = (part: StreamPart) => applied.push(part.type);
    pacer.handle({ type: 'turn-started', chatId: 'c' }, apply);
    pacer.handle({ type: 'text-delta', delta: 'x'.repeat(200) }, apply);
    pacer.handle({ type: 'text-delta', delta: 'x'.repeat(100) }, apply);
    pacer.handle({ type: 'turn-completed' }, apply);
    let released = false;
    void pacer.waitForCompletion().then(() => {
      released = true;
    });
    await vi.advanceTimersByTimeAsync(2898);
    expect(applied).not.toContain('turn-completed');
    await vi.advanceTimersByTimeAsync(1);
    expect(applied.at(-1)).toBe('turn-completed');
    expect(released).toBe(true);

    pacer.handle({ type: 'text-delta', delta: 'y'.repeat(45) }, apply);
    pacer.handle({ type: 'turn-completed' }, apply);
    const waiting = pacer.waitForCompletion();
    pacer.handle({ type: 'turn-started', chatId: 'c' }, apply);
    await waiting;
    await vi.advanceTimersByTimeAsync(10_000);
    expect(applied.filter((type) => type === 'turn-completed')).toHaveLength(1);
  });

  it('lets the backlog drain by the law between deltas', async () => {
    vi.useFakeTimers();
    const applied: string[] = [];
    const pacer = new RevealPacer();
    pacer.handle({ type: 'text-delta', delta: 'x'.repeat(90) }, () => undefined);
    await vi.advanceTimersByTimeAsync(1000);
    // 90 characters take 1,222 ms: 222 ms are left, and the margin.
    pacer.handle({ type: 'turn-completed' }, (part) => applied.push(part.type));
    await vi.advanceTimersByTimeAsync(321);
    expect(applied).toEqual([]);
    await vi.advanceTimersByTimeAsync(2);
    expect(applied).toEqual(['turn-completed']);
  });

  it('applies a held completion at once when everything is shown after a stop', async () => {
    vi.useFakeTimers();
    const applied: string[] = [];
    const pacer = new RevealPacer();
    pacer.handle({ type: 'text-delta', delta: 'x'.repeat(300) }, () => undefined);
    pacer.handle({ type: 'turn-completed' }, (part) => applied.push(part.type));
    const waiting = pacer.waitForCompletion();
    pacer.revealAllNow();
    await waiting;
    expect(applied).toEqual(['turn-completed']);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(applied).toEqual(['turn-completed']);
  });
});

describe('collectMessageMentions', () => {
  const entities = [
    { type: 'node', id: 'n1', name: 'Bank feed' },
    { type: 'node', id: 'n2', name: 'Bank feed reconciliation' },
    { type: 'app', id: 'a1', name: 'Close board' },
    { id: 'x1', name: 'Ledger' },
    { type: 'table', id: 't1', name: 'Rates' },
  ];

  it.each([
    { name: 'the longest matching name wins', text: 'Check @Bank feed reconciliation now', ids: ['node:n2'] },
    { name: 'a name followed by a blank', text: 'Use @bank FEED today', ids: ['node:n1'] },
    { name: 'a name followed by a line feed', text: '@Close board\nthen more', ids: ['app:a1'] },
    { name: 'a name glued to more letters does not match', text: '@Ledgers', ids: [] },
    { name: 'an entity without a known type counts as a node', text: '@Ledger and @Rates', ids: ['node:x1', 'node:t1'] },
    { name: 'each entity once, in the order of first mention', text: '@Close board @Ledger @Close board', ids: ['app:a1', 'node:x1'] },
    { name: 'document tokens are added', text: 'See :document[Policy]{name=doc-7} and :document[Memo]', ids: ['document:doc-7', 'document:Memo'] },
    { name: 'tokens of other types are not', text: ':skill[Summarise]', ids: [] },
  ])('$name', ({ text, ids }) => {
    expect(collectMessageMentions(text, entities).map(({ type, id }) => `${type}:${id}`)).toEqual(ids);
  });

  it('merges new mentions after the context own, without repeats, and sends none without a context', () => {
    const context = { surface: 'app:a1', openSurfaces: ['app:a1'], activeAppId: 'a1', mentions: [{ type: 'app', id: 'a1', name: 'Close board' }] };
    const merged = mergeMentionsIntoContext(context, [
      { type: 'app', id: 'a1', name: 'Close board' },
      { type: 'node', id: 'n1', name: 'Bank feed' },
    ]);
    expect(merged).toEqual({ ...context, mentions: [...context.mentions, { type: 'node', id: 'n1', name: 'Bank feed' }] });
    expect(mergeMentionsIntoContext(undefined, [{ type: 'node', id: 'n1', name: 'Bank feed' }])).toBeUndefined();
  });
});

describe('applyStreamPartEffects', () => {
  function eventsDuring(action: () => void): string[] {
    const names = [
      'context-budget-progress',
      'projects-changed',
      'chats-changed',
      'app-declaration-changed',
      'qnt:project-assets-changed',
      'qnt:session-sources-changed',
      'qnt:artifact-saved',
    ];
    const seen: string[] = [];
    const listener = (event: Event) => {
      const detail = (event as CustomEvent<unknown>).detail;
      seen.push(detail === undefined || detail === null ? event.type : `${event.type} ${JSON.stringify(detail)}`);
    };
    for (const name of names) window.addEventListener(name, listener);
    action();
    for (const name of names) window.removeEventListener(name, listener);
    return seen;
  }

  const tool = (toolName: string): StreamPart => ({ type: 'tool-completed', toolCallId: 't', toolName, label: '', summary: '' });

  it.each([
    { name: 'a context event', part: { type: 'context-usage' } as StreamPart, events: ['context-budget-progress {"chatId":"c1","event":{"type":"context-usage"}}'] },
    { name: 'create_project', part: tool('create_project'), events: ['projects-changed'] },
    { name: 'publish_app', part: tool('publish_app'), events: ['app-declaration-changed'] },
    { name: 'save_project_asset in a project', part: tool('save_project_asset'), projectId: 'p1', events: ['qnt:project-assets-changed {"projectId":"p1"}'] },
    { name: 'save_project_asset without a project', part: tool('save_project_asset'), events: [] },
    {
      name: 'bind_chat_to_project',
      part: { type: 'client-action', action: { type: 'bind_chat_to_project', projectId: 'p1', chatId: 'c1' } } as StreamPart,
      events: ['projects-changed', 'chats-changed'],
      passed: true,
    },
    {
      name: 'show_artifact, which is not passed on',
      part: { type: 'client-action', action: { type: 'show_artifact', chatId: 'c2', artifactId: 'a', title: 'T', version: 2 } } as StreamPart,
      events: ['qnt:session-sources-changed {"chatId":"c2"}', 'qnt:artifact-saved {"chatId":"c2","artifactId":"a","title":"T","version":2}'],
      passed: false,
    },
    { name: 'a text delta', part: { type: 'text-delta', delta: 'hi' } as StreamPart, events: [] },
  ])('$name', ({ part, projectId = null, events, passed }) => {
    const onClientAction = vi.fn();
    const onProgress = vi.fn();
    expect(eventsDuring(() => applyStreamPartEffects('c1', part, { projectId, onClientAction, onProgress }))).toEqual(events);
    expect(onProgress).toHaveBeenCalledWith(part);
    if (passed !== undefined) expect(onClientAction).toHaveBeenCalledTimes(passed ? 1 : 0);
  });

  it('drops the cached documents of the view project for a destination change', () => {
    applyStreamPartEffects('c1', tool('set_file_destination'), { projectId: 'p9', onClientAction: vi.fn(), onProgress: vi.fn() });
    expect(invalidateProjectDocuments).toHaveBeenCalledWith('p9');
  });
});

describe('retry delays', () => {
  it.each([0, 1, 2, 3, 4].map((n) => ({ n, result: [750, 1500, 3000, 6000, 6000][n], attach: [750, 1500, 3000, 5000, 5000][n] })))(
    'after $n failures: result $result ms, attach $attach ms',
    ({ n, result, attach }) => {
      expect(resultRetryDelay(n)).toBe(result);
      expect(attachRetryDelay(n)).toBe(attach);
    },
  );
});

describe('ResultRefreshRecovery', () => {
  it('waits 750, 1,500, 3,000 and 6,000 ms between retryable failures and is recovering meanwhile', async () => {
    vi.useFakeTimers();
    const recovery = new ResultRefreshRecovery();
    const tries: number[] = [];
    const started = Date.now();
    const operation = vi.fn(() => {
      tries.push(Date.now() - started);
      return tries.length < 5 ? Promise.reject(Object.assign(new Error('busy'), { status: 503 })) : Promise.resolve();
    });
    const done = recovery.recover('run-1', operation);
    await vi.advanceTimersByTimeAsync(0);
    expect(recovery.isRecovering).toBe(true);
    await vi.advanceTimersByTimeAsync(20_000);
    await done;
    expect(tries).toEqual([0, 750, 2250, 5250, 11250]);
    expect(recovery.isRecovering).toBe(false);
  });

  it('gives a second call with the running key the running promise, and runs once more after it', async () => {
    const recovery = new ResultRefreshRecovery();
    let release: () => void = () => undefined;
    const operation = vi.fn(() => new Promise<void>((resolve) => (release = resolve)));
    const first = recovery.recover('run-1', operation);
    const second = recovery.recover('run-1', operation);
    expect(second).toBe(first);
    release();
    await expect.poll(() => operation).toHaveBeenCalledTimes(2);
    release();
    await first;
    expect(operation).toHaveBeenCalledTimes(2);
  });

  it('ends at once with a failure that is not retryable, and the scope end stops the waits', async () => {
    const recovery = new ResultRefreshRecovery();
    await expect(recovery.recover('a', () => Promise.reject(new Error('gone')), undefined, () => false)).rejects.toThrow('gone');
    const failing = vi.fn(() => Promise.reject(new Error('busy')));
    const waiting = recovery.recover('b', failing);
    await expect.poll(() => recovery.isRecovering).toBe(true);
    recovery.end();
    await expect(waiting).rejects.toThrow('Request cancelled');
    expect(failing).toHaveBeenCalledTimes(1);
    expect(recovery.isRecovering).toBe(false);
  });
});
