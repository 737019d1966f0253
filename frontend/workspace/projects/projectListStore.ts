// The signed-in user's project list, outside React: each load replaces the one before through the
// latest-load helper, so a stale answer never lands; a loading state that lasts at least 500 ms, an
// error only while no list was ever kept, and the pin changes in flight.
import { createLatestLoad, followPageReloads } from '../../platform/cache';
import { PROJECTS_CHANGED_EVENT } from '../../platform/events';
import { waitMinimumLoading } from '../../platform/ui';
import { fetchProjects, setProjectPinned } from './projectsClient';
import type { Project } from './projectRecords';

export interface ProjectListState {
  /** The active projects, or null before the first successful load. */
  projects: Project[] | null;
  isLoading: boolean;
  /** True only when no list is kept and the last load failed. */
  error: boolean;
  /** The ids whose pin change runs. */
  fijando: ReadonlySet<string>;
}

export interface ProjectListLoader {
  (signal?: AbortSignal): Promise<Project[]>;
}

/** The work's answer, or a rejection once the signal aborts, whether the work heeds the signal or not. */
function untilAborted<T>(work: Promise<T>, signal: AbortSignal | undefined): Promise<T> {
  if (signal === undefined) return work;
  return new Promise<T>((resolve, reject) => {
    const onAbort = () => reject(new DOMException('The load was aborted', 'AbortError'));
    if (signal.aborted) onAbort();
    signal.addEventListener('abort', onAbort, { once: true });
    void work.then(resolve, reject).finally(() => signal.removeEventListener('abort', onAbort));
  });
}

/** What a load ends with once the loading floor has passed. */
type LoadOutcome = { projects: Project[] } | { failed: true };

export class ProjectListStore {
  private state: ProjectListState = { projects: null, isLoading: true, error: false, fijando: new Set() };
  private readonly listeners = new Set<() => void>();
  private eventLoad: AbortController | null = null;
  private readonly loadList: ProjectListLoader;
  private readonly sendPin: (projectId: string, pinned: boolean) => Promise<void>;
  private readonly latest = createLatestLoad<LoadOutcome>({
    load: async (signal) => {
      const startTime = Date.now();
      if (!this.state.isLoading) this.update({ isLoading: true });
      let outcome: LoadOutcome;
      try {
        outcome = { projects: await untilAborted(this.loadList(signal), signal) };
      } catch (error) {
        if (signal.aborted) throw error;
        outcome = { failed: true };
      }
      await waitMinimumLoading(startTime);
      return outcome;
    },
    take: (outcome) => {
      if ('projects' in outcome) this.update({ projects: outcome.projects, error: false, isLoading: false });
      // A failed refresh keeps the list it had, silently.
      else this.update({ error: this.state.projects === null, isLoading: false });
    },
  });

  constructor(loadList: ProjectListLoader = fetchProjects, sendPin = setProjectPinned) {
    this.loadList = loadList;
    this.sendPin = sendPin;
  }

  readonly getState = (): ProjectListState => this.state;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private update(changes: Partial<ProjectListState>): void {
    this.state = { ...this.state, ...changes };
    for (const listener of this.listeners) listener();
  }

  /**
   * Loads the list in place of a load in progress; the answer lands unless a newer load began or
   * the signal aborted. It settles once the list is in: a load overtaken by a newer one settles with
   * that one, so an awaited reload never answers before the newest list landed; an aborted load
   * settles at once.
   */
  readonly load = async (signal?: AbortSignal): Promise<void> => {
    this.latest.drop();
    const done = this.latest.run();
    const dropOnAbort = () => {
      if (this.latest.running() === done) this.latest.drop();
    };
    if (signal?.aborted) dropOnAbort();
    else signal?.addEventListener('abort', dropOnAbort, { once: true });
    let taken = await done;
    while (!taken && !signal?.aborted) {
      const newest = this.latest.running();
      if (newest === null) return;
      taken = await newest;
    }
  };

  /** Loads again for an announcement, aborting the load of the previous announcement. */
  readonly loadForEvent = (): Promise<void> => {
    this.eventLoad?.abort();
    const controller = new AbortController();
    this.eventLoad = controller;
    return this.load(controller.signal);
  };

  /** Another organization is active: nothing of the old one stays, and its list loads. */
  readonly organizationChanged = (): Promise<void> => {
    this.latest.drop();
    this.update({ projects: null, error: false, fijando: new Set() });
    return this.loadForEvent();
  };

  readonly insertProject = (project: Project): void => {
    const { projects } = this.state;
    if (projects === null || projects.some((entry) => entry.id === project.id)) return;
    this.update({ projects: [project, ...projects] });
  };

  readonly removeProject = (projectId: string): void => {
    const { projects } = this.state;
    if (projects === null || !projects.some((entry) => entry.id === projectId)) return;
    this.update({ projects: projects.filter((entry) => entry.id !== projectId) });
  };

  /** Pins or unpins; ignored while a pin change of the same project runs. The reloaded list tells the result. */
  readonly alternarPin = async (projectId: string, pinned: boolean): Promise<void> => {
    if (this.state.fijando.has(projectId)) return;
    this.update({ fijando: new Set([...this.state.fijando, projectId]) });
    try {
      await this.sendPin(projectId, pinned);
    } catch {
      // Nothing is shown: the list loaded next shows the real state.
    }
    const fijando = new Set(this.state.fijando);
    fijando.delete(projectId);
    this.update({ fijando });
    await this.load();
  };

  /** Follows "projects-changed" and "organization-changed" until the returned function is called. */
  start(): () => void {
    const mountLoad = new AbortController();
    void this.load(mountLoad.signal);
    const stopReloads = followPageReloads({
      events: [PROJECTS_CHANGED_EVENT],
      changed: () => void this.loadForEvent(),
      organizationChanged: () => void this.organizationChanged(),
    });
    return () => {
      mountLoad.abort();
      this.eventLoad?.abort();
      stopReloads();
    };
  }
}
