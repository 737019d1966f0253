import { describe, expect, it, vi } from 'vitest';
import { ensureActiveOrganization, signInWithPassword } from './signInFlow';

describe('signInWithPassword', () => {
  it.each([
    { name: 'a refusal', error: { code: 'INVALID_EMAIL_OR_PASSWORD' }, outcome: { kind: 'rejected', error: { code: 'INVALID_EMAIL_OR_PASSWORD' } } },
    { name: 'a refusal without code', error: { code: 'UNKNOWN' }, outcome: { kind: 'rejected', error: { code: 'UNKNOWN' } } },
    { name: 'an unverified address', error: { code: 'EMAIL_VERIFICATION_REQUIRED' }, outcome: { kind: 'verification-required' } },
  ])('answers $name without reading the session', async ({ error, outcome }) => {
    const read = vi.fn(() => Promise.resolve(true));
    expect(await signInWithPassword(() => Promise.resolve(error), read)).toEqual(outcome);
    expect(read).not.toHaveBeenCalled();
  });

  it.each([
    { name: 'the first read finds the session', reads: [true], outcome: 'authenticated', calls: 1 },
    { name: 'the second read finds it after an empty one', reads: [false, true], outcome: 'authenticated', calls: 2 },
    { name: 'the second read finds it after a failed one', reads: ['throw', true], outcome: 'authenticated', calls: 2 },
    { name: 'two empty reads', reads: [false, false], outcome: 'sync-failed', calls: 2 },
    { name: 'two failed reads', reads: ['throw', 'throw'], outcome: 'sync-failed', calls: 2 },
  ])('after an accepted sign-in, $name', async ({ reads, outcome, calls }) => {
    const answers = [...reads];
    const read = vi.fn(() => {
      const next = answers.shift();
      return next === 'throw' ? Promise.reject(new Error('offline')) : Promise.resolve(next === true);
    });
    expect((await signInWithPassword(() => Promise.resolve(null), read)).kind).toBe(outcome);
    expect(read).toHaveBeenCalledTimes(calls);
  });
});

describe('ensureActiveOrganization', () => {
  it.each([
    { name: 'an active organization', active: 'o1', list: [{ id: 'o1' }, { id: 'o2' }], outcome: 'ok', activated: [] },
    { name: 'several and none active', active: null, list: [{ id: 'o1' }, { id: 'o2' }], outcome: 'choose', activated: [] },
    { name: 'exactly one and none active', active: null, list: [{ id: 'o1' }], outcome: 'activated', activated: ['o1'] },
    { name: 'no organization', active: null, list: [], outcome: 'none', activated: [] },
  ])('$name gives $outcome', async ({ active, list, outcome, activated }) => {
    const activate = vi.fn<(id: string) => Promise<void>>(() => Promise.resolve());
    expect(await ensureActiveOrganization(active, list, activate)).toBe(outcome);
    expect(activate.mock.calls.map(([id]) => id)).toEqual(activated);
  });

  it('lets a failed activation reach the caller', async () => {
    await expect(ensureActiveOrganization(null, [{ id: 'o1' }], () => Promise.reject(new Error('refused')))).rejects.toThrow('refused');
  });
});
