// A ResizeObserver for jsdom (which has none) that never reports a size change.
import { vi } from 'vitest';

class SilentResizeObserver {
  observe(): void {}
  unobserve(): void {}
  disconnect(): void {}
}

export function stubResizeObserver(): void {
  vi.stubGlobal('ResizeObserver', SilentResizeObserver);
}
