import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { dismissToast, getToasts, pauseToastTimers, resetToastsForTesting, resumeToastTimers, subscribeToToasts, toast } from './toastStore';

const titles = () => getToasts().map((item) => item.title);

beforeEach(() => {
  vi.useFakeTimers();
  resetToastsForTesting();
});
afterEach(() => {
  resetToastsForTesting();
  vi.useRealTimers();
});

describe('toast timers', () => {
  it('dismisses after the default 4 s, or after durationMs', () => {
    toast.success('Saved');
    toast.error('Failed', undefined, undefined, { durationMs: 60_000 });
    vi.advanceTimersByTime(3_999);
    expect(titles()).toEqual(['Saved', 'Failed']);
    vi.advanceTimersByTime(1);
    expect(titles()).toEqual(['Failed']);
    vi.advanceTimersByTime(55_999);
    expect(titles()).toEqual(['Failed']);
    vi.advanceTimersByTime(1);
    expect(titles()).toEqual([]);
  });

  it.each([
    ['an action', () => toast.success('Undo?', undefined, { label: 'Undo', onClick: () => undefined })],
    ['persistent', () => toast.error('Offline', 'Reconnecting', undefined, { persistent: true })],
  ])('keeps a toast with %s until it is dismissed', (_name, add) => {
    const id = add();
    vi.advanceTimersByTime(600_000);
    expect(getToasts().map((item) => item.id)).toEqual([id]);
    dismissToast(id);
    expect(getToasts()).toEqual([]);
  });

  it('keeps the remaining time while paused', () => {
    toast.success('Saved');
    vi.advanceTimersByTime(3_000);
    pauseToastTimers();
    vi.advanceTimersByTime(10_000);
    expect(titles()).toEqual(['Saved']);
    resumeToastTimers();
    vi.advanceTimersByTime(999);
    expect(titles()).toEqual(['Saved']);
    vi.advanceTimersByTime(1);
    expect(titles()).toEqual([]);
  });

  it('gives a toast added while paused its whole duration after the resume', () => {
    pauseToastTimers();
    toast.error('Failed');
    vi.advanceTimersByTime(20_000);
    resumeToastTimers();
    vi.advanceTimersByTime(3_999);
    expect(titles()).toEqual(['Failed']);
    vi.advanceTimersByTime(1);
    expect(titles()).toEqual([]);
  });

  it('counts a paused toast that ran out as due at once on resume', () => {
    toast.success('Saved', undefined, undefined, { durationMs: 100 });
    vi.advanceTimersByTime(100);
    toast.success('Again', undefined, undefined, { durationMs: 100 });
    vi.advanceTimersByTime(60);
    pauseToastTimers();
    vi.advanceTimersByTime(1_000);
    resumeToastTimers();
    vi.advanceTimersByTime(39);
    expect(titles()).toEqual(['Again']);
    vi.advanceTimersByTime(1);
    expect(titles()).toEqual([]);
  });
});

describe('toast list', () => {
  it('numbers toasts from a counter that is never reused and keeps the newest last', () => {
    const first = toast.success('One');
    dismissToast(first);
    const second = toast.error('Two', 'details');
    const third = toast.success('Three');
    expect(second).toBeGreaterThan(first);
    expect(getToasts()).toEqual([
      expect.objectContaining({ id: second, kind: 'error', title: 'Two', description: 'details' }),
      expect.objectContaining({ id: third, kind: 'success', title: 'Three' }),
    ]);
  });

  it('notifies subscribers, then calls onDismiss once; unknown ids do nothing', () => {
    const events: string[] = [];
    const onDismiss = vi.fn(() => events.push('onDismiss'));
    const unsubscribe = subscribeToToasts(() => events.push(`list:${getToasts().length}`));
    const id = toast.success('Saved', undefined, undefined, { onDismiss });
    dismissToast(id);
    dismissToast(id);
    dismissToast(9_999);
    vi.advanceTimersByTime(10_000);
    unsubscribe();
    expect(events).toEqual(['list:1', 'list:0', 'onDismiss']);
  });

  it('calls onDismiss when the timer dismisses the toast', () => {
    const onDismiss = vi.fn();
    toast.error('Failed', undefined, undefined, { onDismiss });
    vi.advanceTimersByTime(4_000);
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });
});
