// One line of a sidebar row's text. When it does not fit, it is cut (ellipsis or a fading edge) and,
// while its row is hovered or focused, scrolls once to its end at 24 px per second.
import { useLayoutEffect, useRef, type ReactNode } from 'react';
import { mergeClassNames } from '../../platform';

const OVERFLOW_TOLERANCE_PX = 2;
const MARQUEE_SPEED_PX_PER_S = 24;

/** The shift that shows a text's end: minus its overflow when it exceeds 2 px, else 0. */
export function marqueeShift(scrollWidth: number, clientWidth: number): number {
  const overflow = scrollWidth - clientWidth;
  return overflow > OVERFLOW_TOLERANCE_PX ? -overflow : 0;
}

export function marqueeDurationMs(shift: number): number {
  return (Math.abs(shift) / MARQUEE_SPEED_PX_PER_S) * 1000;
}

// Every instance shares one observer, made with the first observed box and dropped with the last.
const measureCallbacks = new Map<Element, () => void>();
let sharedObserver: ResizeObserver | null = null;

function observeBox(element: Element, measure: () => void): () => void {
  if (typeof ResizeObserver === 'undefined') return () => undefined;
  sharedObserver ??= new ResizeObserver((entries) => {
    for (const entry of entries) measureCallbacks.get(entry.target)?.();
  });
  measureCallbacks.set(element, measure);
  sharedObserver.observe(element);
  return () => {
    measureCallbacks.delete(element);
    sharedObserver?.unobserve(element);
    if (measureCallbacks.size === 0) {
      sharedObserver?.disconnect();
      sharedObserver = null;
    }
  };
}

/** Whether the shared observer exists now; for tests. */
export function hasSharedOverflowObserver(): boolean {
  return sharedObserver !== null;
}

export interface SidebarOverflowTextProps {
  children: ReactNode;
  className?: string;
  overflowStyle?: 'ellipsis' | 'fade';
}

/**
 * Marks the box as overflowing (or not) from its text's width: attributes and custom properties
 * written on the box itself, which the stylesheet reads, so that a measure renders nothing again.
 */
function markOverflow(box: HTMLElement, text: HTMLElement): void {
  const shift = marqueeShift(text.scrollWidth, box.clientWidth);
  if (shift === 0) {
    box.removeAttribute('data-overflowing');
    box.removeAttribute('data-marquee');
    box.style.removeProperty('--sidebar-marquee-shift');
    box.style.removeProperty('--sidebar-marquee-duration');
    return;
  }
  box.setAttribute('data-overflowing', '');
  box.setAttribute('data-marquee', '');
  box.style.setProperty('--sidebar-marquee-shift', `${String(shift)}px`);
  box.style.setProperty('--sidebar-marquee-duration', `${String(marqueeDurationMs(shift))}ms`);
}

/**
 * A list draws many of these at once, so a new one reads no layout as it mounts: the shared
 * observer's first report on its box, after the page's layout and before it is painted, measures
 * it. A later change of the text, which leaves the box's size alone, measures it at once.
 */
export function SidebarOverflowText({ children, className, overflowStyle = 'ellipsis' }: SidebarOverflowTextProps) {
  const boxRef = useRef<HTMLSpanElement>(null);
  const textRef = useRef<HTMLSpanElement>(null);
  const mounted = useRef(false);

  useLayoutEffect(() => {
    const box = boxRef.current;
    const text = textRef.current;
    if (!box || !text) return undefined;
    return observeBox(box, () => markOverflow(box, text));
  }, []);

  useLayoutEffect(() => {
    const box = boxRef.current;
    const text = textRef.current;
    if (!mounted.current) {
      mounted.current = true;
      return;
    }
    if (box && text) markOverflow(box, text);
  }, [children]);

  return (
    <span
      ref={boxRef}
      data-slot="sidebar-overflow-text"
      data-overflow-style={overflowStyle}
      className={className === undefined ? OVERFLOW_BOX_CLASSES : mergeClassNames(OVERFLOW_BOX_CLASSES, className)}
    >
      <span ref={textRef} className="sidebar-overflow-text-inner inline-block max-w-full whitespace-nowrap">
        {children}
      </span>
    </span>
  );
}

const OVERFLOW_BOX_CLASSES = 'sidebar-overflow-text block min-w-0 overflow-hidden whitespace-nowrap';
