import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { GlobalTruncationTooltip } from './GlobalTruncationTooltip';
import { findTruncatedElement, placeTruncationTooltip } from './truncation';

function advance(ms: number) {
  act(() => {
    vi.advanceTimersByTime(ms);
  });
}

const CUT = 'overflow:hidden;text-overflow:ellipsis;white-space:nowrap';

function page(html: string): HTMLElement {
  const root = document.createElement('div');
  root.innerHTML = html;
  document.body.append(root);
  return root;
}

/** Makes the element's content 200 px wide in a 100 px box (or fit when `isCut` is false). */
function setOverflow(element: Element, isCut: boolean) {
  Object.defineProperty(element, 'scrollWidth', { configurable: true, value: isCut ? 200 : 100 });
  Object.defineProperty(element, 'clientWidth', { configurable: true, value: 100 });
  Object.defineProperty(element, 'scrollHeight', { configurable: true, value: 20 });
  Object.defineProperty(element, 'clientHeight', { configurable: true, value: 20 });
  element.getBoundingClientRect = () => DOMRect.fromRect({ x: 40, y: 300, width: 100, height: 20 });
}

beforeEach(() => {
  // No text measuring in the test document: the box sizes above decide.
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
});
afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
  vi.restoreAllMocks();
});

describe('findTruncatedElement', () => {
  it.each([
    { name: 'the cut element itself', html: `<span id="t" data-expect style="${CUT}">Long</span>` },
    { name: 'a cut ancestor of the target', html: `<td data-expect style="${CUT}"><b><i id="t">Long</i></b></td>` },
    { name: 'a line-clamped element', html: `<p data-expect style="-webkit-line-clamp:2;overflow:hidden"><span id="t">Long</span></p>` },
    { name: 'none when the cut element has a title', html: `<span title="Long" style="${CUT}"><b id="t">Long</b></span>` },
    { name: 'none inside TruncatedText', html: `<span data-truncated-text style="${CUT}"><b id="t">Long</b></span>` },
    { name: 'none inside an opted-out area', html: `<div data-no-truncation-tooltip><span id="t" style="${CUT}">Long</span></div>` },
    { name: 'none for a text field', html: `<input id="t" style="${CUT}" value="Long">` },
    { name: 'none for an editable element', html: `<div contenteditable="true" id="t" style="${CUT}">Long</div>` },
    { name: 'none beyond four ancestors', html: `<div style="${CUT}"><a><b><i><s><u id="t">Long</u></s></i></b></a></div>` },
  ])('$name', ({ html }) => {
    const root = page(html);
    expect(findTruncatedElement(root.querySelector('#t'))).toBe(root.querySelector('[data-expect]'));
  });
});

describe('placeTruncationTooltip', () => {
  const tooltip = { width: 200, height: 30 };
  it.each([
    { name: 'above with room to spare', anchor: { top: 100, bottom: 120, left: 50 }, expected: { top: 66, left: 50 } },
    { name: 'below when less than 8 px would stay above', anchor: { top: 41, bottom: 61, left: 50 }, expected: { top: 65, left: 50 } },
    { name: 'above at exactly 8 px', anchor: { top: 42, bottom: 62, left: 50 }, expected: { top: 8, left: 50 } },
    { name: 'moved left to stay inside the right edge', anchor: { top: 100, bottom: 120, left: 900 }, expected: { top: 66, left: 792 } },
    { name: 'moved right to stay inside the left edge', anchor: { top: 100, bottom: 120, left: -20 }, expected: { top: 66, left: 8 } },
  ])('$name', ({ anchor, expected }) => {
    expect(placeTruncationTooltip(anchor, tooltip, 1000)).toEqual(expected);
  });
});

describe('GlobalTruncationTooltip', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function hoverCell(isCut = true) {
    const root = page(`<table><tr><td id="cell" style="${CUT}">Quarterly revenue forecast</td></tr></table>`);
    const cell = root.querySelector('#cell') as HTMLElement;
    setOverflow(cell, isCut);
    render(<GlobalTruncationTooltip />);
    fireEvent.pointerOver(cell, { pointerType: 'mouse' });
    return cell;
  }

  it('shows the whole text after 300 ms and not before', () => {
    hoverCell();
    advance(299);
    expect(screen.queryByRole('tooltip')).toBeNull();
    advance(1);
    expect(screen.getByRole('tooltip')).toHaveTextContent('Quarterly revenue forecast');
    expect(screen.getByRole('tooltip').style.visibility).toBe('visible');
  });

  it.each([
    ['a key press', () => fireEvent.keyDown(document.body, { key: 'a' })],
    ['a scroll anywhere', () => fireEvent.scroll(document.body)],
    ['a pointer down', () => fireEvent.pointerDown(document.body)],
    ['the window losing focus', () => fireEvent.blur(window)],
    ['the pointer leaving', () => fireEvent.pointerOut(document.getElementById('cell') as HTMLElement, { relatedTarget: document.body })],
  ])('hides on %s', (_name, hide) => {
    hoverCell();
    advance(300);
    expect(screen.getByRole('tooltip')).toBeInTheDocument();
    act(() => {
      hide();
    });
    expect(screen.queryByRole('tooltip')).toBeNull();
  });

  it('shows nothing for text that fits, for a candidate that stops being cut, or one that leaves the page', () => {
    hoverCell(false);
    advance(300);
    expect(screen.queryByRole('tooltip')).toBeNull();

    cleanup();
    document.body.innerHTML = '';
    const cell = hoverCell();
    advance(200);
    setOverflow(cell, false);
    advance(100);
    expect(screen.queryByRole('tooltip')).toBeNull();
  });

  it('shows nothing for a candidate removed during the wait, or for touch pointers', () => {
    const cell = hoverCell();
    cell.closest('table')?.remove();
    advance(300);
    expect(screen.queryByRole('tooltip')).toBeNull();

    const root = page(`<span id="touch" style="${CUT}">Long label</span>`);
    const span = root.querySelector('#touch') as HTMLElement;
    setOverflow(span, true);
    fireEvent.pointerOver(span, { pointerType: 'touch' });
    advance(300);
    expect(screen.queryByRole('tooltip')).toBeNull();
  });

  it('looks at nothing the pointer crosses with a button held (a drag or a selection)', () => {
    const root = page(`<span id="held" style="${CUT}">Long label</span>`);
    const span = root.querySelector('#held') as HTMLElement;
    setOverflow(span, true);
    render(<GlobalTruncationTooltip />);
    const styles = vi.spyOn(window, 'getComputedStyle');
    fireEvent.pointerOver(span, { pointerType: 'mouse', buttons: 1 });
    advance(300);
    expect(styles).not.toHaveBeenCalled();
    expect(screen.queryByRole('tooltip')).toBeNull();
  });

  it('stays while the pointer moves within the candidate', () => {
    const root = page(`<div id="cut" style="${CUT}"><b id="inner">Long label</b> more</div>`);
    const cut = root.querySelector('#cut') as HTMLElement;
    setOverflow(cut, true);
    render(<GlobalTruncationTooltip />);
    fireEvent.pointerOver(cut, { pointerType: 'mouse' });
    advance(300);
    const inner = root.querySelector('#inner') as HTMLElement;
    fireEvent.pointerOut(cut, { relatedTarget: inner });
    fireEvent.pointerOver(inner, { pointerType: 'mouse' });
    expect(screen.getByRole('tooltip')).toHaveTextContent('Long label more');
  });
});
