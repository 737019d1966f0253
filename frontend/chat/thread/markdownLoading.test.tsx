// The reply renderer arrives after the page: until it is in a reply reads as plain text, and when it
// cannot be loaded the reply stays plain text until a later reply loads it.
import { render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';

type Module = typeof import('./AssistantMarkdown');

const REPLY = '| Month | Total |\n|---|---:|\n| March | 12 |';

async function freshRenderer(): Promise<Module> {
  vi.resetModules();
  return import('./AssistantMarkdown');
}

// The first import transforms the renderer and all its libraries, which takes tens of seconds on a
// busy machine; each case then imports fresh modules from that cache and waits on their own load.
beforeAll(async () => {
  await import('./markdownRenderer');
});

afterEach(() => {
  vi.doUnmock('./markdownRenderer');
});

describe('the reply renderer on demand', () => {
  it('shows a reply as plain text until the renderer is in, then as Markdown', async () => {
    const { AssistantMarkdown, loadMarkdownRenderer } = await freshRenderer();
    const { container } = render(<AssistantMarkdown text={REPLY} />);
    expect(container.querySelector('[data-slot="markdown-pending"]')).toHaveTextContent('| Month | Total |');
    // The reply started the load; waiting on it joins that load, which takes seconds on a busy machine.
    await loadMarkdownRenderer();
    expect(await screen.findByRole('table')).toBeInTheDocument();
    expect(container.querySelector('[data-slot="markdown-pending"]')).toBeNull();

    // A reply shown after the load renders at once.
    const later = render(<AssistantMarkdown text={REPLY} />);
    expect(later.container.querySelector('table')).not.toBeNull();
  });

  it('starts loading once the page is idle, so the first reply renders at once', async () => {
    let rendererRequested: () => void = () => undefined;
    const requested = new Promise<void>((resolve) => (rendererRequested = resolve));
    vi.doMock('./markdownRenderer', async (importOriginal) => {
      rendererRequested();
      return importOriginal();
    });
    const { AssistantMarkdown, loadMarkdownRenderer, preloadMarkdownRenderer } = await freshRenderer();
    preloadMarkdownRenderer();
    // Nothing on the page asks for the renderer: only the preload can start its import. Once it has,
    // waiting on the load joins the preload's.
    await requested;
    await loadMarkdownRenderer();
    const { container } = render(<AssistantMarkdown text={REPLY} />);
    expect(container.querySelector('[data-slot="markdown-pending"]')).toBeNull();
    expect(container.querySelector('table')).not.toBeNull();
  });

  it('keeps the plain text when the renderer cannot be loaded, and a later reply tries again', async () => {
    let available = false;
    // The module's export cannot be read while unavailable, as an import that fails in the browser.
    vi.doMock('./markdownRenderer', async (importOriginal) => {
      const original = await importOriginal<typeof import('./markdownRenderer')>();
      return {
        get RenderedMarkdown() {
          if (!available) throw new TypeError('Failed to fetch dynamically imported module: /assets/markdownRenderer.js');
          return original.RenderedMarkdown;
        },
      };
    });
    const { AssistantMarkdown, loadMarkdownRenderer } = await freshRenderer();
    const first = render(<AssistantMarkdown text={REPLY} />);
    await expect(loadMarkdownRenderer()).rejects.toThrow('Failed to fetch dynamically imported module');
    await waitFor(() => expect(first.container.querySelector('[data-slot="markdown-plain-text"]')).toHaveTextContent('| March | 12 |'));
    expect(first.container.querySelector('table')).toBeNull();

    available = true;
    const second = render(<AssistantMarkdown text={REPLY} />);
    await loadMarkdownRenderer();
    await waitFor(() => expect(second.container.querySelector('table')).not.toBeNull());
  });
});
