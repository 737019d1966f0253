// The global search dialog's workflow: the main search (160 ms after the last change, one at a
// time, the superseded one aborted), one further page of one kind at a time, tabs and the
// highlight. Plain state outside React, which the dialog follows and draws.
import {
  countByKind,
  mergeSearchPage,
  searchResultElementId,
  searchWorkspace,
  visibleResults,
  type SearchAnswer,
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
  offsets: Partial<Record<SearchResultKind, number>>;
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
  offsets: {},
  loadingKind: null,
  failedKind: null,
  scrollToTop: 0,
};

export type SearchFunction = (query: string, signal: AbortSignal, page?: SearchPage) => Promise<SearchAnswer>;

const isAbort = (signal: AbortSignal) => signal.aborted;

export class GlobalSearchStore {
  private state: GlobalSearchState = CLOSED;
  private readonly listeners = new Set<() => void>();
  private mainTimer: ReturnType<typeof setTimeout> | undefined;
  private mainRequest: AbortController | null = null;
  private pageRequest: AbortController | null = null;

  constructor(private readonly search: SearchFunction = searchWorkspace) {}

  getState = (): GlobalSearchState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  visible(): SearchResult[] {
    return visibleResults(this.state.results, this.state.tab);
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
    const { isOpen, loading, error, loadingKind, hasMore, query, offsets } = this.state;
    if (!isOpen || loading || error || loadingKind !== null || !hasMore.includes(kind)) return;
    const controller = new AbortController();
    this.pageRequest = controller;
    this.set({ loadingKind: kind, failedKind: null });
    this.search(query, controller.signal, { kind, offset: offsets[kind] ?? 0 }).then(
      (answer) => {
        if (isAbort(controller.signal)) return;
        this.pageRequest = null;
        const highlightedId = this.highlightedId();
        const results = mergeSearchPage(this.state.results, answer.results);
        const visible = visibleResults(results, this.state.tab);
        const index = highlightedId === null ? -1 : visible.findIndex((result) => searchResultElementId(result) === highlightedId);
        this.set({
          results,
          offsets: { ...this.state.offsets, [kind]: (this.state.offsets[kind] ?? 0) + answer.results.length },
          hasMore: answer.hasMore.includes(kind) ? this.state.hasMore : this.state.hasMore.filter((entry) => entry !== kind),
          highlighted: index === -1 ? this.state.highlighted : index,
          loadingKind: null,
        });
      },
      () => {
        if (isAbort(controller.signal)) return;
        this.pageRequest = null;
        this.set({ loadingKind: null, failedKind: kind });
      },
    );
  }

  private highlightedId(): string | null {
    const result = this.visible()[this.state.highlighted];
    return result === undefined ? null : searchResultElementId(result);
  }

  private scheduleMain(): void {
    this.set({ hasMore: [], offsets: {} });
    this.mainTimer = setTimeout(() => this.runMain(), SEARCH_DEBOUNCE_MS);
  }

  private runMain(): void {
    this.mainTimer = undefined;
    const controller = new AbortController();
    this.mainRequest = controller;
    this.set({ error: false });
    this.search(this.state.query, controller.signal).then(
      (answer) => {
        if (isAbort(controller.signal)) return;
        this.mainRequest = null;
        this.set({
          results: answer.results,
          hasMore: answer.hasMore,
          offsets: countByKind(answer.results),
          highlighted: 0,
          loading: false,
          scrollToTop: this.state.scrollToTop + 1,
        });
      },
      () => {
        if (isAbort(controller.signal)) return;
        this.mainRequest = null;
        this.set({ error: true, loading: false });
      },
    );
  }

  private cancelPage(): void {
    this.pageRequest?.abort();
    this.pageRequest = null;
    if (this.state.loadingKind !== null || this.state.failedKind !== null) this.set({ loadingKind: null, failedKind: null });
  }

  private stopAll(): void {
    clearTimeout(this.mainTimer);
    this.mainTimer = undefined;
    this.mainRequest?.abort();
    this.mainRequest = null;
    this.cancelPage();
  }
}
