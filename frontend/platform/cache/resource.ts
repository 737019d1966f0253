// A server resource for views: how its cache key follows from its arguments, how it loads, how
// long a loaded value stays fresh, and which invalidation kinds make it load again. `useResource`
// shows a view the resource: from the cache at once when it holds the value, through one shared
// load per key otherwise, aborted when no view waits for it any more; again on the resource's
// invalidation kinds, and anew (nothing of the old organization shown) when the organization
// changes.
import { useCallback, useEffect, useEffectEvent, useRef, useState } from 'react';
import { apiErrorInfoOf, type ApiErrorInfo } from '../api/apiErrors';
import type { ResourceKind } from '../events/resourceKinds';
import { ORGANIZATION_CHANGED_EVENT, onWindowEvent } from '../events/windowEvents';
import { subscribeWorkspaceEvents } from '../events/workspaceEventBus';
import { loadCachedResource, peekCachedResource } from './resourceCache';

export interface ResourceInvalidation<Args> {
  kinds: readonly ResourceKind[];
  /** The project whose stream announces the kinds; the organization's stream without one. */
  projectId?: (args: Args) => string | null;
  minIntervalMs?: number;
}

export interface ResourceDefinition<Args, Value> {
  /** The cache key of one set of arguments. */
  key: (args: Args) => string;
  /** Loads the value; the signal aborts when no view waits for the load any more. */
  load: (args: Args, signal: AbortSignal) => Promise<Value>;
  /** How long a loaded value counts as fresh; without it, a cached value is kept until invalidated. */
  staleTimeMs?: number;
  /** Shows the cached value first and always loads again. */
  revalidate?: boolean;
  /** The invalidation kinds that make every mounted view of the resource load again. */
  invalidatedBy?: ResourceInvalidation<Args>;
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
  /** Loads again now, even when the cached value is fresh. */
  reload: () => void;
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

function isAbort(error: unknown): boolean {
  return error instanceof DOMException && error.name === 'AbortError';
}

/** The key's value through the cache: one load at a time per key, shared by every view. */
function loadShared<Args, Value>(resource: Resource<Args, Value>, args: Args, key: string, force: boolean): Promise<Value> {
  return loadCachedResource(
    key,
    () => {
      const controller = new AbortController();
      // Every view left between the request and the start of the load.
      if (!viewsPerKey.has(key)) controller.abort();
      runningLoads.set(key, controller);
      controller.signal.throwIfAborted();
      return resource.load(args, controller.signal).finally(() => {
        if (runningLoads.get(key) === controller) runningLoads.delete(key);
      });
    },
    { staleTimeMs: resource.staleTimeMs, revalidate: force || resource.revalidate === true },
  );
}

function cachedState<Value>(key: string | null): ResourceState<Value> {
  if (key === null) return LOADING;
  const value = peekCachedResource<Value>(key);
  return value === undefined ? LOADING : { status: 'ready', data: value, refreshing: false, refreshError: null };
}

interface Shown<Value> {
  key: string | null;
  state: ResourceState<Value>;
}

/** The resource for the arguments; null arguments load nothing and show "loading". */
export function useResource<Args, Value>(resource: Resource<Args, Value>, args: Args | null): ResourceView<Value> {
  const key = args === null ? null : resource.key(args);
  const [shown, setShown] = useState<Shown<Value>>(() => ({ key, state: cachedState<Value>(key) }));
  const reloadNow = useRef<(() => void) | null>(null);
  const currentArgs = useEffectEvent(() => args);

  useEffect(() => {
    const loadArgs = currentArgs();
    if (key === null || loadArgs === null) return;
    const releaseKey = holdKey(key);
    let mounted = true;
    const show = (state: ResourceState<Value>) => {
      if (mounted) setShown({ key, state });
    };
    const failureOf = (error: unknown) => (resource.errorInfo ?? apiErrorInfoOf)(error);

    // A forced load runs even when the cached value is fresh; meanwhile the view keeps showing the
    // cached value (marked as refreshing), or nothing. Only the latest load of the view is shown.
    let latest = 0;
    const load = async (force: boolean, meanwhile: 'cached' | 'nothing', retryAfterAbort = true): Promise<void> => {
      latest += 1;
      const run = latest;
      const before = meanwhile === 'cached' ? cachedState<Value>(key) : LOADING;
      show(before.status === 'ready' ? { ...before, refreshing: force } : LOADING);
      try {
        const data = await loadShared(resource, loadArgs, key, force);
        if (run === latest) show({ status: 'ready', data, refreshing: false, refreshError: null });
      } catch (error) {
        if (!mounted || run !== latest) return;
        // A shared load that every other view left was aborted before this view joined it.
        if (isAbort(error) && retryAfterAbort) return load(force, meanwhile, false);
        const failure = failureOf(error);
        show(before.status === 'ready' ? { ...before, refreshing: false, refreshError: failure } : { status: 'error', error: failure });
      }
    };

    void load(false, 'cached');
    reloadNow.current = () => void load(true, 'cached');
    const { invalidatedBy } = resource;
    const stopInvalidations = invalidatedBy
      ? subscribeWorkspaceEvents({
          projectId: invalidatedBy.projectId?.(loadArgs) ?? null,
          kinds: invalidatedBy.kinds,
          refresh: () => load(true, 'cached'),
          ...(invalidatedBy.minIntervalMs === undefined ? {} : { minIntervalMs: invalidatedBy.minIntervalMs }),
        })
      : () => undefined;
    // Nothing of the previous organization stays on screen, and its load in flight is dropped;
    // the capturing listener that start-up installs has emptied the cache before this runs.
    const stopOrganization = onWindowEvent(ORGANIZATION_CHANGED_EVENT, () => {
      runningLoads.get(key)?.abort();
      void load(true, 'nothing');
    });
    return () => {
      mounted = false;
      reloadNow.current = null;
      stopInvalidations();
      stopOrganization();
      releaseKey();
    };
  }, [resource, key]);

  const reload = useCallback(() => reloadNow.current?.(), []);
  const state = shown.key === key ? shown.state : cachedState<Value>(key);
  return { state, reload };
}
