import { afterEach, describe, expect, it, vi } from 'vitest';
import { AgentRunTerminalError } from '../runs/agentRunErrors';
import { CANCELLED_BEFORE_EFFECTS_TEXT } from './agentRunTexts';
import { attachFailureStep, type AttachFailureStep } from './attachFailure';
import { AttachRetries } from './attachRetries';

afterEach(() => {
  vi.useRealTimers();
});

const ended = (runId: string, status: 'failed' | 'cancelled', message = 'Run ended') => new AgentRunTerminalError({ runId, status, message });
const unreachable = () => new TypeError('Failed to fetch');

describe('a failed attach round', () => {
  it.each<{ name: string; error: unknown; followed: string | null; exhausted?: boolean; step: AttachFailureStep }>([
    {
      name: 'the followed run failed: shown, result loaded, over',
      error: ended('run-1', 'failed', 'The agent crashed'),
      followed: 'run-1',
      step: { error: 'The agent crashed', reconnecting: false, cancelledWithEffects: false, activity: 'failed', loadsResult: true, then: 'run-ended' },
    },
    {
      name: 'the followed run was stopped after an effect',
      error: ended('run-1', 'cancelled', 'Stopped by the user'),
      followed: 'run-1',
      step: { error: null, reconnecting: false, cancelledWithEffects: true, activity: null, loadsResult: true, then: 'run-ended' },
    },
    {
      name: 'the followed run was stopped before any effect',
      error: ended('run-1', 'cancelled', CANCELLED_BEFORE_EFFECTS_TEXT),
      followed: 'run-1',
      step: { error: null, reconnecting: false, cancelledWithEffects: false, activity: null, loadsResult: true, then: 'run-ended' },
    },
    {
      name: 'the end of another run is a failure to retry',
      error: ended('run-0', 'failed', 'Old run failed'),
      followed: 'run-1',
      step: { error: 'Old run failed', reconnecting: false, cancelledWithEffects: false, activity: 'failed', loadsResult: true, then: 'retry' },
    },
    {
      name: 'the server unreachable: reconnecting, nothing shown',
      error: unreachable(),
      followed: 'run-1',
      step: { error: null, reconnecting: true, cancelledWithEffects: false, activity: 'running', loadsResult: false, then: 'retry' },
    },
    {
      name: 'the server unreachable after the last retry: shown, given up',
      error: unreachable(),
      followed: null,
      exhausted: true,
      step: { error: 'Failed to fetch', reconnecting: false, cancelledWithEffects: false, activity: 'failed', loadsResult: false, then: 'give-up' },
    },
    {
      name: 'a refused look-up before any run: the standard text when the error has none',
      error: new Error(''),
      followed: null,
      step: { error: 'The active agent run could not be recovered', reconnecting: false, cancelledWithEffects: false, activity: 'failed', loadsResult: false, then: 'retry' },
    },
  ])('$name', ({ error, followed, exhausted = false, step }) => {
    expect(attachFailureStep(error, followed, exhausted)).toEqual(step);
  });
});

describe('attach retries', () => {
  it('keeps one pending retry: a later one replaces it, and cancelling drops it', async () => {
    vi.useFakeTimers();
    const retries = new AttachRetries();
    const first = vi.fn();
    const second = vi.fn();
    retries.schedule(750, first);
    retries.schedule(1500, second);
    await vi.advanceTimersByTimeAsync(1500);
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledTimes(1);
    retries.schedule(750, first);
    retries.cancel();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(first).not.toHaveBeenCalled();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('waits longer after each round asked for and runs out after the limit, until reset', () => {
    const retries = new AttachRetries();
    const delays: number[] = [];
    while (!retries.exhausted) {
      delays.push(retries.delay());
      retries.asked();
    }
    expect(delays).toEqual([750, 1500, 3000, 5000, 5000, 5000]);
    retries.reset();
    expect(retries.exhausted).toBe(false);
    expect(retries.delay()).toBe(750);
  });
});
