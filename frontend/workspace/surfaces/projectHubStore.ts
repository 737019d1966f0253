// The project overview's data: the project's detail and the lists of the kinds with a tab on it,
// loaded together with or without emptying what shows; and each list's re-reads, of which only the
// newest lands, never from before a load that emptied the page nor over a newer answer.
import { ApiRequestError, createLatestLoad, createOrderedAnswers, type AnswerTicket, type ApiErrorInfo } from '../../platform';
import type { Project } from '../projects/projectRecords';
import type { AnySurfaceKind } from './surfaceKinds';

type OrderedAnswers = ReturnType<typeof createOrderedAnswers>;

/** A list the overview reads, as its kind defines it. */
export interface HubListSource {
  readonly kind: string;
  readonly load: (projectId: string, signal: AbortSignal) => Promise<readonly unknown[]>;
  /** The page cannot show without it: its failure is the page's, and a failed re-read is ignored. */
  readonly required?: boolean;
  /** The part of the list a failure still gives, if any. */
  readonly partial?: (error: unknown) => readonly unknown[] | null;
}

/** The list of a kind with a hub tab: its inventory, required or not as its tab says. */
export function hubListSource(definition: AnySurfaceKind): HubListSource {
  const inventory = definition.inventory;
  const partial = inventory?.partial;
  return {
    kind: definition.kind,
    load: (projectId, signal) => inventory?.load(projectId, signal) ?? Promise.resolve([]),
    required: definition.hub?.required === true,
    ...(partial === undefined ? {} : { partial: (error: unknown) => partial(error)?.items ?? null }),
  };
}

export interface ProjectHubSources {
  readonly project: (projectId: string, signal: AbortSignal) => Promise<Project>;
  readonly lists: readonly HubListSource[];
}

export interface HubList {
  /** Null until the list is read. */
  readonly items: readonly unknown[] | null;
  /** The last read failed; the items are what it still gave, or what showed before. */
  readonly failed: boolean;
}

export interface ProjectHubState {
  readonly project: Project | null;
  /** By kind. */
  readonly lists: Readonly<Record<string, HubList>>;
  readonly pageError: ApiErrorInfo | null;
}

const UNREAD: HubList = { items: null, failed: false };
const LOAD_FAILED: ApiErrorInfo = { code: 'PROJECT_LOAD_FAILED' };

function pageErrorOf(reason: unknown): ApiErrorInfo {
  return reason instanceof ApiRequestError ? reason.info : LOAD_FAILED;
}

function failedList(source: HubListSource, error: unknown, shown: readonly unknown[] | null): HubList {
  return { items: source.partial?.(error) ?? shown ?? [], failed: true };
}

function settle<Value>(promise: Promise<Value>): Promise<PromiseSettledResult<Value>> {
  return promise.then(
    (value) => ({ status: 'fulfilled', value }),
    (reason: unknown) => ({ status: 'rejected', reason }),
  );
}

/** The answers of one full load, with each list's ticket. */
interface HubAnswers {
  detail: PromiseSettledResult<Project>;
  lists: { source: HubListSource; ticket: AnswerTicket; answer: PromiseSettledResult<readonly unknown[]> }[];
}

export class ProjectHubStore {
  private state: ProjectHubState;
  private readonly listeners = new Set<() => void>();
  private readonly answers = new Map<string, OrderedAnswers>();
  /** Each list's re-read in progress, which a newer re-read or any load drops. */
  private readonly rereads = new Map<string, AbortController>();
  /** Whether the load that starts next empties what shows. */
  private resetNext = false;
  private readonly fullLoad = createLatestLoad<HubAnswers>({
    load: (signal) => this.readAll(this.resetNext, signal),
    take: (answers) => this.takeAll(answers),
  });

  constructor(
    readonly projectId: string,
    private readonly sources: ProjectHubSources,
  ) {
    this.state = { project: null, lists: Object.fromEntries(sources.lists.map((source) => [source.kind, UNREAD])), pageError: null };
    for (const source of sources.lists) this.answers.set(source.kind, createOrderedAnswers());
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getState = (): ProjectHubState => this.state;

  private set(changes: Partial<ProjectHubState>): void {
    this.state = { ...this.state, ...changes };
    for (const listener of this.listeners) listener();
  }

  private setList(kind: string, list: HubList): void {
    this.set({ lists: { ...this.state.lists, [kind]: list } });
  }

  private ticket(kind: string, reset = false): AnswerTicket {
    const answers = this.answers.get(kind) ?? createOrderedAnswers();
    this.answers.set(kind, answers);
    return answers.start({ reset });
  }

  private dropRereads(): void {
    for (const reread of this.rereads.values()) reread.abort();
    this.rereads.clear();
  }

  /**
   * Loads everything. With reset what shows is emptied first (the loading page shows) and no older
   * answer of a list may land afterwards; without it the content stays until the answers.
   */
  async load(reset: boolean): Promise<void> {
    // Each load replaces the one in progress rather than joining it: its reset may differ. It reads
    // every list too, so a re-read still out would only bring an older list.
    this.fullLoad.drop();
    this.dropRereads();
    this.resetNext = reset;
    await this.fullLoad.run();
  }

  private async readAll(reset: boolean, signal: AbortSignal): Promise<HubAnswers> {
    const started = this.sources.lists.map((source) => ({ source, ticket: this.ticket(source.kind, reset) }));
    const shown = Object.fromEntries(this.sources.lists.map((source) => [source.kind, reset ? UNREAD : { ...(this.state.lists[source.kind] ?? UNREAD), failed: false }]));
    this.set({ ...(reset ? { project: null } : {}), lists: shown, pageError: null });
    const id = this.projectId;
    const [detail, lists] = await Promise.all([
      settle(this.sources.project(id, signal)),
      Promise.all(started.map(async (list) => ({ ...list, answer: await settle(list.source.load(id, signal)) }))),
    ]);
    return { detail, lists };
  }

  private takeAll({ detail, lists }: HubAnswers): void {
    if (detail.status === 'rejected') {
      this.set({ pageError: pageErrorOf(detail.reason) });
      return;
    }
    if (lists.some(({ source, answer }) => source.required === true && answer.status === 'rejected')) {
      this.set({ pageError: LOAD_FAILED });
      return;
    }
    const taken: Record<string, HubList> = { ...this.state.lists };
    for (const { source, ticket, answer } of lists) {
      if (answer.status === 'rejected') taken[source.kind] = failedList(source, answer.reason, null);
      else if (ticket.land()) taken[source.kind] = { items: answer.value, failed: false };
    }
    this.set({ project: detail.value, lists: taken });
  }

  /** Reads one list again; only the newest re-read of it lands. */
  async reread(kind: string): Promise<void> {
    const source = this.sources.lists.find((list) => list.kind === kind);
    if (source === undefined) return;
    this.rereads.get(kind)?.abort();
    const controller = new AbortController();
    this.rereads.set(kind, controller);
    const ticket = this.ticket(kind);
    const { signal } = controller;
    try {
      const items = await source.load(this.projectId, signal);
      if (!signal.aborted && ticket.land()) this.setList(kind, { items, failed: false });
    } catch (error) {
      if (!signal.aborted && source.required !== true) this.setList(kind, failedList(source, error, this.state.lists[kind]?.items ?? null));
    } finally {
      if (this.rereads.get(kind) === controller) this.rereads.delete(kind);
    }
  }

  /** Changes a list in place (an item renamed from its card). */
  update(kind: string, change: (items: readonly unknown[]) => readonly unknown[]): void {
    const list = this.state.lists[kind];
    if (list?.items == null) return;
    this.setList(kind, { ...list, items: change(list.items) });
  }

  /** Leaving the page: every load and re-read stops and reports nothing. */
  dispose(): void {
    this.fullLoad.drop();
    this.dropRereads();
  }
}

/** Everything the page needs is in; until then the loading page shows. */
export function isProjectHubLoaded(state: ProjectHubState): boolean {
  return state.project !== null && Object.values(state.lists).every((list) => list.items !== null);
}
