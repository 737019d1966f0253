// The project overview's data: the project's detail, automations, Apps and parameter tables,
// loaded together with or without emptying what shows; the automation cards' own refreshes, whose
// answers land in the order they were asked and never from before a load that emptied the page;
// and the Apps' re-reads, of which only the newest lands.
import { ApiRequestError, createLatestLoad, createOrderedAnswers, type AnswerTicket, type ApiErrorInfo } from '../../platform';
import type { AppSummary, ParameterTableListItem } from '../../apps/contracts';
import { ParameterTablesLoadError } from '../../apps/contracts';
import type { AutomationSummary } from '../../automations/contracts';
import type { Project } from '../projects/projectRecords';

export interface ProjectHubLoaders {
  project: (projectId: string, signal: AbortSignal) => Promise<Project>;
  automations: (projectId: string, signal: AbortSignal) => Promise<AutomationSummary[]>;
  apps: (projectId: string, signal: AbortSignal) => Promise<AppSummary[]>;
  tables: (projectId: string, signal: AbortSignal) => Promise<ParameterTableListItem[]>;
}

export interface ProjectHubState {
  project: Project | null;
  automations: readonly AutomationSummary[] | null;
  apps: readonly AppSummary[] | null;
  appsError: boolean;
  tables: readonly ParameterTableListItem[] | null;
  tablesError: boolean;
  pageError: ApiErrorInfo | null;
}

const EMPTY_STATE: ProjectHubState = {
  project: null,
  automations: null,
  apps: null,
  appsError: false,
  tables: null,
  tablesError: false,
  pageError: null,
};

const LOAD_FAILED: ApiErrorInfo = { code: 'PROJECT_LOAD_FAILED' };

function pageErrorOf(reason: unknown): ApiErrorInfo {
  return reason instanceof ApiRequestError ? reason.info : LOAD_FAILED;
}

function tablesOf(result: PromiseSettledResult<ParameterTableListItem[]>): { tables: ParameterTableListItem[]; tablesError: boolean } {
  if (result.status === 'fulfilled') return { tables: result.value, tablesError: false };
  if (result.reason instanceof ParameterTablesLoadError) return { tables: result.reason.items, tablesError: true };
  return { tables: [], tablesError: true };
}

/** The answers of one full load, with the ticket of its automation list. */
interface HubAnswers {
  automationAnswer: AnswerTicket;
  detail: PromiseSettledResult<Project>;
  automations: PromiseSettledResult<AutomationSummary[]>;
  apps: PromiseSettledResult<AppSummary[]>;
  tables: PromiseSettledResult<ParameterTableListItem[]>;
}

export class ProjectHubStore {
  private state: ProjectHubState = EMPTY_STATE;
  private readonly listeners = new Set<() => void>();
  private readonly automationAnswers = createOrderedAnswers();
  /** Whether the load that starts next empties what shows. */
  private resetNext = false;
  private readonly fullLoad = createLatestLoad<HubAnswers>({
    load: (signal) => this.readAll(this.resetNext, signal),
    take: (answers) => this.takeAll(answers),
  });
  private readonly appsRead = createLatestLoad<AppSummary[]>({
    load: (signal) => this.loaders.apps(this.projectId, signal),
    take: (apps) => this.set({ apps }),
    fail: () => this.set({ appsError: true }),
  });
  private refreshes = new AbortController();

  constructor(
    readonly projectId: string,
    private readonly loaders: ProjectHubLoaders,
  ) {}

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getState = (): ProjectHubState => this.state;

  private set(changes: Partial<ProjectHubState>): void {
    this.state = { ...this.state, ...changes };
    for (const listener of this.listeners) listener();
  }

  /**
   * Loads everything. With reset what shows is emptied first (the loading page shows) and no
   * older automation answer may land afterwards; without it the content stays until the answers.
   */
  async load(reset: boolean): Promise<void> {
    // Each load replaces the one in progress rather than joining it: its reset may differ. It reads
    // the Apps too, so an Apps re-read still out would only bring an older list.
    this.fullLoad.drop();
    this.appsRead.drop();
    this.resetNext = reset;
    await this.fullLoad.run();
  }

  private async readAll(reset: boolean, signal: AbortSignal): Promise<HubAnswers> {
    const automationAnswer = this.automationAnswers.start({ reset });
    const emptied = reset ? { project: null, automations: null, apps: null, tables: null } : {};
    this.set({ ...emptied, pageError: null, appsError: false, tablesError: false });
    const id = this.projectId;
    const [detail, automations, apps, tables] = await Promise.allSettled([
      this.loaders.project(id, signal),
      this.loaders.automations(id, signal),
      this.loaders.apps(id, signal),
      this.loaders.tables(id, signal),
    ]);
    return { automationAnswer, detail, automations, apps, tables };
  }

  private takeAll({ automationAnswer, detail, automations, apps, tables }: HubAnswers): void {
    if (detail.status === 'rejected' || automations.status === 'rejected') {
      this.set({ pageError: detail.status === 'rejected' ? pageErrorOf(detail.reason) : LOAD_FAILED });
      return;
    }
    const appsPart = apps.status === 'fulfilled' ? { apps: apps.value, appsError: false } : { apps: [], appsError: true };
    const automationsPart = automationAnswer.land() ? { automations: automations.value } : {};
    this.set({ project: detail.value, ...appsPart, ...tablesOf(tables), ...automationsPart });
  }

  /** Reads the automations again; a failure is ignored and the cards stay. */
  async refreshAutomations(): Promise<void> {
    const answer = this.automationAnswers.start();
    const { signal } = this.refreshes;
    let automations: AutomationSummary[];
    try {
      automations = await this.loaders.automations(this.projectId, signal);
    } catch {
      return;
    }
    if (!signal.aborted && answer.land()) this.set({ automations });
  }

  /** Reads the Apps again; only the newest re-read lands. */
  async rereadApps(): Promise<void> {
    this.appsRead.drop();
    await this.appsRead.run();
  }

  /** Puts an App's new fields into the list (after a rename). */
  mergeApp(app: AppSummary): void {
    const apps = this.state.apps;
    if (apps === null) return;
    this.set({ apps: apps.map((entry) => (entry.id === app.id ? { ...entry, ...app } : entry)) });
  }

  /** Leaving the page: every load, refresh and re-read stops and reports nothing. */
  dispose(): void {
    this.fullLoad.drop();
    this.appsRead.drop();
    this.refreshes.abort();
    this.refreshes = new AbortController();
  }
}

/** Everything the page needs is in; until then the loading page shows. */
export function isProjectHubLoaded(state: ProjectHubState): boolean {
  return state.project !== null && state.automations !== null && state.apps !== null && state.tables !== null;
}
