import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { AnimatedTabList } from './AnimatedTabList';
import { installFakeMatchMedia } from '../../testing/fakeMatchMedia';
import { REDUCED_MOTION_QUERY } from '../appearance/useMediaQuery';

// jsdom lays nothing out: each element reports the box in its data-box attribute ("left width").
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    const [left = 0, width = 0] = (this.dataset.box ?? '0 0').split(' ').map(Number);
    return DOMRect.fromRect({ x: left, y: 0, width, height: 28 });
  });
});

function Tabs({ names = ['One', 'Two', 'Three'], disabled = [] as string[] }) {
  const [selected, setSelected] = useState(names[0]);
  return (
    <AnimatedTabList role="tablist" aria-label="Sections" data-box="0 300">
      {names.map((name, index) => (
        <button
          key={name}
          type="button"
          role="tab"
          aria-selected={selected === name}
          disabled={disabled.includes(name)}
          data-box={`${index * 100} 90`}
          onClick={() => setSelected(name)}
        >
          {name}
        </button>
      ))}
    </AnimatedTabList>
  );
}

const indicator = () => document.querySelector<HTMLElement>('[data-slot="tab-indicator"]');

describe('AnimatedTabList', () => {
  it('puts the indicator under the selected child and makes only that tab a keyboard stop', () => {
    render(<Tabs />);
    expect(indicator()?.style.transform).toBe('translateX(0px)');
    expect(indicator()?.style.width).toBe('90px');
    expect(indicator()).toHaveAttribute('aria-hidden', 'true');
    expect(screen.getAllByRole('tab').map((tab) => tab.getAttribute('tabindex'))).toEqual(['0', '-1', '-1']);
    fireEvent.click(screen.getByRole('tab', { name: 'Three' }));
    expect(indicator()?.style.transform).toBe('translateX(200px)');
    expect(screen.getAllByRole('tab').map((tab) => tab.getAttribute('tabindex'))).toEqual(['-1', '-1', '0']);
  });

  it('reads no layout in a render that leaves the selection where it was', () => {
    const { rerender } = render(<Tabs />);
    // The box each element reports, as set up above, with its calls counted from here.
    const reads = vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect');
    reads.mockClear();
    rerender(<Tabs />);
    expect(reads).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('tab', { name: 'Two' }));
    expect(indicator()?.style.transform).toBe('translateX(100px)');
  });

  it('follows a selection made by attribute alone, without a render of the list', async () => {
    render(
      <AnimatedTabList data-box="0 300">
        <a href="#a" data-box="0 90" aria-current="page">
          A
        </a>
        <a href="#b" data-box="120 60">
          B
        </a>
      </AnimatedTabList>,
    );
    expect(indicator()?.style.transform).toBe('translateX(0px)');
    const [first, second] = screen.getAllByRole('link');
    act(() => {
      first!.removeAttribute('aria-current');
      second!.setAttribute('aria-current', 'page');
    });
    await waitFor(() => {
      expect(indicator()?.style.transform).toBe('translateX(120px)');
    });
    expect(indicator()?.style.width).toBe('60px');
    act(() => {
      second!.removeAttribute('aria-current');
    });
    await waitFor(() => {
      expect(indicator()).toBeNull();
    });
  });

  it.each([
    { name: 'Right arrow on the last tab wraps to the first', from: 'Three', key: 'ArrowRight', modifiers: {}, to: 'One' },
    { name: 'Left arrow on the first tab wraps to the last', from: 'One', key: 'ArrowLeft', modifiers: {}, to: 'Three' },
    { name: 'Home goes to the first', from: 'Three', key: 'Home', modifiers: {}, to: 'One' },
    { name: 'End goes to the last', from: 'One', key: 'End', modifiers: {}, to: 'Three' },
    { name: 'Ctrl held does nothing', from: 'Three', key: 'ArrowRight', modifiers: { ctrlKey: true }, to: 'Three' },
    { name: 'Alt held does nothing', from: 'One', key: 'End', modifiers: { altKey: true }, to: 'One' },
    { name: 'Meta held does nothing', from: 'One', key: 'ArrowLeft', modifiers: { metaKey: true }, to: 'One' },
  ])('$name, and moving selects', ({ from, key, modifiers, to }) => {
    render(<Tabs />);
    const start = screen.getByRole('tab', { name: from });
    fireEvent.click(start);
    start.focus();
    fireEvent.keyDown(start, { key, ...modifiers });
    const target = screen.getByRole('tab', { name: to });
    expect(target).toHaveFocus();
    expect(target).toHaveAttribute('aria-selected', 'true');
  });

  it('skips disabled tabs, and leaves keys that another handler took', () => {
    render(<Tabs disabled={['Two']} />);
    const one = screen.getByRole('tab', { name: 'One' });
    one.focus();
    fireEvent.keyDown(one, { key: 'ArrowRight' });
    expect(screen.getByRole('tab', { name: 'Three' })).toHaveFocus();

    const three = screen.getByRole('tab', { name: 'Three' });
    three.addEventListener('keydown', (event) => event.preventDefault());
    fireEvent.keyDown(three, { key: 'ArrowRight' });
    expect(three).toHaveFocus();
  });

  it('moves the indicator without a transition under reduced motion', () => {
    installFakeMatchMedia({ [REDUCED_MOTION_QUERY]: false });
    const { unmount } = render(<Tabs />);
    expect(indicator()?.style.transition).toContain('transform 0.35s var(--ease-out)');
    unmount();
    installFakeMatchMedia({ [REDUCED_MOTION_QUERY]: true });
    render(<Tabs />);
    expect(indicator()?.style.transition).toBe('none');
  });
});
