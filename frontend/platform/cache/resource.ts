// A server resource for views: how its cache key follows from its arguments, how it loads, how
// long a loaded value stays fresh, and which invalidation kinds and page events make it load again.
// `useResource` shows a view the resource: from the cache at once when it holds the value, through
// one shared load per key otherwise, aborted when no view waits for it any more; again on the
// resource's invalidation kinds and page events, every poll interval while the page is visible, and
// anew (nothing of the old organization shown) when the organization changes. An answer that holds
// the same records as the value held keeps that value's object, and a view shown the same state
// again does not draw again, so a reload that finds nothing new changes nothing on screen.
// `writeResource` puts a value into every view of the arguments at once.
import { useCallback, useEffect, useEffectEvent, useRef, useState } from 'react';
import { apiErrorInfoOf, type ApiErrorInfo } from '../api/apiErrors';
import type { ResourceKind } from '../events/resourceKinds';
import { ORGANIZATION_CHANGED_EVENT, onWindowEvent, type WindowEventName, type WindowEvents } from '../events/windowEvents';
import { subscribeWorkspaceEvents } from '../events/workspaceEventBus';
import { isPageVisible, pollWhileVisible } from './pollWhileVisible';
import { isCachedResourceLoading, loadCachedResource, peekCachedResource, writeCachedResource } from './resourceCache';
import { sameRecords } from './sameRecords';

/** The browser's own window events that a resource may reload on: the window's focus, the network's return. */
export type BrowserPageEventName = 'focus' | 'online';

/** A page event that reloads the resource: every event of the name, or those that concern the arguments. */
export type ResourcePageEvent<Args> =
  | WindowEventName
  | BrowserPageEventName
  | { name: WindowEventName; concerns: (args: Args, event: Event) => boolean };

/** The page event of the name that reloads the views whose arguments it concerns. */
export function pageEventFor<Args, Name extends WindowEventName>(
  name: Name,
  concerns: (args: Args, event: WindowEvents[Name]) => boolean,
): ResourcePageEvent<Args> {
  return { name, concerns: (args, event) => concerns(args, event as WindowEvents[Name]) };
}

export interface ResourceInvalidation<Args> {
  /** The kinds of the server's invalidation stream that reload the resource. */
  kinds?: readonly ResourceKind[];
  /** The project whose stream announces the kinds; the organization's stream without one. */
  projectId?: (args: Args) => string | null;
  minIntervalMs?: number;
  /**
   * The page's window events that reload the resource. Every view that hears one event shares one
   * new load, which replaces a load that started before the event.
   */
  events?: readonly ResourcePageEvent<Args>[];
}

/** What a load passes on to its request. */
export interface ResourceLoadOptions {
  /** "no-store" when the resource asks for answers the browser's cache has not kept. */
  cache?: RequestCache;
}

export interface ResourceDefinition<Args, Value> {
  /** The cache key of one set of arguments. */
  key: (args: Args) => string;
  /**
   * Loads the value; the signal aborts when no view waits for the load any more, and the options
   * go to the request (`{ signal, ...options }`).
   */
  load: (args: Args, signal: AbortSignal, options: ResourceLoadOptions) => Promise<Value>;
  /** How long a loaded value counts as fresh; without it, a cached value is kept until invalidated. */
  staleTimeMs?: number;
  /** Shows the cached value first and always loads again. */
  revalidate?: boolean;
  /** The invalidation kinds and page events that make every mounted view of the resource load again. */
  invalidatedBy?: ResourceInvalidation<Args>;
  /** Loads again this often while the page is visible; not while it is hidden, and at once when it shows again. */
  pollIntervalMs?: number;
  /** Every load asks for an answer the browser's cache has not kept (`cache: 'no-store'`). */
  noStore?: boolean;
  /**
   * Loads and follows its invalidation kinds only while the page is visible: hidden, nothing loads;
   * shown again, it loads at once and follows them again.
   */
  onlyWhileVisible?: boolean;
  /** The `ApiErrorInfo` that a view shows for a failed load; by default that of `ApiRequestError`. */
  errorInfo?: (error: unknown) => ApiErrorInfo;
}

export type Resource<Args, Value> = Readonly<ResourceDefinition<Args, Value>>;

/** The arguments of a resource that has one value for the page. */
export type NoArguments = Readonly<Record<string, never>>;
export const NO_ARGUMENTS: NoArguments = Object.freeze({});

/** Names a resource of the page; views show it with `useResource`. */
export function defineResource<Args, Value>(definition: ResourceDefinition<Args, Value>): Resource<Args, Value> {
  return Object.freeze({ ...definition });
}

export type ResourceState<Value> =
  | { status: 'loading' }
  /** `refreshing` while a newer value loads; `refreshError` when the last reload failed. */
  | { status: 'ready'; data: Value; refreshing: boolean; refreshError: ApiErrorInfo | null }
  | { status: 'error'; error: ApiErrorInfo };

export interface ResourceView<Value> {
  state: ResourceState<Value>;
  /**
   * Loads again now, even when the cached value is fresh, in place of a load in progress; settles
   * once the view shows the outcome.
   */
  reload: () => Promise<void>;
}

export interface ResourceViewOptions {
  /** Each load of the view shows as loading (or refreshing) for at least this long: a skeleton that does not flicker. */
  minimumLoadingMs?: number;
  /**
   * Each set of arguments starts as loading in this view, even when the cache holds a value, until
   * a load the view waits for answers (the load is still shared with the other views).
   */
  startsUnknown?: boolean;
  /**
   * The view loads nothing itself: it shows what the cache holds, the outcome of each load that
   * another view of the arguments makes (a failure too) and each value written. For a part of the
   * frame that shows what the page beside it reads, so the two make one read, not two.
   */
  followsOnly?: boolean;
}

const LOADING = Object.freeze({ status: 'loading' });

// How many mounted views wait for each key, and the abort controller of each key's running load.
const viewsPerKey = new Map<string, number>();
const runningLoads = new Map<string, AbortController>();

function holdKey(key: string): () => void {
  viewsPerKey.set(key, (viewsPerKey.get(key) ?? 0) + 1);
  return () => {
    const views = (viewsPerKey.get(key) ?? 1) - 1;
    if (views > 0) {
      viewsPerKey.set(key, views);
      return;
    }
    viewsPerKey.delete(key);
    runningLoads.get(key)?.abort();
  };
}

// The mounted views of each key, told of a value written into the resource.
const writeListeners = new Map<string, Set<(value: unknown) => void>>();

// The following views of each key, told of the outcome of every load a view of the key makes.
const outcomeListeners = new Map<string, Set<(state: ResourceState<unknown>) => void>>();

function listen<Listener>(listenersPerKey: Map<string, Set<Listener>>, key: string, listener: Listener): () => void {
  let listeners = listenersPerKey.get(key);
  if (!listeners) {
    listeners = new Set();
    listenersPerKey.set(key, listeners);
  }
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
    if (listeners.size === 0) listenersPerKey.delete(key);
  };
}

function listenWrites(key: string, listener: (value: unknown) => void): () => void {
  return listen(writeListeners, key, listener);
}

/**
 * Writes a value into the resource for the arguments (an optimistic change, or one the page learned
 * otherwise): the cache keeps it and every mounted view of the arguments shows it at once. A
 * function gets the value held now (undefined without one) and answers the new value. A load in
 * progress still lands when it answers, since the server has the last word.
 */
export function writeResource<Args, Value>(
  resource: Resource<Args, Value>,
  args: Args,
  value: Value | ((held: Value | undefined) => Value),
): void {
  const key = resource.key(args);
  const next = typeof value === 'function' ? (value as (held: Value | undefined) => Value)(peekCachedResource<Value>(key)) : value;
  writeCachedResource(key, next);
  for (const listener of writeListeners.get(key) ?? []) listener(next);
}

function isAbort(error: unknown): boolean {
  return error instanceof DOMException && error.name === 'AbortError';
}

// The keys whose load each trigger (a page event, a view's reload) has replaced: the other views
// that hear the same event join that load.
const supersededPerTrigger = new WeakMap<object, Set<string>>();

function supersedesFirst(trigger: object, key: string): boolean {
  let keys = supersededPerTrigger.get(trigger);
  if (!keys) {
    keys = new Set();
    supersededPerTrigger.set(trigger, keys);
  }
  if (keys.has(key)) return false;
  keys.add(key);
  return true;
}

/** How a view's load runs: `force` loads even a fresh value, `trigger` replaces a load in progress once. */
interface LoadRequest {
  force: boolean;
  trigger?: object;
}

/** The value the cache holds for the key when the answer holds the same records, else the answer. */
function heldWhenSame<Value>(key: string, answer: Value): Value {
  const held = peekCachedResource<Value>(key);
  return held !== undefined && sameRecords(held, answer) ? held : answer;
}

/** The key's value through the cache: one load at a time per key, shared by every view. */
function loadShared<Args, Value>(resource: Resource<Args, Value>, args: Args, key: string, request: LoadRequest): Promise<Value> {
  const options: ResourceLoadOptions = resource.noStore === true ? { cache: 'no-store' } : {};
  const supersede = request.trigger !== undefined && supersedesFirst(request.trigger, key);
  if (supersede) runningLoads.get(key)?.abort();
  return loadCachedResource(
    key,
    () => {
      const controller = new AbortController();
      // Every view left between the request and the start of the load.
      if (!viewsPerKey.has(key)) controller.abort();
      runningLoads.set(key, controller);
      controller.signal.throwIfAborted();
      return resource
        .load(args, controller.signal, options)
        .then((answer) => heldWhenSame(key, answer))
        .finally(() => {
          if (runningLoads.get(key) === controller) runningLoads.delete(key);
        });
    },
    { staleTimeMs: resource.staleTimeMs, revalidate: request.force || resource.revalidate === true, supersede },
  );
}

function cachedState<Value>(key: string | null): ResourceState<Value> {
  if (key === null) return LOADING;
  const value = peekCachedResource<Value>(key);
  return value === undefined ? LOADING : { status: 'ready', data: value, refreshing: false, refreshError: null };
}

function initialState<Value>(key: string | null, startsUnknown: boolean): ResourceState<Value> {
  return startsUnknown ? LOADING : cachedState<Value>(key);
}

/** Whether a view shows the same thing in both states: the same value object, flags and failure. */
function sameState<Value>(first: ResourceState<Value>, second: ResourceState<Value>): boolean {
  if (first.status === 'ready' && second.status === 'ready') {
    return Object.is(first.data, second.data) && first.refreshing === second.refreshing && sameRecords(first.refreshError, second.refreshError);
  }
  if (first.status === 'error' && second.status === 'error') return sameRecords(first.error, second.error);
  return first.status === 'loading' && second.status === 'loading';
}

interface Shown<Value> {
  key: string | null;
  state: ResourceState<Value>;
}

function delay(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

function concernedBy<Args>(
  pageEvent: ResourcePageEvent<Args>,
): { name: WindowEventName | BrowserPageEventName; concerns: (args: Args, event: Event) => boolean } {
  return typeof pageEvent === 'string' ? { name: pageEvent, concerns: () => true } : pageEvent;
}

/** The resource for the arguments; null arguments load nothing and show "loading". */
export function useResource<Args, Value>(resource: Resource<Args, Value>, args: Args | null, options: ResourceViewOptions = {}): ResourceView<Value> {
  const key = args === null ? null : resource.key(args);
  const startsUnknown = options.startsUnknown === true;
  const [shown, setShown] = useState<Shown<Value>>(() => ({ key, state: initialState<Value>(key, startsUnknown) }));
  const reloadNow = useRef<(() => Promise<void>) | null>(null);
  const currentArgs = useEffectEvent(() => args);
  const minimumLoadingMs = useEffectEvent(() => options.minimumLoadingMs ?? 0);
  const firstShowsNothing = useEffectEvent(() => startsUnknown);
  const followsOnly = useEffectEvent(() => options.followsOnly === true);

  useEffect(() => {
    const loadArgs = currentArgs();
    if (key === null || loadArgs === null) return;
    let mounted = true;
    // The value on screen: an answer with the same records keeps it, even when the cache has
    // dropped the key for room meanwhile.
    let onScreen: { value: Value } | null = null;
    const show = (state: ResourceState<Value>) => {
      if (!mounted) return;
      onScreen = state.status === 'ready' ? { value: state.data } : null;
      setShown((current) => (current.key === key && sameState(current.state, state) ? current : { key, state }));
    };
    const stopWrites = listenWrites(key, (value) => {
      show({ status: 'ready', data: value as Value, refreshing: false, refreshError: null });
    });

    if (followsOnly()) {
      const stopOutcomes = listen(outcomeListeners, key, (state) => show(state as ResourceState<Value>));
      // The cache is emptied for the new organization; what the views load next shows.
      const stopOrganization = onWindowEvent(ORGANIZATION_CHANGED_EVENT, () => show(LOADING));
      return () => {
        mounted = false;
        stopOutcomes();
        stopOrganization();
        stopWrites();
      };
    }

    const releaseKey = holdKey(key);
    const failureOf = (error: unknown) => (resource.errorInfo ?? apiErrorInfoOf)(error);

    // What the view holds: the cached value, else the one on screen (the cache may drop a key for room).
    const heldState = (): ResourceState<Value> => {
      const cached = cachedState<Value>(key);
      return cached.status === 'ready' || onScreen === null ? cached : { status: 'ready', data: onScreen.value, refreshing: false, refreshError: null };
    };

    // A forced load runs even when the cached value is fresh; meanwhile the view keeps showing the
    // cached value (marked as refreshing), or nothing. Only the latest load of the view is shown.
    let latest = 0;
    const load = async (request: LoadRequest, meanwhile: 'cached' | 'nothing', retryAfterAbort = true): Promise<void> => {
      latest += 1;
      const run = latest;
      const startedAt = Date.now();
      const before = meanwhile === 'cached' ? heldState() : LOADING;
      show(before.status === 'ready' ? { ...before, refreshing: request.force } : LOADING);
      let outcome: ResourceState<Value>;
      try {
        const answer = await loadShared(resource, loadArgs, key, request);
        const data = onScreen !== null && sameRecords(onScreen.value, answer) ? onScreen.value : answer;
        outcome = { status: 'ready', data, refreshing: false, refreshError: null };
      } catch (error) {
        if (!mounted || run !== latest) return;
        // The shared load was aborted while this view still waits for it: a newer load replaced
        // it (on a trigger this view may not have heard), and the view joins the key's load now
        // running, however often it is replaced; with none running, it tries once more.
        if (isAbort(error) && isCachedResourceLoading(key)) return load({ force: request.force }, meanwhile, retryAfterAbort);
        if (isAbort(error) && retryAfterAbort) return load({ force: request.force }, meanwhile, false);
        const failure = failureOf(error);
        outcome = before.status === 'ready' ? { ...before, refreshing: false, refreshError: failure } : { status: 'error', error: failure };
      }
      if (!mounted || run !== latest) return;
      for (const follower of outcomeListeners.get(key) ?? []) follower(outcome);
      const rest = startedAt + minimumLoadingMs() - Date.now();
      if (rest > 0) {
        await delay(rest);
        if (run !== latest) return;
      }
      show(outcome);
    };

    reloadNow.current = () => load({ force: true, trigger: {} }, 'cached');
    const { invalidatedBy } = resource;
    const followInvalidations = () =>
      invalidatedBy?.kinds && invalidatedBy.kinds.length > 0
        ? subscribeWorkspaceEvents({
            projectId: invalidatedBy.projectId?.(loadArgs) ?? null,
            kinds: invalidatedBy.kinds,
            // A load that started before the announcement may hold what it announces changed:
            // the first view to hear it replaces that load, and the others join the new one.
            refresh: (announcement) => load({ force: true, trigger: announcement }, 'cached'),
            ...(invalidatedBy.minIntervalMs === undefined ? {} : { minIntervalMs: invalidatedBy.minIntervalMs }),
          })
        : () => undefined;
    let stopInvalidations: (() => void) | null = null;
    // A view that starts unknown waits for a load of its own before it shows a value.
    let meanwhileFirst: 'cached' | 'nothing' = firstShowsNothing() ? 'nothing' : 'cached';
    const startFollowing = (force: boolean) => {
      if (stopInvalidations !== null) return;
      void load({ force: force || meanwhileFirst === 'nothing' }, meanwhileFirst);
      meanwhileFirst = 'cached';
      stopInvalidations = followInvalidations();
    };
    const stopFollowing = () => {
      stopInvalidations?.();
      stopInvalidations = null;
    };
    const onlyWhileVisible = resource.onlyWhileVisible === true;
    const followVisibility = () => {
      if (isPageVisible()) startFollowing(true);
      else stopFollowing();
    };
    if (onlyWhileVisible) document.addEventListener('visibilitychange', followVisibility);
    if (!onlyWhileVisible || isPageVisible()) startFollowing(false);
    const stopEvents = (invalidatedBy?.events ?? []).map((pageEvent) => {
      const { name, concerns } = concernedBy(pageEvent);
      const heard = (event: Event) => {
        if (concerns(loadArgs, event)) void load({ force: true, trigger: event }, 'cached');
      };
      window.addEventListener(name, heard);
      return () => window.removeEventListener(name, heard);
    });
    const stopPolling =
      resource.pollIntervalMs === undefined ? () => undefined : pollWhileVisible(resource.pollIntervalMs, () => void load({ force: true }, 'cached'));
    // Nothing of the previous organization stays on screen, and its load in flight is dropped;
    // the capturing listener that start-up installs has emptied the cache before this runs.
    const stopOrganization = onWindowEvent(ORGANIZATION_CHANGED_EVENT, (event: Event) => {
      runningLoads.get(key)?.abort();
      if (!onlyWhileVisible || isPageVisible()) {
        // A new load in place of the dropped one, even while the dropped one has not settled yet.
        void load({ force: true, trigger: event }, 'nothing');
        return;
      }
      // Hidden: the old organization's value goes, and the new one loads when the page shows.
      latest += 1;
      show(LOADING);
    });
    return () => {
      mounted = false;
      reloadNow.current = null;
      stopFollowing();
      document.removeEventListener('visibilitychange', followVisibility);
      for (const stop of stopEvents) stop();
      stopPolling();
      stopOrganization();
      stopWrites();
      releaseKey();
    };
  }, [resource, key]);

  const reload = useCallback(() => reloadNow.current?.() ?? Promise.resolve(), []);
  const state = shown.key === key ? shown.state : initialState<Value>(key, startsUnknown);
  return { state, reload };
}
