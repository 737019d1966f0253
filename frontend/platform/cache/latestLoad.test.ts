import { describe, expect, it } from 'vitest';
import { createLatestLoad } from './latestLoad';

/** A latest load over answers that the test settles by hand, with what it took and heard. */
function scripted() {
  const answers: { signal: AbortSignal; resolve: (value: string) => void; reject: (error: unknown) => void }[] = [];
  const taken: string[] = [];
  const failures: unknown[] = [];
  const latest = createLatestLoad<string>({
    load: (signal) => new Promise((resolve, reject) => answers.push({ signal, resolve, reject })),
    take: (value) => taken.push(value),
    fail: (error) => failures.push(error),
  });
  const started = async (count: number) => {
    while (answers.length < count) await Promise.resolve();
  };
  return { latest, answers, taken, failures, started };
}

describe('createLatestLoad', () => {
  it('shares one load between callers and takes its answer once', async () => {
    const { latest, answers, taken, started } = scripted();
    const first = latest.run();
    const second = latest.run();
    expect(second).toBe(first);
    expect(latest.running()).toBe(first);
    await started(1);
    answers[0]?.resolve('Ledger');
    await expect(first).resolves.toBe(true);
    expect(taken).toEqual(['Ledger']);
    expect(latest.running()).toBeNull();
  });

  it.each([
    { outcome: 'answers', settle: (answer: { resolve: (value: string) => void }) => answer.resolve('Late') },
    { outcome: 'fails', settle: (answer: { reject: (error: unknown) => void }) => answer.reject(new Error('Broken')) },
  ])('takes nothing of a dropped load that $outcome late, and aborts it', async ({ settle }) => {
    const { latest, answers, taken, failures, started } = scripted();
    const dropped = latest.run();
    await started(1);
    latest.drop();
    expect(answers[0]?.signal.aborted).toBe(true);
    const next = latest.run();
    expect(next).not.toBe(dropped);
    await started(2);
    settle(answers[0]!);
    await expect(dropped).resolves.toBe(false);
    answers[1]?.resolve('Fresh');
    await expect(next).resolves.toBe(true);
    expect(taken).toEqual(['Fresh']);
    expect(failures).toEqual([]);
    expect(latest.running()).toBeNull();
  });

  it('hears the failure of a load that was not dropped, even one that throws at once', async () => {
    const failures: unknown[] = [];
    const latest = createLatestLoad<string>({
      load: () => {
        throw new Error('Broken at once');
      },
      take: () => undefined,
      fail: (error) => failures.push(error),
    });
    await expect(latest.run()).resolves.toBe(false);
    expect(failures).toEqual([new Error('Broken at once')]);
    expect(latest.running()).toBeNull();
  });
});
