import { render, screen } from '@testing-library/react';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { describe, expect, it, vi, type Mock } from 'vitest';
import { CoverablePage, usePageShown, useWhenPageShown } from './CoverablePage';
import { whenIdle } from './onDemandModule';

interface Seen {
  render: Mock<() => void>;
  mount: Mock<() => void>;
  shown: Mock<() => void>;
}

/** A page that reports its renders, its effect's runs and its reveals, and takes the focus when it is shown. */
function FocusingPage({ seen }: { seen: Seen }) {
  seen.render();
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => seen.mount(), [seen]);
  useWhenPageShown(() => {
    seen.shown();
    input.current?.focus();
  });
  return <input ref={input} aria-label="Message" />;
}

function ShownFlag() {
  return <p>{usePageShown() ? 'shown' : 'covered'}</p>;
}

const fresh = (): Seen => ({ render: vi.fn(), mount: vi.fn(), shown: vi.fn() });

describe('a page held covered, then shown', () => {
  it('runs its effects covered, hidden and out of reach, and takes the focus on the reveal without rendering again', () => {
    const seen = fresh();
    // One element for both renders, as the gate above the holder passes its page.
    const page = (
      <>
        <FocusingPage seen={seen} />
        <ShownFlag />
      </>
    );
    const view = render(<CoverablePage covered>{page}</CoverablePage>);
    const input = view.container.querySelector('input') as HTMLInputElement;
    expect(seen.mount).toHaveBeenCalledTimes(1);
    expect(seen.shown).not.toHaveBeenCalled();
    expect(input).not.toBeVisible();
    expect(input.closest('[inert]')).not.toBeNull();
    expect(screen.getByText('covered')).not.toBeVisible();
    expect(document.activeElement).toBe(document.body);
    const rendersCovered = seen.render.mock.calls.length;

    view.rerender(<CoverablePage covered={false}>{page}</CoverablePage>);
    expect(input).toBeVisible();
    expect(input.closest('[inert]')).toBeNull();
    expect(document.activeElement).toBe(input);
    expect(seen.shown).toHaveBeenCalledTimes(1);
    // A reader of the flag renders again; the page that only waits for the reveal does not.
    expect(screen.getByText('shown')).toBeVisible();
    expect(seen.render).toHaveBeenCalledTimes(rendersCovered);
    expect(seen.mount).toHaveBeenCalledTimes(1);
  });

  it.each([
    { name: 'a page shown from the start', wrap: (page: ReactNode) => <CoverablePage covered={false}>{page}</CoverablePage> },
    { name: 'a page outside any holder', wrap: (page: ReactNode) => page },
  ])('calls the reveal callback once after the first render for $name, not on later renders', ({ wrap }) => {
    const seen = fresh();
    const view = render(wrap(<FocusingPage seen={seen} />));
    expect(seen.shown).toHaveBeenCalledTimes(1);
    expect(document.activeElement).toBe(screen.getByRole('textbox', { name: 'Message' }));
    view.rerender(wrap(<FocusingPage seen={seen} />));
    expect(seen.render).toHaveBeenCalledTimes(2);
    expect(seen.shown).toHaveBeenCalledTimes(1);
  });
});

describe('the document behind a covered page', () => {
  const rootOverflow = () => document.documentElement.style.overflow;

  it.each([
    { name: 'no value of its own', before: '' },
    { name: 'a value set by someone else', before: 'auto' },
  ])('does not scroll while a page is covered, and gets back $name when the page shows or goes', ({ before }) => {
    document.documentElement.style.overflow = before;
    try {
      const shown = render(<CoverablePage covered>page</CoverablePage>);
      expect(rootOverflow()).toBe('hidden');
      shown.rerender(<CoverablePage covered={false}>page</CoverablePage>);
      expect(rootOverflow()).toBe(before);
      shown.unmount();

      const gone = render(<CoverablePage covered>page</CoverablePage>);
      expect(rootOverflow()).toBe('hidden');
      gone.unmount();
      expect(rootOverflow()).toBe(before);
    } finally {
      document.documentElement.style.overflow = '';
    }
  });

  it('stays still until the last covered page shows', () => {
    const first = render(<CoverablePage covered>first</CoverablePage>);
    const second = render(<CoverablePage covered>second</CoverablePage>);
    first.rerender(<CoverablePage covered={false}>first</CoverablePage>);
    expect(rootOverflow()).toBe('hidden');
    second.unmount();
    expect(rootOverflow()).toBe('');
    first.unmount();
  });

  it('leaves a value someone else set while the page was covered', () => {
    const view = render(<CoverablePage covered>page</CoverablePage>);
    document.documentElement.style.overflow = 'clip';
    view.rerender(<CoverablePage covered={false}>page</CoverablePage>);
    expect(rootOverflow()).toBe('clip');
    document.documentElement.style.overflow = '';
    view.unmount();
  });
});

describe('idle work asked for by a covered page', () => {
  /** A page that asks for idle work when it mounts, as a page's preloads do. */
  function PreloadingPage({ preload }: { preload: () => void }) {
    useEffect(() => whenIdle(preload, undefined, { holdWhileCovered: true }), [preload]);
    return null;
  }

  /** A page that mounts its content in idle steps, as a long thread does, and preloads a module. */
  function SteppingPage({ steps, preload }: { steps: number; preload: () => void }) {
    const [done, setDone] = useState(0);
    useEffect(() => (done < steps ? whenIdle(() => setDone((previous) => previous + 1)) : undefined), [done, steps]);
    return (
      <>
        <PreloadingPage preload={preload} />
        <p>{done} steps done</p>
      </>
    );
  }

  it("runs the page's own steps while it is covered, and its preloads once it shows", async () => {
    const preload = vi.fn();
    const page = <SteppingPage steps={3} preload={preload} />;
    const view = render(<CoverablePage covered>{page}</CoverablePage>);
    expect(await screen.findByText('3 steps done', undefined, { timeout: 10_000 })).toBeInTheDocument();
    expect(preload).not.toHaveBeenCalled();
    view.rerender(<CoverablePage covered={false}>{page}</CoverablePage>);
    await vi.waitFor(() => expect(preload).toHaveBeenCalledOnce(), { timeout: 10_000 });
    view.unmount();
  });

  it.each([
    { name: 'shows', end: (view: ReturnType<typeof render>, page: ReactNode) => view.rerender(<CoverablePage covered={false}>{page}</CoverablePage>) },
    { name: 'goes', end: (view: ReturnType<typeof render>) => view.unmount() },
  ])('waits for an idle period for its preloads only once the page $name', ({ end }) => {
    const requestIdle = vi.fn<(callback: IdleRequestCallback) => number>(() => 1);
    vi.stubGlobal('requestIdleCallback', requestIdle);
    vi.stubGlobal('cancelIdleCallback', vi.fn());
    try {
      const preload = vi.fn();
      const page = <PreloadingPage preload={preload} />;
      const view = render(<CoverablePage covered>{page}</CoverablePage>);
      expect(requestIdle).not.toHaveBeenCalled();
      end(view, page);
      expect(requestIdle).toHaveBeenCalledOnce();
      requestIdle.mock.calls[0]?.[0]({ didTimeout: false, timeRemaining: () => 10 });
      expect(preload).toHaveBeenCalledOnce();
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
