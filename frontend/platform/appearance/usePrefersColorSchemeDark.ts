import { useMediaQuery } from './useMediaQuery';
import { DARK_SCHEME_QUERY } from './appearance';

/** Whether the operating system prefers a dark colour scheme; false without media queries. */
export function usePrefersColorSchemeDark(): boolean {
  return useMediaQuery(DARK_SCHEME_QUERY);
}
