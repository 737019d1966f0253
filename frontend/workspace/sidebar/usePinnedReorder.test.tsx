import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { usePinnedReorder, type PinnedDragProps } from './usePinnedReorder';

interface Recorded {
  previews: string[][];
  commits: string[][];
  clicks: string[];
  /** The distinct drag props each key was rendered with. */
  dragProps: Map<string, Set<PinnedDragProps>>;
}

// Rows of 32 px stacked in their DOM order, since jsdom lays nothing out.
const ROW_HEIGHT = 32;
function boxOf(element: Element) {
  const rows = [...(element.parentElement?.children ?? [])];
  const top = rows.indexOf(element) * ROW_HEIGHT;
  return { top, bottom: top + ROW_HEIGHT, left: 0, right: 200, width: 200, height: ROW_HEIGHT, x: 0, y: top, toJSON: () => ({}) } as DOMRect;
}

function List({ initial, recorded }: { initial: string[]; recorded: Recorded }) {
  const [order, setOrder] = useState<readonly string[]>(initial);
  const { getItemDragProps, isReordering } = usePinnedReorder(
    order,
    (next) => {
      recorded.previews.push([...next]);
      setOrder(next);
    },
    (next) => {
      recorded.commits.push([...next]);
      setOrder(next);
    },
  );
  return (
    <ul data-testid="list" data-reordering={isReordering || undefined}>
      {order.map((key) => {
        const drag = getItemDragProps(key);
        recorded.dragProps.set(key, (recorded.dragProps.get(key) ?? new Set()).add(drag));
        return (
          <li
            key={key}
            ref={(element) => {
              if (element) element.getBoundingClientRect = () => boxOf(element);
              drag.setItemRef(element);
            }}
            data-testid={`row-${key}`}
            data-dragging={drag.dragging || undefined}
            onPointerDown={drag.onPointerDown}
            onPointerMove={drag.onPointerMove}
            onPointerUp={drag.onPointerUp}
            onPointerCancel={drag.onPointerCancel}
            onClickCapture={drag.onClickCapture}
          >
            {drag.reorderable ? <button type="button" data-drag-source="" data-drag-handle="" aria-label={`move ${key}`} onKeyDown={drag.onReorderKeyDown} /> : null}
            <a href={`#${key}`} data-drag-source="" onClick={(event) => {
              event.preventDefault();
              recorded.clicks.push(key);
            }}>
              {key}
            </a>
            <button type="button" data-pinned-action="" aria-label={`options ${key}`} />
            <ul>
              <li data-testid={`tree-${key}`}>nested</li>
            </ul>
          </li>
        );
      })}
    </ul>
  );
}

function setUp(initial = ['a', 'b', 'c']) {
  const recorded: Recorded = { previews: [], commits: [], clicks: [], dragProps: new Map() };
  render(<List initial={initial} recorded={recorded} />);
  const rows = () => screen.getAllByTestId(/^row-/);
  // The order shown: a drag moves the rows by transforms only, from their places in the document.
  const shownTop = (row: HTMLElement, index: number) => index * ROW_HEIGHT + Number(/translateY\((-?[\d.]+)px\)/.exec(row.style.transform)?.[1] ?? 0);
  const order = () =>
    rows()
      .map((row, index) => ({ key: row.dataset.testid?.slice(4), top: shownTop(row, index) }))
      .sort((left, right) => left.top - right.top)
      .map((row) => row.key);
  const documentOrder = () => rows().map((row) => row.dataset.testid?.slice(4));
  return { recorded, order, documentOrder };
}

const pointer = (clientY: number) => ({ pointerId: 1, button: 0, clientY, isPrimary: true });

afterEach(() => {
  document.body.querySelectorAll('[data-testid="pinned-drag-ghost"]').forEach((ghost) => ghost.remove());
});

describe('reordering the pinned list with keys', () => {
  it('ArrowUp on the second handle makes it first and stores the order at once', () => {
    const { recorded, order } = setUp();
    fireEvent.keyDown(screen.getByRole('button', { name: 'move b' }), { key: 'ArrowUp' });
    expect(order()).toEqual(['b', 'a', 'c']);
    expect(recorded.commits).toEqual([['b', 'a', 'c']]);
  });

  it('does nothing at the ends of the list', () => {
    const { recorded, order } = setUp();
    fireEvent.keyDown(screen.getByRole('button', { name: 'move a' }), { key: 'ArrowUp' });
    fireEvent.keyDown(screen.getByRole('button', { name: 'move c' }), { key: 'ArrowDown' });
    expect(order()).toEqual(['a', 'b', 'c']);
    expect(recorded.commits).toEqual([]);
  });

  it('ignores keys while a pointer drag runs', () => {
    const { recorded, order } = setUp();
    const row = screen.getByTestId('row-c');
    fireEvent.pointerDown(screen.getByRole('button', { name: 'move c' }), pointer(80));
    fireEvent.pointerMove(row, pointer(60));
    fireEvent.keyDown(screen.getByRole('button', { name: 'move a' }), { key: 'ArrowDown' });
    expect(recorded.commits).toEqual([]);
    expect(order()).toEqual(['a', 'b', 'c']);
  });

  it('shows no handle for a list of one', () => {
    setUp(['a']);
    expect(screen.queryByRole('button', { name: 'move a' })).toBeNull();
  });
});

describe('reordering the pinned list with the pointer', () => {
  it('does not drag or swallow the click under 10 px of movement', () => {
    const { recorded } = setUp();
    const link = screen.getByRole('link', { name: 'b' });
    fireEvent.pointerDown(link, pointer(48));
    fireEvent.pointerMove(link, pointer(56));
    fireEvent.pointerUp(link, pointer(56));
    fireEvent.click(link);
    expect(recorded.previews).toEqual([]);
    expect(recorded.clicks).toEqual(['b']);
    expect(document.querySelector('[data-testid="pinned-drag-ghost"]')).toBeNull();
  });

  it.each([
    ['the menu button', (key: string) => screen.getByRole('button', { name: `options ${key}` })],
    ['the unfolded tree inside the row', (key: string) => screen.getByTestId(`tree-${key}`)],
  ])('never drags from a press on %s', (_name, pressed) => {
    const { recorded } = setUp();
    fireEvent.pointerDown(pressed('c'), pointer(80));
    fireEvent.pointerMove(screen.getByTestId('row-c'), pointer(0));
    expect(recorded.previews).toEqual([]);
    expect(document.querySelector('[data-testid="pinned-drag-ghost"]')).toBeNull();
  });

  it('moves the row under the pointer with a ghost, commits once on release and swallows one click', () => {
    const { recorded, order, documentOrder } = setUp();
    const link = screen.getByRole('link', { name: 'c' });
    fireEvent.pointerDown(link, pointer(80));
    fireEvent.pointerMove(screen.getByTestId('row-c'), pointer(5));
    expect(document.querySelector('[data-testid="pinned-drag-ghost"]')).not.toBeNull();
    expect(screen.getByTestId('row-c').dataset.dragging).toBe('true');
    // The list, not each row, shows that a drag runs (its rows' text stops scrolling by it).
    expect(screen.getByTestId('list').dataset.reordering).toBe('true');
    expect(order()).toEqual(['c', 'a', 'b']);
    // Shown by transforms alone: nothing is previewed and no row moves in the document.
    expect(documentOrder()).toEqual(['a', 'b', 'c']);
    expect(recorded.previews).toEqual([]);
    fireEvent.pointerUp(screen.getByTestId('row-c'), pointer(5));
    expect(screen.getByTestId('list').dataset.reordering).toBeUndefined();
    expect(recorded.commits).toEqual([['c', 'a', 'b']]);
    // The handed-over order stands in the document, and the rows keep no transform or slide.
    expect(documentOrder()).toEqual(['c', 'a', 'b']);
    expect(screen.getAllByTestId(/^row-/).map((row) => row.style.transform + row.style.transition)).toEqual(['', '', '']);
    fireEvent.click(screen.getByRole('link', { name: 'c' }));
    expect(recorded.clicks).toEqual([]);
    fireEvent.click(screen.getByRole('link', { name: 'c' }));
    expect(recorded.clicks).toEqual(['c']);
  });

  it('restores the order of the press on a cancel and stores nothing', () => {
    const { recorded, order, documentOrder } = setUp();
    fireEvent.pointerDown(screen.getByRole('link', { name: 'a' }), pointer(16));
    fireEvent.pointerMove(screen.getByTestId('row-a'), pointer(90));
    expect(order()).toEqual(['b', 'c', 'a']);
    act(() => {
      fireEvent.pointerCancel(screen.getByTestId('row-a'), pointer(90));
    });
    expect(order()).toEqual(['a', 'b', 'c']);
    expect(documentOrder()).toEqual(['a', 'b', 'c']);
    expect(screen.getAllByTestId(/^row-/).map((row) => row.style.transform)).toEqual(['', '', '']);
    expect(recorded.commits).toEqual([]);
    expect(document.querySelector('[data-testid="pinned-drag-ghost"]')).toBeNull();
  });

  it.each([
    ['release', (row: HTMLElement) => fireEvent.pointerUp(row, pointer(5)), ['c', 'a', 'b']],
    ['cancel', (row: HTMLElement) => fireEvent.pointerCancel(row, pointer(5)), ['a', 'b', 'c']],
  ])('keeps the focus out of the dragged row until the %s, then gives it back to the pressed link', (_name, end, finalOrder) => {
    const { order } = setUp();
    const link = screen.getByRole('link', { name: 'c' });
    link.focus();
    fireEvent.pointerDown(link, pointer(80));
    fireEvent.pointerMove(screen.getByTestId('row-c'), pointer(40));
    fireEvent.pointerMove(screen.getByTestId('row-c'), pointer(5));
    expect(order()).toEqual(['c', 'a', 'b']);
    // A moved row that holds the focus would have React focus it again after each order change.
    expect(screen.getByTestId('row-c').contains(document.activeElement)).toBe(false);
    act(() => {
      end(screen.getByTestId('row-c'));
    });
    expect(order()).toEqual(finalOrder);
    expect(document.activeElement).toBe(screen.getByRole('link', { name: 'c' }));
  });

  it('hands each row the same props until its own drag state changes, so a reorder need not redraw the rows', () => {
    const { recorded, order } = setUp();
    const distinct = () => Object.fromEntries([...recorded.dragProps].map(([key, props]) => [key, props.size]));
    fireEvent.keyDown(screen.getByRole('button', { name: 'move b' }), { key: 'ArrowUp' });
    expect(order()).toEqual(['b', 'a', 'c']);
    expect(distinct()).toEqual({ a: 1, b: 1, c: 1 });

    // Only the dragged row is handed new props, as its drag starts and as it ends.
    fireEvent.pointerDown(screen.getByRole('link', { name: 'c' }), pointer(80));
    fireEvent.pointerMove(screen.getByTestId('row-c'), pointer(40));
    fireEvent.pointerMove(screen.getByTestId('row-c'), pointer(5));
    expect(order()).toEqual(['c', 'b', 'a']);
    expect(distinct()).toEqual({ a: 1, b: 1, c: 2 });
    act(() => {
      fireEvent.pointerUp(screen.getByTestId('row-c'), pointer(5));
    });
    expect(distinct()).toEqual({ a: 1, b: 1, c: 3 });
    expect([...(recorded.dragProps.get('c') ?? [])].map((props) => props.dragging)).toEqual([false, true, false]);
    // The handlers stay the same for good: the row's element is not handed over again.
    const [before, during] = [...(recorded.dragProps.get('c') ?? [])];
    expect(during?.setItemRef).toBe(before?.setItemRef);
    expect(during?.onPointerDown).toBe(before?.onPointerDown);
  });
});
