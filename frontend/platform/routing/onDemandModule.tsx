// A module of views that loads after the page starts, so the start of the page does not carry it.
// Its views show their fallback (nothing unless given) while the code loads and a notice with a
// reload when it fails to load. Preloading it when the page is idle lets a view that appears later
// show at once: once the module is in, a view shows in its first render.
import { Suspense, lazy, useState, type ComponentType, type ReactNode } from 'react';
import { afterNextPaint } from './afterNextPaint';
import { OnDemandBoundary } from './OnDemandBoundary';

interface IdleWork {
  callback: () => void;
  /** When the work runs at the latest, idle or not (on the `performance.now()` clock). */
  deadline: number;
  /** How long after it was asked for (or after a hold ended) it runs at the latest. */
  timeoutMs: number;
  /** Waits while a covered page holds idle work (a preload); a page's own steps run on. */
  holdWhileCovered: boolean;
}

interface IdleWorkOptions {
  /** Set by preloads: the work waits while a page is covered by the loading screen. */
  holdWhileCovered?: boolean;
}

// The idle work asked for and not yet run, by deadline (in the order asked when they are equal).
// Only the first waits for an idle period at a time: a page starting up asks for many preloads at
// once, and run together (each appends its module's links and starts its fetches) they would make
// one long task, which a wait that timed out would drop into the middle of the start-up's drawing.
// Each keeps the deadline it was asked with, so a short step asked later (the next slice of a long
// thread) goes ahead of the preloads instead of waiting out theirs.
const idleQueue: IdleWork[] = [];
let waitingIdle: { work: IdleWork; cancel: () => void } | null = null;
// While held, the preloads wait in the queue: a page covered by the loading screen would otherwise
// start them in the screen's idle time, and their fetches and compiles would queue ahead of the
// screen going. The page's own steps (the next slice of a long thread) run on, so that the page is
// whole when the screen goes.
let idleHolds = 0;
const isHeld = (work: IdleWork) => idleHolds > 0 && work.holdWhileCovered;

// While a large render is on its way to the screen, idle work that comes due (its deadline run out
// during the render) waits for that frame to be drawn, then for an idle period of its own, due at
// the latest this long after the frame.
const IDLE_AFTER_DRAWN_MS = 500;
// A page that draws no frames (hidden) holds its idle work no longer than this.
const LONGEST_HOLD_MS = 1000;
let heldUntilDrawn: Promise<void> | null = null;

/**
 * Holds the idle work that comes due until the end of the next frame's drawing: called as a large
 * render commits, so that preloads whose deadline ran out during it do not delay its frame.
 */
export function holdIdleWorkUntilDrawn(): void {
  if (heldUntilDrawn !== null) return;
  heldUntilDrawn = new Promise<void>((resolve) => {
    afterNextPaint(resolve, LONGEST_HOLD_MS);
  }).then(() => {
    heldUntilDrawn = null;
  });
}

function requestIdle(work: IdleWork, onIdle: () => void): () => void {
  if (typeof window.requestIdleCallback === 'function') {
    // A timeout of 0 would mean none: a deadline already past waits at most a millisecond.
    const timeout = Math.max(1, Math.ceil(work.deadline - performance.now()));
    const handle = window.requestIdleCallback(onIdle, { timeout });
    return () => window.cancelIdleCallback(handle);
  }
  const timer = setTimeout(onIdle, 0);
  return () => clearTimeout(timer);
}

function waitForIdle(work: IdleWork): () => void {
  let cancelled = false;
  let cancelWait: () => void = () => undefined;
  const onIdle = () => {
    const held = heldUntilDrawn;
    if (held === null) {
      runIdleWork(work);
      return;
    }
    cancelWait = () => undefined;
    void held.then(() => {
      if (cancelled) return;
      work.deadline = Math.max(work.deadline, performance.now() + IDLE_AFTER_DRAWN_MS);
      cancelWait = requestIdle(work, onIdle);
    });
  };
  cancelWait = requestIdle(work, onIdle);
  return () => {
    cancelled = true;
    cancelWait();
  };
}

function runIdleWork(work: IdleWork): void {
  waitingIdle = null;
  waitForNextIdle();
  work.callback();
}

function waitForNextIdle(): void {
  const index = idleQueue.findIndex((work) => !isHeld(work));
  if (index < 0) return;
  const [next] = idleQueue.splice(index, 1) as [IdleWork];
  waitingIdle = { work: next, cancel: waitForIdle(next) };
}

function enqueue(work: IdleWork): void {
  const index = idleQueue.findIndex((queued) => queued.deadline > work.deadline);
  if (index < 0) idleQueue.push(work);
  else idleQueue.splice(index, 0, work);
}

/**
 * Runs the callback when the page is idle, each idle work in an idle period of its own, the one
 * due first first; it runs at the latest `timeoutMs` after it was asked for, idle or not, once the
 * work due before it has run (a held preload does not hold back the work due after it). Returns
 * the cancel.
 */
export function whenIdle(callback: () => void, timeoutMs = 2000, { holdWhileCovered = false }: IdleWorkOptions = {}): () => void {
  const work: IdleWork = { callback, deadline: performance.now() + timeoutMs, timeoutMs, holdWhileCovered };
  if (isHeld(work)) enqueue(work);
  else if (waitingIdle === null) waitingIdle = { work, cancel: waitForIdle(work) };
  else if (work.deadline < waitingIdle.work.deadline) {
    // Due before the work that waits: that one goes back to the queue's head and this one waits.
    waitingIdle.cancel();
    idleQueue.unshift(waitingIdle.work);
    waitingIdle = { work, cancel: waitForIdle(work) };
  } else enqueue(work);
  return () => {
    if (waitingIdle?.work === work) {
      waitingIdle.cancel();
      waitingIdle = null;
      waitForNextIdle();
      return;
    }
    const index = idleQueue.indexOf(work);
    if (index >= 0) idleQueue.splice(index, 1);
  };
}

/**
 * Holds the idle work asked for with `holdWhileCovered` (before or during the hold) until the
 * returned release is called; each then runs at the latest its own timeout after the last hold
 * ended. Other idle work keeps its order and runs. Holds nest.
 */
export function holdIdleWork(): () => void {
  idleHolds += 1;
  if (waitingIdle !== null && isHeld(waitingIdle.work)) {
    waitingIdle.cancel();
    idleQueue.unshift(waitingIdle.work);
    waitingIdle = null;
    waitForNextIdle();
  }
  let released = false;
  return () => {
    if (released) return;
    released = true;
    idleHolds -= 1;
    if (idleHolds > 0) return;
    const now = performance.now();
    for (const work of idleQueue) if (work.holdWhileCovered) work.deadline = Math.max(work.deadline, now + work.timeoutMs);
    idleQueue.sort((first, second) => first.deadline - second.deadline);
    if (waitingIdle === null) waitForNextIdle();
    else if (idleQueue[0] !== undefined && idleQueue[0].deadline < waitingIdle.work.deadline) {
      // A released preload due before the step that waits goes first, as when both are asked.
      waitingIdle.cancel();
      enqueue(waitingIdle.work);
      waitingIdle = null;
      waitForNextIdle();
    }
  };
}

const FIRST_INPUT_EVENTS = ['keydown', 'beforeinput', 'paste'] as const;

export interface OnDemandModule<Module> {
  /** Loads the module once per page; a failed load may be tried again. */
  load: () => Promise<Module>;
  /** Starts loading the module now; a failure is left for the view that needs it. */
  preload: () => void;
  /** Starts loading the module when the page is idle; returns the cancel. */
  preloadWhenIdle: () => () => void;
  /** Starts loading the module when the page is idle or at the member's first key or paste, whichever comes first; returns the cancel. */
  preloadAtFirstInput: () => () => void;
  /**
   * A view of the module, shown once the module is in; `fallback` draws its place until then, and
   * `failed`, when given, in place of the full notice when the module fails to load.
   */
  view: <Props extends object>(
    pick: (module: Module) => ComponentType<Props>,
    fallback?: (props: Props) => ReactNode,
    failed?: (props: Props) => ReactNode,
  ) => ComponentType<Props>;
}

// Pure for the bundler: declaring an on-demand module does nothing until it is used, so a module
// that only declares one is left out of a load that uses none of its exports.
/* @__NO_SIDE_EFFECTS__ */
export function onDemandModule<Module>(importModule: () => Promise<Module>): OnDemandModule<Module> {
  let loaded: Module | null = null;
  let loading: Promise<Module> | null = null;
  const load = () => {
    loading ??= importModule().then(
      (module) => (loaded = module),
      (error: unknown) => {
        loading = null;
        throw error;
      },
    );
    return loading;
  };
  const preload = () => void load().catch(() => undefined);
  // One idle preload per module, shared by every view that asks (a thread asks once per reply);
  // it is cancelled when the last of them cancels.
  let idlePreload: { cancel: () => void; askers: number } | null = null;
  const preloadWhenIdle = () => {
    if (loaded !== null || loading !== null) return () => undefined;
    idlePreload ??= {
      cancel: whenIdle(
        () => {
          idlePreload = null;
          preload();
        },
        undefined,
        { holdWhileCovered: true },
      ),
      askers: 0,
    };
    const asked = idlePreload;
    asked.askers += 1;
    let cancelled = false;
    return () => {
      if (cancelled) return;
      cancelled = true;
      asked.askers -= 1;
      if (asked.askers === 0 && idlePreload === asked) {
        asked.cancel();
        idlePreload = null;
      }
    };
  };

  const preloadAtFirstInput = () => {
    if (loaded !== null) return () => undefined;
    const cancelIdle = preloadWhenIdle();
    const onFirstInput = () => {
      stop();
      preload();
    };
    const stop = () => {
      cancelIdle();
      for (const type of FIRST_INPUT_EVENTS) document.removeEventListener(type, onFirstInput, true);
    };
    for (const type of FIRST_INPUT_EVENTS) document.addEventListener(type, onFirstInput, true);
    return stop;
  };

  function view<Props extends object>(
    pick: (module: Module) => ComponentType<Props>,
    fallback?: (props: Props) => ReactNode,
    failed?: (props: Props) => ReactNode,
  ): ComponentType<Props> {
    function OnDemandView(props: Props) {
      // Each view waits on a lazy of its own, so a view mounted after a failed load tries again
      // (React keeps a lazy's failure). The choice holds for the view's life, so the view is
      // never mounted twice.
      const [View] = useState<ComponentType<Props>>(() =>
        loaded === null ? lazy(async () => ({ default: pick(await load()) })) : pick(loaded),
      );
      return (
        <OnDemandBoundary {...(failed ? { failed: failed(props) } : {})}>
          <Suspense fallback={fallback ? fallback(props) : null}>
            <View {...props} />
          </Suspense>
        </OnDemandBoundary>
      );
    }
    return OnDemandView;
  }

  return { load, preload, preloadWhenIdle, preloadAtFirstInput, view };
}
