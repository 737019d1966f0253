import { renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useMeasuredScrollMargin, useScrollMargin } from './useTableRowWindow';

/** An element whose box starts `top` pixels down the page. */
function placedAt(top: number): HTMLElement {
  const element = document.createElement('div');
  element.getBoundingClientRect = () => DOMRect.fromRect({ x: 0, y: top, width: 200, height: 20 });
  return element;
}

describe('the scroll margin of a list inside a scrolling area', () => {
  it('is null until measured for the list and area it is given, while the plain margin keeps the last measure', () => {
    const scroller = placedAt(100);
    scroller.scrollTop = 40;
    const first = placedAt(300);
    const second = placedAt(700);
    const seen: { measured: number | null; plain: number }[] = [];
    const { rerender } = renderHook(
      ({ start }: { start: HTMLElement | null }) => {
        const values = { measured: useMeasuredScrollMargin(start, scroller), plain: useScrollMargin(start, scroller) };
        seen.push(values);
        return values;
      },
      { initialProps: { start: null as HTMLElement | null } },
    );
    expect(seen).toEqual([{ measured: null, plain: 0 }]);

    seen.length = 0;
    rerender({ start: first });
    // The render that first gives the list knows nothing of where it stands: a list draws no rows there.
    expect(seen[0]).toEqual({ measured: null, plain: 0 });
    expect(seen.at(-1)).toEqual({ measured: 240, plain: 240 });

    seen.length = 0;
    rerender({ start: second });
    expect(seen[0]).toEqual({ measured: null, plain: 240 });
    expect(seen.at(-1)).toEqual({ measured: 640, plain: 640 });
  });
});
