// The surface tabs: selection and roving focus, the keys of the strip, closing with its focus
// hand-over, and reordering by drag (the order rule as a table, the press threshold and the
// swallowed click through the component).
import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { SurfaceTab } from './SurfaceTab';
import { SurfaceTabStrip } from './SurfaceTabStrip';
import { reorderedTabIds, type HorizontalBox } from './tabReorder';
import { useTabReorderDrag } from './useTabReorderDrag';

interface TabsProps {
  initial?: string[];
  initialSelected?: string;
  onReorder?: (ids: string[]) => void;
}

function Tabs({ initial = ['Alpha', 'Beta', 'Gamma'], initialSelected = 'Alpha', onReorder = () => undefined }: TabsProps) {
  const [ids, setIds] = useState(initial);
  const [selected, setSelected] = useState(initialSelected);
  const { getTabDragProps } = useTabReorderDrag(ids, (next) => {
    onReorder(next);
    setIds(next);
  });
  const close = (id: string) => {
    const index = ids.indexOf(id);
    const rest = ids.filter((other) => other !== id);
    setIds(rest);
    if (id === selected) setSelected(rest[Math.min(index, rest.length - 1)] ?? '');
  };
  return (
    <SurfaceTabStrip label="Surfaces" actions={<button type="button">Start</button>}>
      {ids.map((id) => (
        <SurfaceTab
          key={id}
          id={`tab-${id}`}
          label={id}
          selected={id === selected}
          closeLabel={`Close ${id}`}
          onSelect={() => setSelected(id)}
          onClose={() => close(id)}
          drag={getTabDragProps(id)}
        />
      ))}
    </SurfaceTabStrip>
  );
}

const tab = (name: string) => screen.getByRole('tab', { name });
const selectedTab = () => screen.getAllByRole('tab').find((element) => element.getAttribute('aria-selected') === 'true')?.textContent;
const order = () => screen.getAllByRole('tab').map((element) => element.textContent);

/** A pointer event as the browser sends it; jsdom's mouse events carry the coordinates. */
function pointer(target: EventTarget, type: string, x: number, y = 10): void {
  act(() => {
    target.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, button: 0, clientX: x, clientY: y }));
  });
}

describe('surface tabs', () => {
  it('makes only the selected tab a keyboard stop and selects on activation, not from the close button', () => {
    render(<Tabs />);
    expect(screen.getByRole('tablist', { name: 'Surfaces' })).toBeInTheDocument();
    expect(tab('Alpha')).toHaveAttribute('tabindex', '0');
    expect(tab('Beta')).toHaveAttribute('tabindex', '-1');
    fireEvent.click(tab('Beta'));
    expect(selectedTab()).toBe('Beta');
    expect(tab('Beta')).toHaveAttribute('tabindex', '0');
    fireEvent.click(screen.getByTitle('Close Gamma'));
    expect(order()).toEqual(['Alpha', 'Beta']);
    expect(selectedTab()).toBe('Beta');
  });

  it.each([
    ['ArrowRight from the last wraps to the first', 'Gamma', 'ArrowRight', 'Alpha'],
    ['ArrowLeft from the first wraps to the last', 'Alpha', 'ArrowLeft', 'Gamma'],
    ['ArrowRight moves to the next', 'Alpha', 'ArrowRight', 'Beta'],
    ['Home goes to the first', 'Gamma', 'Home', 'Alpha'],
    ['End goes to the last', 'Alpha', 'End', 'Gamma'],
  ])('%s, focusing and selecting it', (_name, from, key, to) => {
    render(<Tabs initialSelected={from} />);
    tab(from).focus();
    fireEvent.keyDown(tab(from), { key });
    expect(tab(to)).toHaveFocus();
    expect(selectedTab()).toBe(to);
  });

  it('closes the focused tab with Delete and hands the focus to the tab selected next', async () => {
    render(<Tabs initialSelected="Beta" />);
    tab('Beta').focus();
    fireEvent.keyDown(tab('Beta'), { key: 'Delete' });
    expect(order()).toEqual(['Alpha', 'Gamma']);
    await expect.poll(() => tab('Gamma')).toHaveFocus();
    expect(selectedTab()).toBe('Gamma');
  });

  it('leaves the focus alone when a close did not take it along', async () => {
    render(<Tabs initialSelected="Alpha" />);
    const start = screen.getByRole('button', { name: 'Start' });
    start.focus();
    fireEvent.click(screen.getByTitle('Close Beta'));
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(start).toHaveFocus();
  });
});

describe('reordering tabs by drag', () => {
  // Three tabs of 100 px side by side: middles at 50, 150 and 250.
  const boxes: Record<string, HorizontalBox> = { a: { left: 0, width: 100 }, b: { left: 100, width: 100 }, c: { left: 200, width: 100 } };
  const boxOf = (id: string) => boxes[id];

  it.each([
    ['the first before the second middle stays', 'a', 140, null],
    ['the first past the second middle swaps', 'a', 160, ['b', 'a', 'c']],
    ['the first past the third middle goes last', 'a', 260, ['b', 'c', 'a']],
    ['the third past the first middle goes first', 'c', 40, ['c', 'a', 'b']],
    ['the third between the middles moves one place', 'c', 120, ['a', 'c', 'b']],
    ['a tab not in the row', 'x', 0, null],
  ])('%s', (_name, dragged, x, expected) => {
    expect(reorderedTabIds(['a', 'b', 'c'], dragged, x, boxOf)).toEqual(expected);
  });

  it('selects on a press released within 6 px and starts no drag', () => {
    const onReorder = vi.fn();
    render(<Tabs onReorder={onReorder} />);
    pointer(tab('Gamma'), 'pointerdown', 250);
    pointer(window, 'pointermove', 254, 13);
    pointer(window, 'pointerup', 254, 13);
    fireEvent.click(tab('Gamma'));
    expect(onReorder).not.toHaveBeenCalled();
    expect(tab('Gamma').parentElement).not.toHaveAttribute('data-dragging');
    expect(selectedTab()).toBe('Gamma');
  });

  it('reports the whole order while dragging, marks the dragged tab and swallows the click that ends the drag', async () => {
    const onReorder = vi.fn();
    render(<Tabs onReorder={onReorder} />);
    const wrappers = screen.getAllByRole('tab').map((element) => element.parentElement as HTMLElement);
    wrappers.forEach((wrapper, index) => {
      wrapper.getBoundingClientRect = () => DOMRect.fromRect({ x: index * 100, y: 0, width: 100, height: 32 });
    });
    pointer(tab('Gamma'), 'pointerdown', 250);
    pointer(window, 'pointermove', 240);
    expect(tab('Gamma').parentElement).toHaveAttribute('data-dragging', 'true');
    pointer(window, 'pointermove', 40);
    expect(onReorder).toHaveBeenLastCalledWith(['Gamma', 'Alpha', 'Beta']);
    pointer(window, 'pointerup', 40);
    fireEvent.click(tab('Gamma'));
    expect(selectedTab()).toBe('Alpha');
    expect(order()).toEqual(['Gamma', 'Alpha', 'Beta']);
    // The next click is an ordinary one again.
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    fireEvent.click(tab('Gamma'));
    expect(selectedTab()).toBe('Gamma');
  });

  it('starts no drag from the close button', () => {
    const onReorder = vi.fn();
    render(<Tabs onReorder={onReorder} />);
    pointer(screen.getByTitle('Close Alpha'), 'pointerdown', 90);
    pointer(window, 'pointermove', 290);
    expect(onReorder).not.toHaveBeenCalled();
  });
});
