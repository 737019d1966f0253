import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { holdIdlePeriods } from '../../testing/idlePeriods';
import { holdIdleWork, holdIdleWorkUntilDrawn, onDemandModule, whenIdle } from './onDemandModule';

function Greeting({ name }: { name: string }) {
  return <p>Hello {name}</p>;
}
const LOAD_FAILURE = 'Failed to fetch dynamically imported module: /assets/greeting-1.js';

afterEach(() => {
  vi.restoreAllMocks();
});

describe('onDemandModule', () => {
  it('shows a notice with a reload when the code fails to load, and the next view loads it again', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const importModule = vi
      .fn<() => Promise<{ Greeting: typeof Greeting }>>()
      .mockRejectedValueOnce(new TypeError(LOAD_FAILURE))
      .mockResolvedValue({ Greeting });
    const greeting = onDemandModule(importModule);
    const GreetingOnDemand = greeting.view((module) => module.Greeting);

    const first = render(<GreetingOnDemand name="Ada" />);
    expect(await screen.findByText('This part of the page could not be loaded')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Reload' })).toBeEnabled();
    first.unmount();

    render(<GreetingOnDemand name="Grace" />);
    expect(await screen.findByText('Hello Grace')).toBeInTheDocument();
    expect(screen.queryByTestId('on-demand-load-failed')).toBeNull();
    expect(importModule).toHaveBeenCalledTimes(2);
  });

  it("shows a small part's own failure, drawn from its props, in place of the notice", async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const greeting = onDemandModule<{ Greeting: typeof Greeting }>(() => Promise.reject(new TypeError(LOAD_FAILURE)));
    const GreetingOnDemand = greeting.view(
      (module) => module.Greeting,
      undefined,
      ({ name }) => <span>No greeting for {name}</span>,
    );
    render(<GreetingOnDemand name="Ada" />);
    expect(await screen.findByText('No greeting for Ada')).toBeInTheDocument();
    expect(screen.queryByTestId('on-demand-load-failed')).toBeNull();
  });

  it('loads the module once however many views and preloads ask for it', async () => {
    const importModule = vi.fn(() => Promise.resolve({ Greeting }));
    const greeting = onDemandModule(importModule);
    const GreetingOnDemand = greeting.view((module) => module.Greeting);
    greeting.preload();
    render(
      <>
        <GreetingOnDemand name="Ada" />
        <GreetingOnDemand name="Grace" />
      </>,
    );
    expect(await screen.findByText('Hello Ada')).toBeInTheDocument();
    expect(screen.getByText('Hello Grace')).toBeInTheDocument();
    expect(importModule).toHaveBeenCalledOnce();
  });

  it('shows the fallback, drawn from the view\'s props, until the code is in', async () => {
    let finishLoad!: (module: { Greeting: typeof Greeting }) => void;
    const greeting = onDemandModule(() => new Promise<{ Greeting: typeof Greeting }>((resolve) => (finishLoad = resolve)));
    const GreetingOnDemand = greeting.view(
      (module) => module.Greeting,
      ({ name }) => <p>Loading {name}</p>,
    );
    render(<GreetingOnDemand name="Ada" />);
    expect(screen.getByText('Loading Ada')).toBeInTheDocument();
    finishLoad({ Greeting });
    expect(await screen.findByText('Hello Ada')).toBeInTheDocument();
    expect(screen.queryByText('Loading Ada')).toBeNull();
  });

  describe('preloading at the first input', () => {
    // The page never turns idle here, so only the input starts the load.
    const stayBusy = () => {
      const requestIdle = vi.fn<(callback: IdleRequestCallback) => number>(() => 1);
      const cancelIdle = vi.fn();
      vi.stubGlobal('requestIdleCallback', requestIdle);
      vi.stubGlobal('cancelIdleCallback', cancelIdle);
      return { requestIdle, cancelIdle };
    };
    afterEach(() => {
      vi.unstubAllGlobals();
    });

    it.each([
      ['a key', () => fireEvent.keyDown(document.body, { key: 'a' })],
      ['typed text', () => fireEvent(document.body, new InputEvent('beforeinput', { bubbles: true }))],
      ['a paste', () => fireEvent.paste(document.body)],
    ])('starts the load at %s, once', (_input, input) => {
      stayBusy();
      const importModule = vi.fn(() => Promise.resolve({ Greeting }));
      const cancel = onDemandModule(importModule).preloadAtFirstInput();
      expect(importModule).not.toHaveBeenCalled();
      input();
      input();
      expect(importModule).toHaveBeenCalledOnce();
      cancel();
    });

    it('starts it when the page is idle, and the cancel stops listening and waiting', () => {
      const { requestIdle, cancelIdle } = stayBusy();
      const importModule = vi.fn(() => Promise.resolve({ Greeting }));
      const cancel = onDemandModule(importModule).preloadAtFirstInput();
      cancel();
      expect(cancelIdle).toHaveBeenCalledWith(1);
      fireEvent.keyDown(document.body, { key: 'a' });
      fireEvent.paste(document.body);
      expect(importModule).not.toHaveBeenCalled();

      const cancelNext = onDemandModule(importModule).preloadAtFirstInput();
      const whenIdle = requestIdle.mock.calls[1]?.[0];
      whenIdle?.({ didTimeout: false, timeRemaining: () => 10 });
      expect(importModule).toHaveBeenCalledOnce();
      cancelNext();
    });
  });

  it('waits for one idle period at a time, each preload in its own, in the order asked', () => {
    const { waiting, idlePeriod } = holdIdlePeriods();
    try {
      const ran: string[] = [];
      const cancels = ['first', 'second', 'third', 'fourth'].map((name) => whenIdle(() => ran.push(name)));
      expect(waiting.size).toBe(1);
      cancels[1]?.();
      idlePeriod();
      expect(ran).toEqual(['first']);
      expect(waiting.size).toBe(1);
      // The cancel of the one waiting hands the wait on to the next.
      cancels[2]?.();
      expect(waiting.size).toBe(1);
      idlePeriod();
      expect(ran).toEqual(['first', 'fourth']);
      expect(waiting.size).toBe(0);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('holds idle work that comes due during a large render until its frame is drawn, then waits for an idle period again', async () => {
    const { waiting, idlePeriod } = holdIdlePeriods();
    const frames: FrameRequestCallback[] = [];
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => frames.push(callback));
    try {
      const ran: string[] = [];
      const cancels = ['first', 'second'].map((name) => whenIdle(() => ran.push(name), 50));
      holdIdleWorkUntilDrawn();
      // The first's deadline runs out while the render commits: it does not run before the frame.
      idlePeriod();
      expect(ran).toEqual([]);
      expect(waiting.size).toBe(0);
      expect(frames).toHaveLength(1);
      frames[0]?.(performance.now());
      await vi.waitFor(() => expect(waiting.size).toBe(1));
      // Its deadline is pushed past the frame, so that it waits for an idle period of its own.
      expect([...waiting.values()][0]?.timeout).toBeGreaterThan(50);
      idlePeriod();
      idlePeriod();
      expect(ran).toEqual(['first', 'second']);
      // A cancel while held drops the work, and hands the wait on to the next.
      const cancelHeld = whenIdle(() => ran.push('cancelled'));
      whenIdle(() => ran.push('after'));
      holdIdleWorkUntilDrawn();
      idlePeriod();
      cancelHeld();
      idlePeriod();
      expect(waiting.size).toBe(0);
      frames[1]?.(performance.now());
      await vi.waitFor(() => expect(waiting.size).toBe(1));
      idlePeriod();
      expect(ran).toEqual(['first', 'second', 'after']);
      expect(waiting.size).toBe(0);
      for (const cancel of cancels) cancel();
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('lets a short step asked later go ahead of the preloads, and queues one idle preload per module', () => {
    const { waiting, idlePeriod } = holdIdlePeriods();
    try {
      const ran: string[] = [];
      const importModule = vi.fn(() => Promise.resolve({ Greeting }));
      const module = onDemandModule(importModule);
      // A thread asks once per reply: one idle wait for the module, not one each.
      const cancels = Array.from({ length: 10 }, () => module.preloadWhenIdle());
      whenIdle(() => ran.push('preload of another module'));
      whenIdle(() => ran.push('next slice'), 100);
      expect(waiting.size).toBe(1);
      const step = [...waiting.values()][0];
      expect(step?.timeout).toBeLessThanOrEqual(100);
      idlePeriod();
      expect(ran).toEqual(['next slice']);
      idlePeriod();
      expect(importModule).toHaveBeenCalledOnce();
      idlePeriod();
      expect(ran).toEqual(['next slice', 'preload of another module']);
      expect(waiting.size).toBe(0);
      for (const cancel of cancels) cancel();
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('holds the preloads, the one waiting and those asked meanwhile, until the last hold ends, and gives each its full timeout from then', () => {
    const { waiting, idlePeriod } = holdIdlePeriods();
    const held = { holdWhileCovered: true };
    try {
      const ran: string[] = [];
      whenIdle(() => ran.push('asked before'), 500, held);
      const release = holdIdleWork();
      const releaseInner = holdIdleWork();
      whenIdle(() => ran.push('asked during'), 300, held);
      const cancelled = whenIdle(() => ran.push('cancelled during'), undefined, held);
      cancelled();
      expect(waiting.size).toBe(0);
      // The page's own steps run on through the hold, in their order, past the held preloads.
      whenIdle(() => ran.push('step'));
      whenIdle(() => ran.push('next step'));
      idlePeriod();
      idlePeriod();
      expect(ran).toEqual(['step', 'next step']);
      expect(waiting.size).toBe(0);
      releaseInner();
      release();
      // Releasing twice does not end a hold that someone else takes.
      release();
      const stillHeld = holdIdleWork();
      whenIdle(() => ran.push('asked in a new hold'), undefined, held);
      expect(waiting.size).toBe(0);
      stillHeld();
      expect(waiting.size).toBe(1);
      // By deadline from the end of the hold: the shorter timeout first.
      expect([...waiting.values()][0]?.timeout).toBeGreaterThan(250);
      idlePeriod();
      idlePeriod();
      idlePeriod();
      expect(ran).toEqual(['step', 'next step', 'asked during', 'asked before', 'asked in a new hold']);
      expect(waiting.size).toBe(0);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('lets a step waiting when a hold starts keep its wait, and puts a released preload due first ahead of it', () => {
    const { waiting, idlePeriod } = holdIdlePeriods();
    try {
      const ran: string[] = [];
      whenIdle(() => ran.push('preload'), 100, { holdWhileCovered: true });
      whenIdle(() => ran.push('slow step'), 5000);
      const release = holdIdleWork();
      expect(waiting.size).toBe(1);
      expect([...waiting.values()][0]?.timeout).toBeGreaterThan(4000);
      release();
      expect(waiting.size).toBe(1);
      expect([...waiting.values()][0]?.timeout).toBeLessThanOrEqual(100);
      idlePeriod();
      idlePeriod();
      expect(ran).toEqual(['preload', 'slow step']);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('ends a hold until drawn by its timer where the page has no frames', async () => {
    const { waiting, idlePeriod } = holdIdlePeriods();
    vi.stubGlobal('requestAnimationFrame', undefined);
    try {
      const ran: string[] = [];
      whenIdle(() => ran.push('due during the render'), 50);
      holdIdleWorkUntilDrawn();
      idlePeriod();
      expect(ran).toEqual([]);
      await vi.waitFor(() => expect(waiting.size).toBe(1), { timeout: 10_000 });
      idlePeriod();
      expect(ran).toEqual(['due during the render']);
      // The hold is over: the next one is taken and ends again.
      whenIdle(() => ran.push('due during the next render'), 50);
      holdIdleWorkUntilDrawn();
      idlePeriod();
      await vi.waitFor(() => expect(waiting.size).toBe(1), { timeout: 10_000 });
      idlePeriod();
      expect(ran).toEqual(['due during the render', 'due during the next render']);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
