// A module of views that loads after the page starts, so the start of the page does not carry it.
// Its views show their fallback (nothing unless given) while the code loads and a notice with a
// reload when it fails to load. Preloading it when the page is idle lets a view that appears later
// show at once: once the module is in, a view shows in its first render.
import { Suspense, lazy, useState, type ComponentType, type ReactNode } from 'react';
import { OnDemandBoundary } from './OnDemandBoundary';

interface IdleWork {
  callback: () => void;
  timeoutMs: number;
}

// The idle work asked for and not yet run, in the order asked. Only the first waits for an idle
// period at a time: a page starting up asks for many preloads at once, and run together (each
// appends its module's links and starts its fetches) they would make one long task, which a wait
// that timed out would drop into the middle of the start-up's drawing.
const idleQueue: IdleWork[] = [];
let waitingIdle: { work: IdleWork; cancel: () => void } | null = null;

function waitForIdle(work: IdleWork): () => void {
  if (typeof window.requestIdleCallback === 'function') {
    const handle = window.requestIdleCallback(() => runIdleWork(work), { timeout: work.timeoutMs });
    return () => window.cancelIdleCallback(handle);
  }
  const timer = setTimeout(() => runIdleWork(work), 0);
  return () => clearTimeout(timer);
}

function runIdleWork(work: IdleWork): void {
  waitingIdle = null;
  waitForNextIdle();
  work.callback();
}

function waitForNextIdle(): void {
  const next = idleQueue.shift();
  if (next !== undefined) waitingIdle = { work: next, cancel: waitForIdle(next) };
}

/**
 * Runs the callback when the page is idle, after the idle work asked for before it, each in an idle
 * period of its own (a wait ends at the latest `timeoutMs` after it began); returns the cancel.
 */
export function whenIdle(callback: () => void, timeoutMs = 2000): () => void {
  const work: IdleWork = { callback, timeoutMs };
  if (waitingIdle === null) waitingIdle = { work, cancel: waitForIdle(work) };
  else idleQueue.push(work);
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
  const preloadWhenIdle = () => (loaded === null ? whenIdle(preload) : () => undefined);

  const preloadAtFirstInput = () => {
    if (loaded !== null) return () => undefined;
    const cancelIdle = whenIdle(preload);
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
