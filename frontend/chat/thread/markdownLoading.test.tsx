// The reply renderer arrives after the page: until it is in a reply reads as plain text, and when it
// cannot be loaded the reply stays plain text until a later reply loads it.
import { render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

type Module = typeof import('./AssistantMarkdown');

const REPLY = '| Month | Total |\n|---|---:|\n| March | 12 |';

async function freshRenderer(): Promise<Module> {
  vi.resetModules();
  return import('./AssistantMarkdown');
}

afterEach(() => {
  vi.doUnmock('./markdownRenderer');
});

describe('the reply renderer on demand', () => {
  it('shows a reply as plain text until the renderer is in, then as Markdown', async () => {
    const { AssistantMarkdown } = await freshRenderer();
    const { container } = render(<AssistantMarkdown text={REPLY} />);
    expect(container.querySelector('[data-slot="markdown-pending"]')).toHaveTextContent('| Month | Total |');
    expect(await screen.findByRole('table')).toBeInTheDocument();
    expect(container.querySelector('[data-slot="markdown-pending"]')).toBeNull();

    // A reply shown after the load renders at once.
    const later = render(<AssistantMarkdown text={REPLY} />);
    expect(later.container.querySelector('table')).not.toBeNull();
  });

  it('starts loading once the page is idle, so the first reply renders at once', async () => {
    const { AssistantMarkdown, preloadMarkdownRenderer } = await freshRenderer();
    preloadMarkdownRenderer();
    await waitFor(() => {
      const { container, unmount } = render(<AssistantMarkdown text={REPLY} />);
      const rendered = container.querySelector('table') !== null;
      unmount();
      expect(rendered).toBe(true);
    });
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
    const { AssistantMarkdown } = await freshRenderer();
    const first = render(<AssistantMarkdown text={REPLY} />);
    await waitFor(() => expect(first.container.querySelector('[data-slot="markdown-plain-text"]')).toHaveTextContent('| March | 12 |'));
    expect(first.container.querySelector('table')).toBeNull();

    available = true;
    const second = render(<AssistantMarkdown text={REPLY} />);
    await waitFor(() => expect(second.container.querySelector('table')).not.toBeNull());
  });
});
