// The scrolling middle of the sidebar, with edges that fade in as there is more to scroll to. The
// lists inside that draw only their rows in view find the element that scrolls them here.
import { createContext, useCallback, useContext, useEffect, useRef, useState, type ReactNode } from 'react';
import { mergeClassNames } from '../../platform/ui';

const EDGE_FADE_DISTANCE_PX = 16;

/** The opacity of the top and bottom edges for a scroll position. */
export function scrollEdgeOpacities(scrollTop: number, scrollHeight: number, clientHeight: number): { top: number; bottom: number } {
  const remaining = scrollHeight - clientHeight - scrollTop;
  return {
    top: Math.min(1, Math.max(0, scrollTop) / EDGE_FADE_DISTANCE_PX),
    bottom: Math.min(1, Math.max(0, remaining - 1) / EDGE_FADE_DISTANCE_PX),
  };
}

const SidebarScrollerContext = createContext<HTMLElement | null>(null);

/** The element that scrolls the sidebar's collections, once it is drawn. */
export function useSidebarScroller(): HTMLElement | null {
  return useContext(SidebarScrollerContext);
}

export interface SidebarCollectionsScrollProps {
  className?: string;
  children?: ReactNode;
}

export function SidebarCollectionsScroll({ className, children }: SidebarCollectionsScrollProps) {
  const scrollRef = useRef<HTMLDivElement>(null);
  const [scroller, setScroller] = useState<HTMLDivElement | null>(null);
  const setScrollElement = useCallback((element: HTMLDivElement | null) => {
    scrollRef.current = element;
    setScroller(element);
  }, []);
  const contentRef = useRef<HTMLDivElement>(null);
  const topRef = useRef<HTMLDivElement>(null);
  const bottomRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const scroll = scrollRef.current;
    const content = contentRef.current;
    if (!scroll || !content) return undefined;
    // Direct style writes: scrolling re-renders nothing.
    const update = () => {
      const { top, bottom } = scrollEdgeOpacities(scroll.scrollTop, scroll.scrollHeight, scroll.clientHeight);
      if (topRef.current) topRef.current.style.opacity = String(top);
      if (bottomRef.current) bottomRef.current.style.opacity = String(bottom);
    };
    // The edges are measured where the sizes are known anyway: in the scroll and resize callbacks,
    // which run after the browser's own layout, never in a layout forced in the middle of a render.
    // The observer reports both elements once when it starts (the edges start clear).
    scroll.addEventListener('scroll', update, { passive: true });
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(update);
    if (observer === null) update();
    observer?.observe(scroll);
    observer?.observe(content);
    return () => {
      scroll.removeEventListener('scroll', update);
      observer?.disconnect();
    };
  }, []);

  return (
    <div data-slot="sidebar-collections-scroll" className={mergeClassNames('relative min-h-0', className)}>
      <div ref={topRef} aria-hidden="true" data-testid="sidebar-scroll-top-edge" className="pointer-events-none absolute inset-x-0 top-0 z-10 h-10 border-t border-border bg-linear-to-b from-sidebar to-transparent opacity-0" />
      <div ref={setScrollElement} className="h-full overflow-y-auto px-2">
        <div ref={contentRef}>
          <SidebarScrollerContext value={scroller}>{children}</SidebarScrollerContext>
        </div>
      </div>
      <div ref={bottomRef} aria-hidden="true" data-testid="sidebar-scroll-bottom-edge" className="pointer-events-none absolute inset-x-0 bottom-0 z-10 h-10 border-b border-border bg-linear-to-t from-sidebar to-transparent opacity-0" />
    </div>
  );
}
