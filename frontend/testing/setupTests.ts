import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { cleanStores, type Store } from 'nanostores';
import { afterAll, afterEach, beforeAll } from 'vitest';
import { makeLentGlobalsThisRealms } from './testRealm';

makeLentGlobalsThisRealms();

// waitFor and the findBy queries return as soon as their condition holds; their limit is the one
// the polls have (vite.config.ts), since a page that loads code on demand or answers through the fake
// server can take seconds on a busy machine, and the 1 s default then fails a sound test.
configure({ asyncUtilTimeout: 30_000 });

// The page's start loads the tooltips' code behind the loading screen, before a member meets a
// tooltip; the pages under test have it from the start too (tooltipOnDemand.test.tsx covers the
// moment before it is in). It is loaded once the test file is in, not here at the top: a module this
// file imports is never replaced by the file's own `vi.mock`, and the tooltips reach the texts.
beforeAll(async () => {
  if (typeof document !== 'undefined') await (await import('../platform/ui/overlays/Tooltip')).loadTooltips();
});

// jsdom lays nothing out, so it has no scrolling into view; pages that call it get a stand-in.
// (Files that run in plain Node have no elements at all.)
if (typeof Element !== 'undefined') Element.prototype.scrollIntoView = function scrollIntoView() {};
// Nor has a text range a box; the composer's editor measures the caret when it puts text back
// into a focused composer.
if (typeof Range !== 'undefined' && typeof (Range.prototype as Partial<Range>).getBoundingClientRect !== 'function') {
  Range.prototype.getBoundingClientRect = () => new DOMRect();
  Range.prototype.getClientRects = () => [] as unknown as DOMRectList;
}

// Nor does it observe sizes; the thread (on the landing page) follows its height with one, so a
// stand-in that never reports keeps every page that lands there renderable. Files that stub their
// own keep theirs.
if (typeof window !== 'undefined' && !('ResizeObserver' in window)) {
  class ResizeObserverStandIn {
    observe(): void {}
    unobserve(): void {}
    disconnect(): void {}
  }
  Object.defineProperty(window, 'ResizeObserver', { value: ResizeObserverStandIn, writable: true, configurable: true });
}

afterEach(() => {
  cleanup();
});

// The sign-in stores (registered when they are made in a test) stop now, while
// the file's window still exists, instead of a second later when their delayed stop would reach a
// window that has been torn down.
afterAll(() => {
  const registry = globalThis as { [key: symbol]: Store[] | undefined };
  const stores = registry[Symbol.for('quarlent.testing.authStores')];
  if (stores) cleanStores(...stores.splice(0));
});
