// The workflow of the projects page outside React: the search with its debounce, the archived list
// through the latest-load helper with its 500 ms floor, archive and restore (one in flight per project), the page
// error and what an organization switch resets. The page only draws its state.
import { type ApiErrorInfo } from '../../platform/api';
import { createLatestLoad, followPageReloads } from '../../platform/cache';
import { waitMinimumLoading } from '../../platform/ui';
import { projectMatchesQuery } from '../projects/projectLabels';
import type { Project } from '../projects/projectRecords';
import { archiveProject, fetchArchivedProjects, restoreProject } from '../projects/projectsClient';

export const PROJECT_SEARCH_DEBOUNCE_MS = 500;

export type ProjectsView = 'cards' | 'list';
export type ProjectsTab = 'all' | 'archived';

export interface ProjectsPageState {
  view: ProjectsView;
  tab: ProjectsTab;
  /** What the search field holds. */
  rawSearch: string;
  /** The query that filters: trimmed and locale-lower-cased, empty for none. */
  appliedQuery: string;
  /** A search was typed and its debounce has not run out yet. */
  searching: boolean;
  /** The archived projects, null until a load succeeded. */
  archived: Project[] | null;
  archivedError: boolean;
  /** The archived list was asked for since the page (or the organization) began. */
  archivedRequested: boolean;
  /** The ids whose archive or restore runs. */
  inFlight: ReadonlySet<string>;
  pageError: ApiErrorInfo | null;
}

export interface ProjectsPageDependencies {
  fetchArchived: (signal?: AbortSignal) => Promise<Project[]>;
  archive: (projectId: string) => Promise<void>;
  restore: (projectId: string) => Promise<void>;
  /** Reloads the project list (the projects context) and settles once it shows. */
  reloadProjects: () => Promise<void>;
  /** Tells the chat lists that chats may have changed. */
  notifyChatsChanged: () => void;
}

export const INITIAL_PROJECTS_PAGE_STATE: ProjectsPageState = {
  view: 'cards',
  tab: 'all',
  rawSearch: '',
  appliedQuery: '',
  searching: false,
  archived: null,
  archivedError: false,
  archivedRequested: false,
  inFlight: new Set(),
  pageError: null,
};

export class ProjectsPageStore {
  private state: ProjectsPageState = INITIAL_PROJECTS_PAGE_STATE;
  private readonly listeners = new Set<() => void>();
  /** A load of the archived list runs that no newer one replaced. */
  private archivedLoading = false;
  // Each load of the archived list drops the one before; an organization change or the page's end
  // drops the one in progress. Both outcomes land no sooner than the loading floor.
  private readonly archivedLoad = createLatestLoad<Project[]>({
    load: async (signal) => {
      const startTime = Date.now();
      try {
        return await this.dependencies.fetchArchived(signal);
      } finally {
        await waitMinimumLoading(startTime);
      }
    },
    take: (archived) => {
      this.archivedLoading = false;
      this.update({ archived, archivedError: false });
    },
    fail: () => {
      this.archivedLoading = false;
      // The list it had, if any, stays.
      this.update({ archivedError: true });
    },
  });
  private searchTimer: ReturnType<typeof setTimeout> | null = null;
  private readonly dependencies: ProjectsPageDependencies;

  constructor(dependencies: Pick<ProjectsPageDependencies, 'reloadProjects' | 'notifyChatsChanged'> & Partial<ProjectsPageDependencies>) {
    this.dependencies = { fetchArchived: fetchArchivedProjects, archive: archiveProject, restore: restoreProject, ...dependencies };
  }

  readonly getState = (): ProjectsPageState => this.state;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private update(changes: Partial<ProjectsPageState>): void {
    this.state = { ...this.state, ...changes };
    for (const listener of this.listeners) listener();
  }

  private clearSearchTimer(): void {
    if (this.searchTimer !== null) clearTimeout(this.searchTimer);
    this.searchTimer = null;
  }

  readonly setView = (view: ProjectsView): void => this.update({ view });

  /** Switching the tab clears the page error; the Archived tab loads its list again each time. */
  readonly setTab = (tab: ProjectsTab): void => {
    this.update({ tab, pageError: null });
    if (tab === 'archived') void this.loadArchived();
  };

  /**
   * Every change stores the text; an empty one clears the query at once. Any other first loads the
   * archived list (unless it loaded before), and becomes the query 500 ms after the last change.
   */
  readonly setSearch = (rawSearch: string): void => {
    this.clearSearchTimer();
    if (rawSearch.trim() === '') {
      this.update({ rawSearch, appliedQuery: '', searching: false });
      return;
    }
    const { archivedRequested, archivedError } = this.state;
    if (!archivedRequested || (archivedError && !this.archivedLoading)) void this.loadArchived();
    this.update({ rawSearch, searching: true });
    this.searchTimer = setTimeout(() => {
      this.searchTimer = null;
      this.update({ appliedQuery: rawSearch.trim().toLocaleLowerCase(), searching: false });
    }, PROJECT_SEARCH_DEBOUNCE_MS);
  };

  /** Loads the archived list; its answer (or failure) lands only while no newer load began. */
  readonly loadArchived = async (): Promise<void> => {
    this.archivedLoad.drop();
    this.archivedLoading = true;
    if (!this.state.archivedRequested) this.update({ archivedRequested: true });
    await this.archivedLoad.run();
  };

  readonly archive = (projectId: string): Promise<boolean> => this.changeArchived(projectId, true);

  readonly restore = (projectId: string): Promise<boolean> => this.changeArchived(projectId, false);

  /**
   * Archives or restores the project unless one of these runs for it already (then false). Either
   * way the project list, and the archived list when it was asked for, are reloaded before it answers.
   */
  private async changeArchived(projectId: string, archived: boolean): Promise<boolean> {
    if (this.state.inFlight.has(projectId)) return false;
    this.update({ inFlight: new Set([...this.state.inFlight, projectId]) });
    let succeeded: boolean;
    try {
      await (archived ? this.dependencies.archive(projectId) : this.dependencies.restore(projectId));
      this.dependencies.notifyChatsChanged();
      this.update({ pageError: null });
      succeeded = true;
    } catch {
      this.update({ pageError: { code: archived ? 'PROJECT_ARCHIVE_FAILED' : 'PROJECT_RESTORE_FAILED' } });
      succeeded = false;
    }
    const inFlight = new Set(this.state.inFlight);
    inFlight.delete(projectId);
    this.update({ inFlight });
    await Promise.all([this.dependencies.reloadProjects(), this.state.archivedRequested ? this.loadArchived() : undefined]);
    return succeeded;
  }

  /** Nothing of the old organization stays: the archived list, the flights, the tab and the errors. */
  readonly organizationChanged = (): void => {
    this.archivedLoad.drop();
    this.archivedLoading = false;
    this.update({ archived: null, archivedRequested: false, archivedError: false, inFlight: new Set(), tab: 'all', pageError: null });
  };

  /** Follows "organization-changed" until the returned function is called. */
  start(): () => void {
    const stop = followPageReloads({ organizationChanged: this.organizationChanged });
    return () => {
      stop();
      this.clearSearchTimer();
      this.archivedLoad.drop();
    };
  }
}

/** What the page's body shows, first matching case first. */
export type ProjectsBody =
  | { kind: 'load-failed' }
  | { kind: 'loading' }
  | { kind: 'searching' }
  | {
      kind: 'list';
      active: readonly Project[];
      /** The archived rows; null while the Archived tab waits for its list. */
      archived: readonly Project[] | null;
      archivedFailed: boolean;
      empty: 'no-matches' | 'empty-state' | null;
    }
  | { kind: 'search-cards'; active: readonly Project[]; archived: readonly Project[] }
  | { kind: 'archived-cards' }
  | { kind: 'empty' }
  | { kind: 'cards'; active: readonly Project[] };

export interface ProjectListView {
  projects: readonly Project[] | null;
  error: boolean;
}

/** The body of the page for its state and the project list. */
export function projectsBody(state: ProjectsPageState, { projects, error }: ProjectListView): ProjectsBody {
  if (error && projects === null) return { kind: 'load-failed' };
  if (projects === null) return { kind: 'loading' };
  const searchTyped = state.rawSearch.trim() !== '';
  if (state.searching || (searchTyped && state.archived === null && !state.archivedError)) return { kind: 'searching' };
  const query = state.appliedQuery;
  const hasQuery = query !== '';
  const matching = (list: readonly Project[]) => (hasQuery ? list.filter((project) => projectMatchesQuery(project, query)) : list);
  const onArchivedTab = state.tab === 'archived';
  if (state.view === 'list') {
    const active = onArchivedTab && !hasQuery ? [] : matching(projects);
    const archived = hasQuery ? matching(state.archived ?? []) : onArchivedTab ? state.archived : [];
    const archivedFailed = state.archivedError && (onArchivedTab || searchTyped);
    const empty =
      archivedFailed || active.length > 0 || archived === null || archived.length > 0 ? null : hasQuery || onArchivedTab ? 'no-matches' : 'empty-state';
    return { kind: 'list', active, archived, archivedFailed, empty };
  }
  if (hasQuery) return { kind: 'search-cards', active: matching(projects), archived: matching(state.archived ?? []) };
  if (onArchivedTab) return { kind: 'archived-cards' };
  if (projects.length === 0) return { kind: 'empty' };
  return { kind: 'cards', active: projects };
}
