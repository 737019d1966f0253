import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ResizeHandle } from './ResizeHandle';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('ResizeHandle', () => {
  it.each([
    { name: 'two presses 400 ms apart are one double click and start one drag', gap: 400, drags: 1, doubleClicks: 1 },
    { name: 'two presses 500 ms apart still count as a double click', gap: 500, drags: 1, doubleClicks: 1 },
    { name: 'two presses 600 ms apart start two drags', gap: 600, drags: 2, doubleClicks: 0 },
  ])('$name', ({ gap, drags, doubleClicks }) => {
    const onPointerDown = vi.fn();
    const onDoubleClick = vi.fn();
    render(<ResizeHandle onPointerDown={onPointerDown} onDoubleClick={onDoubleClick} />);
    const handle = screen.getByRole('separator', { name: 'Resize panel' });
    fireEvent.pointerDown(handle);
    vi.advanceTimersByTime(gap);
    const second = fireEvent.pointerDown(handle);
    expect(onPointerDown).toHaveBeenCalledTimes(drags);
    expect(onDoubleClick).toHaveBeenCalledTimes(doubleClicks);
    // A double click cancels the press's default action.
    expect(second).toBe(doubleClicks === 0);
  });

  it('after a double click, the next press starts a drag again', () => {
    const onPointerDown = vi.fn();
    const onDoubleClick = vi.fn();
    render(<ResizeHandle onPointerDown={onPointerDown} onDoubleClick={onDoubleClick} />);
    const handle = screen.getByRole('separator');
    fireEvent.pointerDown(handle);
    fireEvent.pointerDown(handle);
    fireEvent.pointerDown(handle);
    expect(onDoubleClick).toHaveBeenCalledTimes(1);
    expect(onPointerDown).toHaveBeenCalledTimes(2);
  });

  it('without a double-click handler every press starts a drag', () => {
    const onPointerDown = vi.fn();
    render(<ResizeHandle onPointerDown={onPointerDown} />);
    const handle = screen.getByRole('separator');
    fireEvent.pointerDown(handle);
    fireEvent.pointerDown(handle);
    expect(onPointerDown).toHaveBeenCalledTimes(2);
  });

  it('states its values and orientation, and is focusable only with a key handler', () => {
    const { rerender } = render(<ResizeHandle orientation="horizontal" ariaLabel="Resize the list" valueNow={30} valueMin={10} valueMax={90} />);
    const handle = screen.getByRole('separator', { name: 'Resize the list' });
    expect(handle).toHaveAttribute('aria-orientation', 'horizontal');
    expect(handle).toHaveAttribute('aria-valuenow', '30');
    expect(handle).not.toHaveAttribute('tabindex');
    rerender(<ResizeHandle orientation="horizontal" ariaLabel="Resize the list" onKeyDown={() => undefined} />);
    expect(handle).toHaveAttribute('tabindex', '0');
  });

  it('shows its tooltip 300 ms after the pointer arrives, and hides it when it leaves', () => {
    render(<ResizeHandle tooltip="Drag to resize" />);
    const handle = screen.getByRole('separator');
    fireEvent.pointerEnter(handle);
    act(() => {
      vi.advanceTimersByTime(299);
    });
    expect(screen.queryByRole('tooltip')).toBeNull();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(screen.getByRole('tooltip')).toHaveTextContent('Drag to resize');
    fireEvent.pointerLeave(handle);
    expect(screen.queryByRole('tooltip')).toBeNull();
  });

  it('hides its tooltip and drops a pending one when pressed', () => {
    render(<ResizeHandle tooltip="Drag to resize" onPointerDown={() => undefined} />);
    const handle = screen.getByRole('separator');
    fireEvent.pointerEnter(handle);
    act(() => {
      vi.advanceTimersByTime(300);
    });
    fireEvent.pointerDown(handle);
    expect(screen.queryByRole('tooltip')).toBeNull();
    fireEvent.pointerEnter(handle);
    fireEvent.pointerDown(handle);
    act(() => {
      vi.advanceTimersByTime(1000);
    });
    expect(screen.queryByRole('tooltip')).toBeNull();
  });
});
