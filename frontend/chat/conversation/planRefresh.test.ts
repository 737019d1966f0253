import { afterEach, describe, expect, it, vi } from 'vitest';
import { ResultRefreshRecovery } from '../controller/resultRefreshRecovery';
import { refreshPlan } from './planRefresh';

afterEach(() => {
  vi.useRealTimers();
});

const serverError = () => Object.assign(new Error('Could not refresh agent context (agent-plan, HTTP 503)'), { status: 503 });

function recoveryWithNotice() {
  const recovery = new ResultRefreshRecovery();
  const notice: boolean[] = [];
  recovery.subscribe(() => notice.push(recovery.isRecovering));
  return { recovery, notice, recover: recovery.recover.bind(recovery) };
}

describe('the plan read after "plan-updated"', () => {
  it('fails twice, then succeeds: one notice, and the reads asked for meanwhile merge into one more', async () => {
    vi.useFakeTimers();
    const { notice, recover } = recoveryWithNotice();
    const plans: string[] = [];
    let tries = 0;
    const readPlan = vi.fn(() => {
      tries += 1;
      if (tries <= 2) return Promise.reject(serverError());
      plans.push(`plan v${String(tries)}`);
      return Promise.resolve();
    });
    const first = refreshPlan(recover, readPlan);
    await vi.advanceTimersByTimeAsync(0);
    expect(notice).toEqual([true]);
    // Two more "plan-updated" while the first read is still being recovered.
    const second = refreshPlan(recover, readPlan);
    const third = refreshPlan(recover, readPlan);
    await vi.advanceTimersByTimeAsync(10_000);
    await Promise.all([first, second, third]);
    expect(readPlan).toHaveBeenCalledTimes(4);
    expect(plans).toEqual(['plan v3', 'plan v4']);
    expect(notice).toEqual([true, false]);
  });

  it.each([
    { name: 'a refusal is not asked again', error: Object.assign(new Error('forbidden'), { status: 403 }), reads: 1 },
    { name: 'a network failure is asked again', error: new TypeError('Failed to fetch'), reads: 2 },
    { name: 'a busy server is asked again', error: Object.assign(new Error('busy'), { status: 429 }), reads: 2 },
  ])('$name, and the failure never reaches the view', async ({ error, reads }) => {
    vi.useFakeTimers();
    const { recover } = recoveryWithNotice();
    const readPlan = vi.fn().mockRejectedValueOnce(error).mockResolvedValue(undefined);
    const done = refreshPlan(recover, readPlan);
    await vi.advanceTimersByTimeAsync(1_000);
    await expect(done).resolves.toBeUndefined();
    expect(readPlan).toHaveBeenCalledTimes(reads);
  });

  it('stops when the view leaves the chat, without a notice left on', async () => {
    const { recovery, notice, recover } = recoveryWithNotice();
    const readPlan = vi.fn(() => Promise.reject(serverError()));
    const done = refreshPlan(recover, readPlan);
    await expect.poll(() => recovery.isRecovering).toBe(true);
    recovery.restart();
    await done;
    expect(notice.at(-1)).toBe(false);
    expect(readPlan).toHaveBeenCalledTimes(1);
  });
});
