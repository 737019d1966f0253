// A row's text measures itself from the resize observer's reports, not as it mounts: a list that
// draws many rows at once must not read the page's layout once per row.
import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SidebarOverflowText } from './SidebarOverflowText';

// The widths the page would lay out: the text's and its box's.
let widths = { text: 100, box: 100 };
let report: (() => void) | null = null;
let layoutReads = 0;

class ReportingResizeObserver {
  private readonly observed = new Set<Element>();
  constructor(private readonly callback: ResizeObserverCallback) {
    report = () => this.callback([...this.observed].map((target) => ({ target }) as ResizeObserverEntry), this);
  }
  observe(target: Element): void {
    this.observed.add(target);
  }
  unobserve(target: Element): void {
    this.observed.delete(target);
  }
  disconnect(): void {
    this.observed.clear();
  }
}

beforeEach(() => {
  widths = { text: 100, box: 100 };
  report = null;
  layoutReads = 0;
  vi.stubGlobal('ResizeObserver', ReportingResizeObserver);
  vi.spyOn(HTMLElement.prototype, 'scrollWidth', 'get').mockImplementation(() => {
    layoutReads += 1;
    return widths.text;
  });
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockImplementation(() => {
    layoutReads += 1;
    return widths.box;
  });
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const box = (container: HTMLElement) => container.querySelector<HTMLElement>('[data-slot="sidebar-overflow-text"]');

describe('a sidebar row’s text', () => {
  it('reads no layout as many of them mount, and is measured by the observer’s first report', () => {
    widths = { text: 148, box: 100 };
    const { container } = render(
      <ul>
        {Array.from({ length: 20 }, (_, index) => (
          <li key={index}>
            <SidebarOverflowText>{`Reconciliation ${String(index)} for account 4000`}</SidebarOverflowText>
          </li>
        ))}
      </ul>,
    );
    expect(layoutReads).toBe(0);
    expect(container.querySelectorAll('[data-overflowing]')).toHaveLength(0);

    act(() => report?.());
    const first = box(container);
    expect(container.querySelectorAll('[data-overflowing]')).toHaveLength(20);
    expect(first).toHaveAttribute('data-marquee');
    expect(first?.style.getPropertyValue('--sidebar-marquee-shift')).toBe('-48px');
    expect(first?.style.getPropertyValue('--sidebar-marquee-duration')).toBe('2000ms');
  });

  it.each([
    ['fits exactly', 100, false],
    ['overflows by the tolerance only', 102, false],
    ['overflows by more', 103, true],
  ])('is marked by the observer when the text %s, and unmarked when a later report finds it fits', (_case, text, overflowing) => {
    const { container } = render(<SidebarOverflowText>Budget review</SidebarOverflowText>);
    widths = { text, box: 100 };
    act(() => report?.());
    expect(box(container)?.hasAttribute('data-overflowing')).toBe(overflowing);
    expect(box(container)?.hasAttribute('data-marquee')).toBe(overflowing);

    widths = { text: 80, box: 100 };
    act(() => report?.());
    expect(box(container)).not.toHaveAttribute('data-overflowing');
    expect(box(container)?.style.getPropertyValue('--sidebar-marquee-shift')).toBe('');
  });

  it('measures again at once when its text changes, which leaves its box’s size alone', () => {
    const { container, rerender } = render(<SidebarOverflowText>Budget</SidebarOverflowText>);
    act(() => report?.());
    expect(box(container)).not.toHaveAttribute('data-overflowing');

    widths = { text: 160, box: 100 };
    rerender(<SidebarOverflowText>Budget review for the whole of the year</SidebarOverflowText>);
    expect(box(container)).toHaveAttribute('data-overflowing');
    expect(box(container)?.style.getPropertyValue('--sidebar-marquee-shift')).toBe('-60px');
  });

  it('keeps its marks when it renders again for another reason', () => {
    const { container, rerender } = render(<SidebarOverflowText className="flex-1">Budget</SidebarOverflowText>);
    widths = { text: 160, box: 100 };
    act(() => report?.());
    rerender(<SidebarOverflowText className="min-w-0 flex-1">Budget</SidebarOverflowText>);
    expect(box(container)).toHaveAttribute('data-overflowing');
    expect(box(container)?.style.getPropertyValue('--sidebar-marquee-shift')).toBe('-60px');
  });
});
