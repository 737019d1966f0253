// A list the server answers page by page, for views. The first page is a resource: its cache,
// stale answers, page events, organization changes and failures are those of `useResource`, and its
// value holds the further pages appended since. `loadMore` asks for the page after the last cursor
// shown and appends it; one further page loads at a time. A reload starts again from the first
// page: the further page in flight is dropped, and a page whose list was replaced meanwhile joins
// no list. A failed further page keeps the pages shown and is reported apart from a failure of the
// first page. The list ends at a page that answers no next cursor. A list whose answer carries more
// than its items (an owner shown above them) names its own page type: the first page's other
// fields stay as further pages join it.
import { useCallback, useEffect, useMemo, useSyncExternalStore } from 'react';
import { apiErrorInfoOf, type ApiErrorInfo } from '../api/apiErrors';
import { createLatestLoad } from './latestLoad';
import {
  defineResource,
  useResource,
  writeResource,
  type Resource,
  type ResourceDefinition,
  type ResourceLoadOptions,
  type ResourceState,
  type ResourceViewOptions,
} from './resource';
import { peekCachedResource } from './resourceCache';
import { sameRecords } from './sameRecords';

/** The pages loaded so far, and the cursor of the next one (null at the end). */
export interface PagedList<Item> {
  items: readonly Item[];
  nextCursor: string | null;
}

export interface PagedResourceDefinition<Args, Item, List extends PagedList<Item> = PagedList<Item>> extends Omit<ResourceDefinition<Args, List>, 'load'> {
  /** Loads the page at the cursor; the first page at null. */
  loadPage: (args: Args, cursor: string | null, signal: AbortSignal, options: ResourceLoadOptions) => Promise<List>;
  /**
   * Joins a further page to the items shown; by default its items follow them. A list whose pages
   * can repeat an item (records added while paging) passes `appendNewById` or its own rule.
   */
  mergePage?: (shown: readonly Item[], page: readonly Item[]) => readonly Item[];
}

export interface PagedResource<Args, Item, List extends PagedList<Item> = PagedList<Item>> {
  /** The first page, with the further pages appended since. */
  readonly list: Resource<Args, List>;
  readonly loadPage: PagedResourceDefinition<Args, Item, List>['loadPage'];
  readonly mergePage: NonNullable<PagedResourceDefinition<Args, Item, List>['mergePage']>;
}

const followShown = <Item>(shown: readonly Item[], page: readonly Item[]): readonly Item[] => [...shown, ...page];

/** A merge rule that appends the page's items whose id is not shown yet, in the page's order. */
export function appendNewById<Item>(idOf: (item: Item) => string): (shown: readonly Item[], page: readonly Item[]) => readonly Item[] {
  return (shown, page) => {
    const seen = new Set(shown.map(idOf));
    const added: Item[] = [];
    for (const item of page) {
      const id = idOf(item);
      if (seen.has(id)) continue;
      seen.add(id);
      added.push(item);
    }
    return added.length === 0 ? shown : [...shown, ...added];
  };
}

/** Names a paged list of the page; views show it with `usePagedResource`. */
export function definePagedResource<Args, Item, List extends PagedList<Item> = PagedList<Item>>({
  loadPage,
  mergePage = followShown,
  ...definition
}: PagedResourceDefinition<Args, Item, List>): PagedResource<Args, Item, List> {
  return Object.freeze({ list: defineResource({ ...definition, load: (args, signal, options) => loadPage(args, null, signal, options) }), loadPage, mergePage });
}

/**
 * Writes `rewrite(held)` in place of the list shown while the cache still holds it (the same
 * records, though the cache may have dropped the key and loaded an equal answer anew); a reload
 * that replaced it, or an organization change that emptied the cache, leaves it alone. For a
 * further page, or fresh copies of records read again apart from the pages. Answers whether it wrote.
 */
export function rewritePagedList<Args, Item, List extends PagedList<Item>>(
  paged: PagedResource<Args, Item, List>,
  args: Args,
  from: List,
  rewrite: (held: List) => List,
): boolean {
  const held = peekCachedResource<List>(paged.list.key(args));
  if (held === undefined || (held !== from && !sameRecords(held, from))) return false;
  writeResource(paged.list, args, rewrite(held));
  return true;
}

/** Appends the page to the list it follows while the cache still holds that list; the held list's other fields stay. */
export function appendPage<Args, Item, List extends PagedList<Item>>(paged: PagedResource<Args, Item, List>, args: Args, from: List, page: List): boolean {
  return rewritePagedList(paged, args, from, (held) => ({ ...held, items: paged.mergePage(held.items, page.items), nextCursor: page.nextCursor }));
}

export interface MorePagesState {
  loading: boolean;
  /** Why the last further page failed; null once it is asked again, or the list reloads. */
  error: ApiErrorInfo | null;
}

export interface MorePages<Args, Item, List extends PagedList<Item> = PagedList<Item>> {
  /** Asks for the page after `from` and appends it; joins the request in flight; nothing at the end. */
  loadMore: (args: Args, from: List) => Promise<void>;
  /** Drops the request in flight and the last failure: the list starts again from its first page. */
  drop: () => void;
  state: () => MorePagesState;
  subscribe: (listener: () => void) => () => void;
}

export interface MorePagesOptions<Args, Item, List extends PagedList<Item> = PagedList<Item>> {
  /**
   * Joins an answered page to the list it follows; by default to the list the resource's cache
   * holds (`appendPage`). A store that holds its list itself joins the page there (by the list's
   * `mergePage` or its own rule) and leaves it out when it no longer shows `from`.
   */
  join?: (args: Args, from: List, page: List) => void;
}

const IDLE: MorePagesState = Object.freeze({ loading: false, error: null });

/** The further pages of one view of a paged list: one request at a time, dropped on a reload. */
export function createMorePages<Args, Item, List extends PagedList<Item> = PagedList<Item>>(
  paged: PagedResource<Args, Item, List>,
  { join = (args, from, page) => void appendPage(paged, args, from, page) }: MorePagesOptions<Args, Item, List> = {},
): MorePages<Args, Item, List> {
  let state = IDLE;
  const listeners = new Set<() => void>();
  const set = (next: MorePagesState) => {
    if (next.loading === state.loading && next.error === state.error) return;
    state = next;
    for (const listener of [...listeners]) listener();
  };
  const options: ResourceLoadOptions = paged.list.noStore === true ? { cache: 'no-store' } : {};
  let asked: { args: Args; from: List; cursor: string } | null = null;
  const request = createLatestLoad({
    load: (signal) => {
      const ask = asked;
      // `loadMore` names the page before every run.
      if (ask === null) throw new Error('No further page was asked for');
      return paged.loadPage(ask.args, ask.cursor, signal, options).then((page) => ({ ask, page }));
    },
    take: ({ ask, page }) => {
      set(IDLE);
      join(ask.args, ask.from, page);
    },
    fail: (error) => set({ loading: false, error: (paged.list.errorInfo ?? apiErrorInfoOf)(error) }),
  });

  return {
    loadMore: async (args, from) => {
      const running = request.running();
      if (running === null) {
        if (from.nextCursor === null) return;
        asked = { args, from, cursor: from.nextCursor };
        set({ loading: true, error: null });
      }
      await (running ?? request.run());
    },
    drop: () => {
      request.drop();
      set(IDLE);
    },
    state: () => state,
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

export interface PagedResourceView<Item, List extends PagedList<Item> = PagedList<Item>> {
  /** The first page's load; its value holds the further pages too. */
  state: ResourceState<List>;
  loadingMore: boolean;
  /** Why the last further page failed; the pages shown stay. */
  moreError: ApiErrorInfo | null;
  /** Asks for the next page (again after a failure); nothing while the list loads or at its end. */
  loadMore: () => Promise<void>;
  /** Loads the first page again, in place of the pages shown. */
  reload: () => Promise<void>;
}

/** The paged list for the arguments; null arguments load nothing and show "loading". */
export function usePagedResource<Args, Item, List extends PagedList<Item> = PagedList<Item>>(
  paged: PagedResource<Args, Item, List>,
  args: Args | null,
  options?: ResourceViewOptions,
): PagedResourceView<Item, List> {
  const { state, reload } = useResource(paged.list, args, options);
  const key = args === null ? null : paged.list.key(args);
  const more = useMemo(() => createMorePages(paged), [paged]);
  const { loading, error } = useSyncExternalStore(more.subscribe, more.state, more.state);
  // The list a further page continues: none while the first page loads again.
  const shown = state.status === 'ready' && !state.refreshing ? state.data : null;
  const reloading = shown === null;

  useEffect(() => {
    if (reloading) more.drop();
  }, [more, reloading]);
  useEffect(() => () => more.drop(), [more, key]);

  const loadMore = useCallback(() => (args === null || shown === null ? Promise.resolve() : more.loadMore(args, shown)), [more, args, shown]);
  return { state, loadingMore: loading, moreError: error, loadMore, reload };
}
