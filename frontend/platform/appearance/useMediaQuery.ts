// Whether a media query matches, following its changes; false where media queries are unavailable.
import { useCallback, useMemo, useSyncExternalStore } from 'react';

// One list per query for the page, while the page's matchMedia stays the same: a list of hundreds
// of rows that each follow the same query (reduced motion) makes and parses it once.
const lists = new Map<string, MediaQueryList | null>();
let listsOf: typeof window.matchMedia | null = null;

function queryList(query: string): MediaQueryList | null {
  if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') return null;
  if (listsOf !== window.matchMedia) {
    lists.clear();
    // Kept to compare with, never called.
    // eslint-disable-next-line @typescript-eslint/unbound-method
    listsOf = window.matchMedia;
  }
  const known = lists.get(query);
  if (known !== undefined) return known;
  let list: MediaQueryList | null;
  try {
    list = window.matchMedia(query);
  } catch {
    list = null;
  }
  lists.set(query, list);
  return list;
}

export function useMediaQuery(query: string): boolean {
  // Reading `matches` on each render is cheap, making a new list is not (a streamed reply renders
  // its row many times a second).
  const list = useMemo(() => queryList(query), [query]);
  const subscribe = useCallback(
    (onChange: () => void) => {
      if (!list) return () => undefined;
      list.addEventListener('change', onChange);
      return () => {
        list.removeEventListener('change', onChange);
      };
    },
    [list],
  );
  const matches = useCallback(() => list?.matches ?? false, [list]);
  return useSyncExternalStore(subscribe, matches, () => false);
}

export const REDUCED_MOTION_QUERY = '(prefers-reduced-motion: reduce)';

export function usePrefersReducedMotion(): boolean {
  return useMediaQuery(REDUCED_MOTION_QUERY);
}
