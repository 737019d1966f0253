import { describe, expect, it } from 'vitest';
import { toastStackLayout } from './toastLayout';

describe('toastStackLayout', () => {
  it.each([
    { name: 'nothing drawn', heights: [], isExpanded: false, areaHeight: 0, offsets: [] },
    { name: 'collapsed: newest height plus 12 px per older toast', heights: [80, 40, 60], isExpanded: false, areaHeight: 104, offsets: [0, 12, 24] },
    { name: 'expanded: heights stacked with 12 px gaps', heights: [80, 40, 60], isExpanded: true, areaHeight: 204, offsets: [0, 92, 144] },
    { name: 'unmeasured toasts count as 56 px', heights: [undefined, 40], isExpanded: true, areaHeight: 108, offsets: [0, 68] },
  ])('$name', ({ heights, isExpanded, areaHeight, offsets }) => {
    expect(toastStackLayout(heights, isExpanded)).toEqual({ areaHeight, offsets });
  });
});
