// A window.matchMedia for jsdom (which has none) whose answers the test sets and changes.
import { vi } from 'vitest';

export interface FakeMatchMedia {
  set(query: string, matches: boolean): void;
}

export function installFakeMatchMedia(initial: Record<string, boolean> = {}): FakeMatchMedia {
  const matches = new Map(Object.entries(initial));
  const listeners = new Map<string, Set<(event: MediaQueryListEvent) => void>>();
  vi.stubGlobal('matchMedia', (query: string): MediaQueryList => {
    const forQuery = listeners.get(query) ?? new Set();
    listeners.set(query, forQuery);
    return {
      media: query,
      get matches() {
        return matches.get(query) ?? false;
      },
      onchange: null,
      addEventListener: (_type: string, listener: (event: MediaQueryListEvent) => void) => forQuery.add(listener),
      removeEventListener: (_type: string, listener: (event: MediaQueryListEvent) => void) => forQuery.delete(listener),
      addListener: (listener: (event: MediaQueryListEvent) => void) => forQuery.add(listener),
      removeListener: (listener: (event: MediaQueryListEvent) => void) => forQuery.delete(listener),
      dispatchEvent: () => true,
    } as unknown as MediaQueryList;
  });
  return {
    set(query, value) {
      matches.set(query, value);
      for (const listener of listeners.get(query) ?? []) listener({ matches: value, media: query } as MediaQueryListEvent);
    },
  };
}
