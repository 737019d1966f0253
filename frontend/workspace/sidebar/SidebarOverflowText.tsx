// One line of a sidebar row's text. When it does not fit, it is cut (ellipsis or a fading edge) and,
// while its row is hovered or focused, scrolls once to its end at 24 px per second.
import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { mergeClassNames } from '../../platform/ui';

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

// The box's classes by the caller's, merged once for each: every row of a list shows one.
const boxClasses = new Map<string, string>();
function boxClassesOf(className: string | undefined): string {
  const key = className ?? '';
  let merged = boxClasses.get(key);
  if (merged === undefined) {
    merged = mergeClassNames('sidebar-overflow-text block min-w-0 overflow-hidden whitespace-nowrap', className);
    boxClasses.set(key, merged);
  }
  return merged;
}
const TEXT_CLASSES = 'sidebar-overflow-text-inner inline-block max-w-full whitespace-nowrap';
const CUT_TEXT_CLASSES = mergeClassNames(TEXT_CLASSES, 'truncate');

export interface SidebarOverflowTextProps {
  children: ReactNode;
  className?: string;
  overflowStyle?: 'ellipsis' | 'fade';
}

export function SidebarOverflowText({ children, className, overflowStyle = 'ellipsis' }: SidebarOverflowTextProps) {
  const boxRef = useRef<HTMLSpanElement>(null);
  const textRef = useRef<HTMLSpanElement>(null);
  const [shift, setShift] = useState(0);

  useLayoutEffect(() => {
    const box = boxRef.current;
    const text = textRef.current;
    if (!box || !text) return undefined;
    const measure = () => setShift(marqueeShift(text.scrollWidth, box.clientWidth));
    measure();
    return observeBox(box, measure);
  }, [children]);

  const isOverflowing = shift !== 0;
  return (
    <span
      ref={boxRef}
      data-slot="sidebar-overflow-text"
      data-overflowing={isOverflowing || undefined}
      data-marquee={isOverflowing ? '' : undefined}
      data-overflow-style={overflowStyle}
      style={isOverflowing ? ({ '--sidebar-marquee-shift': `${String(shift)}px`, '--sidebar-marquee-duration': `${String(marqueeDurationMs(shift))}ms` } as CSSProperties) : undefined}
      className={boxClassesOf(className)}
    >
      <span ref={textRef} className={isOverflowing && overflowStyle === 'ellipsis' ? CUT_TEXT_CLASSES : TEXT_CLASSES}>
        {children}
      </span>
    </span>
  );
}
