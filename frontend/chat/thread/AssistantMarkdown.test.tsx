import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { apiRoute } from '../../platform/api';
import { SOURCE_CITATION_OPENED_EVENT } from '../../platform/events';
import { TooltipProvider } from '../../platform/ui';
import { AssistantMarkdown, loadMarkdownRenderer } from './AssistantMarkdown';
import { lastOpenedCitation } from './documentEvidence';

const mathLoad = vi.hoisted(() => ({ fail: false }));

vi.mock('./markdownOnDemand', async (importOriginal) => {
  const original = await importOriginal<typeof import('./markdownOnDemand')>();
  return {
    ...original,
    loadMathPlugin: () =>
      mathLoad.fail ? Promise.reject(new Error('Failed to fetch dynamically imported module: /assets/katex.js')) : original.loadMathPlugin(),
  };
});

const UPLOAD = '0f8fad5b-d9cb-469f-a165-70867728950e';

function renderReply(text: string) {
  return render(
    <TooltipProvider>
      <AssistantMarkdown text={text} />
    </TooltipProvider>,
  );
}

// The renderer is in, as once the thread's idle preload ran (markdownLoading.test covers the wait).
beforeAll(async () => {
  await loadMarkdownRenderer();
});
afterEach(() => {
  mathLoad.fail = false;
  vi.unstubAllGlobals();
});

describe('a reply as Markdown', () => {
  it('renders tables and lists in the design system’s elements', () => {
    const { container } = renderReply('| Month | Total |\n|---|---:|\n| March | 12 |\n\n- [x] done\n- open');
    expect(screen.getByRole('table')).toBeInTheDocument();
    expect(screen.getByRole('cell', { name: '12' })).toHaveStyle({ textAlign: 'right' });
    expect(container.querySelectorAll('li')).toHaveLength(2);
  });

  it.each([
    { name: 'an image with an error handler', text: 'Look <img src=x onerror="window.pwned=1"> here' },
    { name: 'a script', text: '<script>window.pwned=1</script>' },
    { name: 'an inline handler', text: '<a href="#" onclick="window.pwned=1">click</a>' },
  ])('reads $name as text', ({ text }) => {
    const { container } = renderReply(text);
    expect(container.querySelector('script, img, [onerror], [onclick]')).toBeNull();
    expect(container.textContent).toContain('<');
  });

  it('gives no javascript: address to a link and opens other origins in a new tab', () => {
    const { container } = renderReply('[bad](javascript:alert(1)) and [out](https://example.test/a) and [in](/projects/1)');
    const anchors = [...container.querySelectorAll('a')];
    expect(anchors.map((anchor) => anchor.getAttribute('href'))).toEqual(['https://example.test/a', '/projects/1']);
    expect(anchors[0]).toHaveAttribute('target', '_blank');
    expect(anchors[0]).toHaveAttribute('rel', 'noopener noreferrer nofollow');
    expect(anchors[1]).not.toHaveAttribute('target');
    expect(screen.getByText('bad').tagName).toBe('SPAN');
  });

  it('shows an image from another origin as its alt text and a relative one as an image', () => {
    const { container } = renderReply('![chart of Q1](https://tracker.test/q1.png) ![](https://tracker.test/p.gif) ![local](charts/q1.png)');
    expect(screen.getByText('chart of Q1')).toBeInTheDocument();
    expect(screen.getByText('Image')).toBeInTheDocument();
    expect([...container.querySelectorAll('img')].map((image) => image.getAttribute('src'))).toEqual(['charts/q1.png']);
  });

  it('renders nothing for a blank text', () => {
    const { container } = renderReply('  \n ');
    expect(container).toBeEmptyDOMElement();
  });

  it('shows the plain text when the mathematics renderer fails to load', async () => {
    mathLoad.fail = true;
    const { container } = renderReply('The total is $x^2$ **now**');
    await waitFor(() => expect(container.querySelector('[data-slot="markdown-plain-text"]')).toHaveTextContent('The total is $x^2$ **now**'));
  });
});

describe('the words of a reply as they slide in', () => {
  it('puts each word in a box of its own, a long one inline, and leaves the spaces between them as text, code untouched', async () => {
    const { RenderedMarkdown } = await import('./markdownRenderer');
    const text = 'Book  the **two reversals**\nfor [March 31](/projects/1) and `net total` now: example.test/statements/march-2026.pdf';
    const animated = render(
      <TooltipProvider>
        <RenderedMarkdown text={text} animate mounted={Infinity} />
      </TooltipProvider>,
    ).container;
    const words = [...animated.querySelectorAll('.qnt-word')].map((word) => word.textContent);
    // A box drops the spaces at its ends, so none may hold one.
    expect(words).toEqual(['Book', 'the', 'two', 'reversals', 'for', 'March', '31', 'and', 'now:', 'example.test/statements/march-2026.pdf']);
    // A word that may not fit a line keeps to the lines as text does.
    expect([...animated.querySelectorAll('.qnt-word-inline')].map((word) => word.textContent)).toEqual(['example.test/statements/march-2026.pdf']);
    expect(animated.querySelector('a .qnt-word')).toHaveTextContent('March');
    expect(animated.querySelector('code')?.innerHTML).toBe('net total');
    const still = render(
      <TooltipProvider>
        <RenderedMarkdown text={text} animate={false} mounted={Infinity} />
      </TooltipProvider>,
    ).container;
    expect(animated.textContent).toBe(still.textContent);
  });
  // Whether each word is a box that slides in (`box`) or stays inline and only fades in (`inline`).
  it.each([
    {
      case: 'Hebrew in a left-to-right sentence',
      text: 'The payee is שלום עליכם today',
      words: { The: 'inline', payee: 'inline', is: 'inline', שלום: 'inline', עליכם: 'inline', today: 'inline' },
    },
    { case: 'English in an Arabic sentence', text: 'مرحبا **total due** الآن', words: { مرحبا: 'inline', total: 'inline', due: 'inline', الآن: 'inline' } },
    { case: 'a comma after emphasis', text: 'Book **cccc**, then', words: { Book: 'box', cccc: 'inline', ',': 'inline', then: 'box' } },
    { case: 'a partly emphasised word', text: 'It is un**believ**able here', words: { It: 'box', is: 'box', un: 'inline', believ: 'inline', able: 'inline', here: 'box' } },
    { case: 'a word against inline code', text: 'Run `make`s now', words: { Run: 'box', s: 'inline', now: 'box' } },
    { case: 'a word against a link', text: 'See [March](/projects/1)’s total', words: { See: 'box', March: 'inline', '’s': 'inline', total: 'box' } },
    { case: 'plain English across lines', text: 'Book the **two reversals**\nfor March', words: { Book: 'box', the: 'box', two: 'box', reversals: 'box', for: 'box', March: 'box' } },
  ])('$case: each word slides in only where a box leaves the line as it is', async ({ text, words }) => {
    const { RenderedMarkdown } = await import('./markdownRenderer');
    const { container } = render(
      <TooltipProvider>
        <RenderedMarkdown text={text} animate mounted={Infinity} />
      </TooltipProvider>,
    );
    const shown = Object.fromEntries(
      [...container.querySelectorAll('.qnt-word')].map((word) => [word.textContent, word.classList.contains('qnt-word-inline') ? 'inline' : 'box']),
    );
    expect(shown).toEqual(words);
  });
});

describe('a citation of a reply', () => {
  it('loads its fragment once on hover and focus, and opening it announces the page of the evidence', async () => {
    const fetchMock = vi.fn(() => Promise.resolve(Response.json({ text: 'Revenue grew 12%.', name: 'Annual report.pdf', location: { kind: 'page', page: 5 } })));
    vi.stubGlobal('fetch', fetchMock);
    const opened = vi.fn();
    window.addEventListener(SOURCE_CITATION_OPENED_EVENT, opened);
    renderReply(`Growth was strong [Annual report, p. 4](#source/${UPLOAD}/page/4/evidence/ev-7).`);
    const chip = screen.getByRole('button', { name: 'Open Annual report at page 4' });
    expect(chip).toHaveTextContent('Annual report · p. 4');
    fireEvent.mouseEnter(chip);
    fireEvent.focus(chip);
    await waitFor(() => expect(fetchMock).toHaveBeenCalledOnce());
    expect(fetchMock.mock.calls[0]).toEqual([apiRoute('document-evidence', UPLOAD, 'ev-7'), expect.objectContaining({ cache: 'no-store' })]);
    await act(async () => {
      fireEvent.click(chip);
      await Promise.resolve();
    });
    await waitFor(() => expect(opened).toHaveBeenCalledOnce());
    const detail = (opened.mock.calls[0] as [CustomEvent])[0].detail as Record<string, unknown>;
    expect(detail).toMatchObject({ uploadId: UPLOAD, page: 5, name: 'Annual report.pdf', evidenceId: 'ev-7', text: 'Revenue grew 12%.' });
    expect(lastOpenedCitation(UPLOAD)?.page).toBe(5);
    expect(fetchMock).toHaveBeenCalledOnce();
    window.removeEventListener(SOURCE_CITATION_OPENED_EVENT, opened);
  });

  it('opens at the link’s page with the chip’s name when the fragment cannot be loaded', async () => {
    vi.stubGlobal('fetch', vi.fn(() => Promise.resolve(new Response('nope', { status: 404 }))));
    const opened = vi.fn();
    window.addEventListener(SOURCE_CITATION_OPENED_EVENT, opened);
    renderReply(`[p. 2](#source/${UPLOAD}/page/2/evidence/ev-8)`);
    fireEvent.click(screen.getByRole('button', { name: 'Open source at page 2' }));
    await waitFor(() => expect(opened).toHaveBeenCalledOnce());
    expect((opened.mock.calls[0] as [CustomEvent])[0].detail).toEqual({ uploadId: UPLOAD, page: 2, name: 'Source' });
    window.removeEventListener(SOURCE_CITATION_OPENED_EVENT, opened);
  });
});
