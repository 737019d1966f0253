import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Toaster } from './Toaster';
import { getToasts, resetToastsForTesting, toast } from './toastStore';

function advance(ms: number) {
  act(() => {
    vi.advanceTimersByTime(ms);
  });
}

const area = () => screen.getByRole('region', { name: 'Notifications' });
const drawnTitles = () => Array.from(area().querySelectorAll('[data-slot="toast"] p:first-child')).map((node) => node.textContent);

beforeEach(() => {
  vi.useFakeTimers();
  resetToastsForTesting();
});
afterEach(() => {
  act(() => resetToastsForTesting());
  vi.useRealTimers();
});

describe('Toaster', () => {
  it('draws the newest three, newest in front, and shows the older ones as the newer go', () => {
    render(<Toaster />);
    act(() => {
      for (const title of ['1', '2', '3', '4', '5']) toast.success(title, undefined, undefined, { persistent: true });
    });
    expect(drawnTitles()).toEqual(['5', '4', '3']);
    // Only the front toast is exposed to assistive technology while collapsed.
    expect(within(area()).getAllByRole('status').map((node) => node.textContent)).toEqual(['5']);
    for (const title of ['5', '4', '3']) {
      fireEvent.click(within(area()).getAllByRole('button', { name: 'Dismiss notification' })[0] as HTMLElement);
      expect(drawnTitles()).not.toContain(title);
    }
    expect(drawnTitles()).toEqual(['2', '1']);
  });

  it('announces successes politely and errors at once', () => {
    render(<Toaster />);
    act(() => {
      toast.success('Saved');
    });
    expect(screen.getByRole('status')).toHaveTextContent('Saved');
    act(() => {
      toast.error('Failed', 'The disk is full');
    });
    expect(screen.getByRole('alert')).toHaveTextContent('FailedThe disk is full');
  });

  it('runs the action while the toast is listed, then removes it, then calls onDismiss', () => {
    const calls: string[] = [];
    render(<Toaster />);
    act(() => {
      toast.success(
        'Deleted',
        undefined,
        { label: 'Undo', onClick: () => calls.push(`action:${String(getToasts().length)}`) },
        { onDismiss: () => calls.push(`dismissed:${String(getToasts().length)}`) },
      );
    });
    advance(60_000);
    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    expect(calls).toEqual(['action:1', 'dismissed:0']);
    expect(screen.queryByText('Deleted')).toBeNull();
  });

  it('holds the timers while the pointer is over the area, including toasts added meanwhile', () => {
    render(<Toaster />);
    act(() => {
      toast.success('First');
    });
    advance(3_000);
    fireEvent.pointerEnter(area());
    expect(area()).toHaveAttribute('data-expanded', 'true');
    act(() => {
      toast.error('Second');
    });
    advance(10_000);
    expect(drawnTitles()).toEqual(['Second', 'First']);
    fireEvent.pointerLeave(area());
    advance(1_000);
    expect(drawnTitles()).toEqual(['Second']);
    advance(3_000);
    expect(screen.queryByRole('region', { name: 'Notifications' })?.querySelectorAll('[data-slot="toast"]')).toHaveLength(0);
  });

  it('holds the timers while focus is inside and resumes when the area unmounts', () => {
    const { unmount } = render(<Toaster />);
    act(() => {
      toast.success('Saved');
    });
    fireEvent.focus(screen.getByRole('button', { name: 'Dismiss notification' }));
    advance(10_000);
    expect(drawnTitles()).toEqual(['Saved']);
    unmount();
    render(<Toaster />);
    advance(4_000);
    expect(drawnTitles()).toEqual([]);
  });
});
