// The global search dialog's workflow: the main search (160 ms after the last change, one at a
// time, the superseded one aborted), one further page of one kind at a time, tabs and the
// highlight. Plain state outside React, which the dialog follows and draws. Each kind pages on
// from the number of its results received: that number is the kind's cursor.
import { createLatestLoad, createMorePages, definePagedResource, type LatestLoad, type MorePages, type PagedList } from '../../platform/cache';
import {
  countByKind,
  mergeSearchPage,
  searchResultElementId,
  searchWorkspace,
  visibleResults,
  OWN_SEARCH_KINDS,
  type SearchAnswer,
  type SearchKind,
  type SearchPage,
  type SearchResult,
  type SearchResultKind,
  type SearchTab,
} from './globalSearch';

export const SEARCH_DEBOUNCE_MS = 160;

export interface GlobalSearchState {
  isOpen: boolean;
  query: string;
  tab: SearchTab;
  results: readonly SearchResult[];
  /** Index into the visible results. */
  highlighted: number;
  /** The first page of the current query is pending. */
  loading: boolean;
  error: boolean;
  hasMore: readonly SearchResultKind[];
  loadingKind: SearchResultKind | null;
  failedKind: SearchResultKind | null;
  /** Counts the times the result panel should go back to its top. */
  scrollToTop: number;
}

const CLOSED: GlobalSearchState = {
  isOpen: false,
  query: '',
  tab: 'all',
  results: [],
  highlighted: 0,
  loading: false,
  error: false,
  hasMore: [],
  loadingKind: null,
  failedKind: null,
  scrollToTop: 0,
};

export type SearchFunction = (query: string, signal: AbortSignal, page?: SearchPage) => Promise<SearchAnswer>;

/** The further pages of one kind of results for one query. */
interface KindPages {
  query: string;
  kind: SearchResultKind;
}

/** The results of each kind the server has more of, as a list that goes on from their number. */
function listsWithMore(results: readonly SearchResult[], hasMore: readonly SearchResultKind[]): Map<SearchResultKind, PagedList<SearchResult>> {
  const counts = countByKind(results);
  return new Map(hasMore.map((kind) => [kind, { items: results.filter((result) => result.kind === kind), nextCursor: String(counts[kind] ?? 0) }]));
}

export class GlobalSearchStore {
  private state: GlobalSearchState = CLOSED;
  private readonly listeners = new Set<() => void>();
  private mainTimer: ReturnType<typeof setTimeout> | undefined;
  private readonly main: LatestLoad;
  private readonly more: MorePages<KindPages, SearchResult>;
  /** The list that each kind with more results continues (the kinds of `hasMore`); a new search empties it. */
  private lists = new Map<SearchResultKind, PagedList<SearchResult>>();
  /** The kind of the further page asked last. */
  private askedKind: SearchResultKind | null = null;

  /** The kinds of results, in their order. */
  private readonly kinds: readonly SearchKind[];

  constructor(search: SearchFunction = searchWorkspace, kinds: readonly SearchKind[] = OWN_SEARCH_KINDS) {
    this.kinds = kinds;
    this.main = createLatestLoad({
      load: (signal) => search(this.state.query, signal),
      take: (answer) => this.takeMain(answer),
      fail: () => this.set({ error: true, loading: false }),
    });
    const kindPages = definePagedResource<KindPages, SearchResult>({
      key: ({ query, kind }) => `search:${kind}:${query}`,
      loadPage: async ({ query, kind }, cursor, signal) => {
        const offset = Number(cursor ?? 0);
        const answer = await search(query, signal, { kind, offset });
        return { items: answer.results, nextCursor: answer.hasMore.includes(kind) ? String(offset + answer.results.length) : null };
      },
    });
    this.more = createMorePages(kindPages, { join: (asked, from, page) => this.joinPage(asked.kind, from, page) });
    this.more.subscribe(() => {
      const { loading, error } = this.more.state();
      this.set({ loadingKind: loading ? this.askedKind : null, failedKind: error === null ? null : this.askedKind });
    });
  }

  getState = (): GlobalSearchState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  visible(): SearchResult[] {
    return visibleResults(this.state.results, this.state.tab, this.kinds);
  }

  private set(change: Partial<GlobalSearchState>): void {
    this.state = { ...this.state, ...change };
    for (const listener of [...this.listeners]) listener();
  }

  open(): void {
    this.stopAll();
    this.set({ ...CLOSED, isOpen: true, loading: true, scrollToTop: this.state.scrollToTop + 1 });
    this.scheduleMain();
  }

  close(): void {
    this.stopAll();
    this.set({ isOpen: false });
  }

  setQuery(text: string): void {
    if (!this.state.isOpen) return;
    this.stopAll();
    this.set({ query: text, highlighted: 0, loading: true, error: false, results: [] });
    this.scheduleMain();
  }

  /** "Try again" and an organization switch: the same query, searched anew. */
  searchAgain(): void {
    if (!this.state.isOpen) return;
    this.stopAll();
    this.set({ results: [], loading: true, error: false });
    this.scheduleMain();
  }

  setTab(tab: SearchTab): void {
    this.cancelPage();
    this.set({ tab, highlighted: 0, scrollToTop: this.state.scrollToTop + 1 });
  }

  highlight(index: number): void {
    if (index !== this.state.highlighted) this.set({ highlighted: index });
  }

  moveUp(): void {
    this.highlight(Math.max(0, this.state.highlighted - 1));
  }

  moveDown(): void {
    const visible = this.visible();
    const current = visible[this.state.highlighted];
    if (current === undefined) return;
    const next = visible[this.state.highlighted + 1];
    const lastOfKind = next?.kind !== current.kind;
    if (lastOfKind && this.state.hasMore.includes(current.kind)) {
      this.loadMore(current.kind);
      return;
    }
    this.highlight(Math.min(visible.length - 1, this.state.highlighted + 1));
  }

  loadMore(kind: SearchResultKind): void {
    const { isOpen, loading, error, loadingKind, query } = this.state;
    const from = this.lists.get(kind);
    if (!isOpen || loading || error || loadingKind !== null || from === undefined) return;
    this.askedKind = kind;
    void this.more.loadMore({ query, kind }, from);
  }

  /** Adds a kind's further page, keeping the highlighted result; a page of a list replaced since is left out. */
  private joinPage(kind: SearchResultKind, from: PagedList<SearchResult>, page: PagedList<SearchResult>): void {
    if (this.lists.get(kind) !== from) return;
    const highlightedId = this.highlightedId();
    const results = mergeSearchPage(this.state.results, page.items, this.kinds);
    if (page.nextCursor === null) this.lists.delete(kind);
    else this.lists.set(kind, { items: results.filter((result) => result.kind === kind), nextCursor: page.nextCursor });
    const visible = visibleResults(results, this.state.tab, this.kinds);
    const index = highlightedId === null ? -1 : visible.findIndex((result) => searchResultElementId(result) === highlightedId);
    this.set({
      results,
      hasMore: [...this.lists.keys()],
      highlighted: index === -1 ? this.state.highlighted : index,
    });
  }

  private highlightedId(): string | null {
    const result = this.visible()[this.state.highlighted];
    return result === undefined ? null : searchResultElementId(result);
  }

  private scheduleMain(): void {
    this.lists = new Map();
    this.set({ hasMore: [] });
    this.mainTimer = setTimeout(() => this.runMain(), SEARCH_DEBOUNCE_MS);
  }

  private runMain(): void {
    this.mainTimer = undefined;
    this.set({ error: false });
    void this.main.run();
  }

  private takeMain(answer: SearchAnswer): void {
    this.lists = listsWithMore(answer.results, answer.hasMore);
    this.set({
      results: answer.results,
      hasMore: [...this.lists.keys()],
      highlighted: 0,
      loading: false,
      scrollToTop: this.state.scrollToTop + 1,
    });
  }

  private cancelPage(): void {
    this.more.drop();
  }

  private stopAll(): void {
    clearTimeout(this.mainTimer);
    this.mainTimer = undefined;
    this.main.drop();
    this.cancelPage();
  }
}
