// Keeps the newest turn of a thread in view while the user follows it. The view is scrolled to its
// end from a resize observer's callback, which runs after layout, and whether it is at its end
// comes from an intersection observer on a marker there: nothing reads the layout on a scroll
// event or on a frame, which would force a layout while a reply streams in. The user leaves the
// end by scrolling up (wheel, keys, touch, the scroll bar); scrolling back to the end follows again.
import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';

/** Within this distance of the end the view counts as at the end. */
export const AT_END_MARGIN_PX = 70;
/** A change of place this long after the user's own scrolling counts as theirs. */
const USER_SCROLL_WINDOW_MS = 1_000;
const SCROLL_UP_KEYS = new Set(['ArrowUp', 'PageUp', 'Home']);
const SCROLL_DOWN_KEYS = new Set(['ArrowDown', 'PageDown', 'End', ' ']);

/** Which way the user's last scroll went; a touch or the scroll bar could go either way. */
type ScrollDirection = 'up' | 'down' | 'either';

export interface BottomPin {
  /** The element that scrolls. */
  scrollRef: RefObject<HTMLDivElement | null>;
  /** What it scrolls; its growth is followed. */
  contentRef: RefObject<HTMLDivElement | null>;
  /** An empty element after the content, at the end of what scrolls. */
  endRef: RefObject<HTMLDivElement | null>;
  /** An empty element before the content, at the start of what scrolls. */
  startRef: RefObject<HTMLDivElement | null>;
  /** Whether the view shows its end or follows it. */
  isAtBottom: boolean;
  /** Whether the view is scrolled away from its start. */
  isScrolledDown: boolean;
  /** Follows the end again and scrolls there. */
  scrollToBottom: () => void;
  /** Stops following until the user scrolls back to the end. */
  stopScroll: () => void;
}

function isEditable(target: EventTarget | null): boolean {
  return target instanceof HTMLElement && (target.isContentEditable || target.tagName === 'INPUT' || target.tagName === 'TEXTAREA');
}

/**
 * Follows the end of `scrollRef`'s content whenever the content or the view changes size while
 * following: smoothly for a growth of up to a screen unless `smooth` is false, otherwise at once.
 */
export function useBottomPin({ smooth }: { smooth: boolean }): BottomPin {
  const scrollRef = useRef<HTMLDivElement>(null);
  const contentRef = useRef<HTMLDivElement>(null);
  const endRef = useRef<HTMLDivElement>(null);
  const startRef = useRef<HTMLDivElement>(null);
  const following = useRef(true);
  // Whether the user scrolled since the view stopped following: coming back to the end after that
  // is theirs however long the scroll took to get there.
  const userScrolledSinceStop = useRef(false);
  const [atEnd, setAtEnd] = useState(true);
  const [isFollowing, setIsFollowing] = useState(true);
  const [isScrolledDown, setIsScrolledDown] = useState(false);
  const smoothRef = useRef(smooth);
  useEffect(() => {
    smoothRef.current = smooth;
  }, [smooth]);

  const follow = useCallback((value: boolean) => {
    following.current = value;
    if (!value) userScrolledSinceStop.current = false;
    setIsFollowing(value);
  }, []);

  useEffect(() => {
    const viewport = scrollRef.current;
    const content = contentRef.current;
    const end = endRef.current;
    const start = startRef.current;
    if (!viewport || !content || !end || !start || typeof ResizeObserver === 'undefined' || typeof IntersectionObserver === 'undefined') return undefined;
    let userScrolledAt = Number.NEGATIVE_INFINITY;
    let userScrollDirection: ScrollDirection = 'either';
    let pointerHeld = false;
    const byUser = () => pointerHeld || performance.now() - userScrolledAt < USER_SCROLL_WINDOW_MS;
    const noteUserScroll = (direction: ScrollDirection) => {
      userScrolledAt = performance.now();
      userScrollDirection = direction;
      userScrolledSinceStop.current = true;
    };
    // Scrolling down cannot leave the end: losing it just after is following falling behind.
    const userLeftEnd = () => pointerHeld || (byUser() && userScrollDirection !== 'down');
    // Nor can scrolling up reach it: the end shown just after is a glide that was already under way.
    const userReachedEnd = () => userScrollDirection !== 'up' && (byUser() || userScrolledSinceStop.current);

    // Layout is done when a resize observer runs, so the sizes cost nothing to read here. A
    // reply's growth glides into view; a jump of more than a screen (the conversation opening) does not.
    const resizes = new ResizeObserver(() => {
      if (!following.current) return;
      const behind = viewport.scrollHeight - viewport.scrollTop - viewport.clientHeight;
      viewport.scrollTo({ top: viewport.scrollHeight, behavior: smoothRef.current && behind <= viewport.clientHeight ? 'smooth' : 'instant' });
    });
    resizes.observe(content);
    resizes.observe(viewport);
    const ends = new IntersectionObserver(
      (entries) => {
        const shown = entries.at(-1)?.isIntersecting ?? false;
        setAtEnd(shown);
        // Only the user's own scrolling leaves the end or comes back to it: a smooth scroll that
        // falls behind growing content does not.
        if (shown === following.current) return;
        if (shown ? userReachedEnd() : userLeftEnd()) follow(shown);
      },
      { root: viewport, rootMargin: `0px 0px ${String(AT_END_MARGIN_PX)}px 0px` },
    );
    ends.observe(end);
    const starts = new IntersectionObserver((entries) => setIsScrolledDown(!(entries.at(-1)?.isIntersecting ?? true)), { root: viewport });
    starts.observe(start);

    const onWheel = (event: WheelEvent) => {
      noteUserScroll(event.deltaY < 0 ? 'up' : event.deltaY > 0 ? 'down' : 'either');
      // Up at once, so that growing content does not pull the view back down meanwhile, and the
      // glide to the end still under way stops where it is: the wheel scrolls up from there.
      if (event.deltaY < 0 && following.current) {
        follow(false);
        viewport.scrollTo({ top: viewport.scrollTop, behavior: 'instant' });
      }
    };
    const onKey = (event: KeyboardEvent) => {
      if (isEditable(event.target)) return;
      // Shift with the space bar scrolls up.
      if (SCROLL_UP_KEYS.has(event.key) || (event.key === ' ' && event.shiftKey)) noteUserScroll('up');
      else if (SCROLL_DOWN_KEYS.has(event.key)) noteUserScroll('down');
    };
    // A press on the viewport itself, not on its content, is on its scroll bar.
    const onPointerDown = (event: PointerEvent) => {
      if (event.target === viewport) pointerHeld = true;
    };
    const onPointerUp = () => {
      if (pointerHeld) noteUserScroll('either');
      pointerHeld = false;
    };
    viewport.addEventListener('wheel', onWheel, { passive: true });
    const onTouchMove = () => noteUserScroll('either');
    viewport.addEventListener('touchmove', onTouchMove, { passive: true });
    viewport.addEventListener('keydown', onKey);
    viewport.addEventListener('pointerdown', onPointerDown);
    window.addEventListener('pointerup', onPointerUp);
    return () => {
      resizes.disconnect();
      ends.disconnect();
      starts.disconnect();
      viewport.removeEventListener('wheel', onWheel);
      viewport.removeEventListener('touchmove', onTouchMove);
      viewport.removeEventListener('keydown', onKey);
      viewport.removeEventListener('pointerdown', onPointerDown);
      window.removeEventListener('pointerup', onPointerUp);
    };
  }, [follow]);

  const scrollToBottom = useCallback(() => {
    follow(true);
    const viewport = scrollRef.current;
    viewport?.scrollTo({ top: viewport.scrollHeight, behavior: smoothRef.current ? 'smooth' : 'instant' });
  }, [follow]);
  const stopScroll = useCallback(() => follow(false), [follow]);

  return { scrollRef, contentRef, endRef, startRef, isAtBottom: atEnd || isFollowing, isScrolledDown, scrollToBottom, stopScroll };
}
