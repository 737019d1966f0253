import { describe, expect, it } from 'vitest';
import { ApiRequestError } from '../../platform';
import { ParameterTablesLoadError, type AppSummary, type ParameterTableListItem } from '../../apps/contracts';
import type { AutomationSummary } from '../../automations/contracts';
import { deferred } from '../../testing/deferred';
import type { Project } from '../projects/projectRecords';
import { SURFACE_KINDS } from '../../testing/surfaceKinds';
import { ProjectHubStore, hubListSource, isProjectHubLoaded, type ProjectHubSources } from './projectHubStore';

const project = { id: 'p1', name: 'Close' } as Project;
const automation = (id: string): AutomationSummary => ({
  id,
  name: id,
  description: '',
  lastRun: null,
  nodeCount: null,
  lifecycle: 'production',
  productionVersion: null,
  compileErrors: null,
  enabled: true,
});
const app: AppSummary = { id: 'app-1', name: 'Tracker', createdBy: 'u1', appId: 'app-1', status: 'active' };
const table: ParameterTableListItem = { id: 't1', name: 'Rates', slug: 'rates', isDraft: false };

interface ProjectHubLoaders {
  project: ProjectHubSources['project'];
  automations: (projectId: string, signal: AbortSignal) => Promise<AutomationSummary[]>;
  apps: (projectId: string, signal: AbortSignal) => Promise<AppSummary[]>;
  tables: (projectId: string, signal: AbortSignal) => Promise<ParameterTableListItem[]>;
}

/** The app's kinds with a hub tab, each reading its list with the loader given for it. */
function loaders(overrides: Partial<ProjectHubLoaders> = {}): ProjectHubSources {
  const given: ProjectHubLoaders = {
    project: () => Promise.resolve(project),
    automations: () => Promise.resolve([automation('a1')]),
    apps: () => Promise.resolve([app]),
    tables: () => Promise.resolve([table]),
    ...overrides,
  };
  const byKind: Record<string, ProjectHubSources['lists'][number]['load']> = { automation: given.automations, app: given.apps, 'parameter-table': given.tables };
  const lists = SURFACE_KINDS.filter((definition) => definition.hub !== undefined).map((definition) => ({ ...hubListSource(definition), load: byKind[definition.kind] ?? (() => Promise.resolve([])) }));
  return { project: given.project, lists };
}

/** The store's state with its lists named as the overview shows them. */
function shown(store: ProjectHubStore) {
  const { lists, ...state } = store.getState();
  return {
    ...state,
    automations: lists.automation?.items as AutomationSummary[] | null,
    apps: lists.app?.items as AppSummary[] | null,
    appsError: lists.app?.failed,
    tables: lists['parameter-table']?.items as ParameterTableListItem[] | null,
    tablesError: lists['parameter-table']?.failed,
  };
}

describe('ProjectHubStore', () => {
  it('loads everything and is then loaded', async () => {
    const store = new ProjectHubStore('p1', loaders());
    await store.load(true);
    expect(isProjectHubLoaded(store.getState())).toBe(true);
    expect(shown(store)).toMatchObject({ project, apps: [app], tables: [table], appsError: false, tablesError: false, pageError: null });
  });

  it('never lets a refresh started before a reset change the cards', async () => {
    const stale = deferred<AutomationSummary[]>();
    let calls = 0;
    const store = new ProjectHubStore(
      'p1',
      loaders({
        automations: () => {
          calls += 1;
          return calls === 1 ? stale.promise : Promise.resolve([automation('fresh')]);
        },
      }),
    );
    const refresh = store.reread('automation');
    await store.load(true);
    stale.resolve([automation('stale')]);
    await refresh;
    expect(shown(store).automations?.map((item) => item.id)).toEqual(['fresh']);
  });

  it('keeps the newer of two refreshes whatever order they answer in', async () => {
    const slow = deferred<AutomationSummary[]>();
    const answers = [slow.promise, Promise.resolve([automation('newer')])];
    let automations: ProjectHubLoaders['automations'] = () => Promise.resolve([automation('a1')]);
    const store = new ProjectHubStore('p1', loaders({ automations: (id, signal) => automations(id, signal) }));
    await store.load(true);
    automations = () => answers.shift() ?? Promise.resolve([]);
    const older = store.reread('automation');
    await store.reread('automation');
    slow.resolve([automation('older')]);
    await older;
    expect(shown(store).automations?.map((item) => item.id)).toEqual(['newer']);
  });

  it('keeps the content during a load without reset and empties it with reset', async () => {
    const store = new ProjectHubStore('p1', loaders());
    await store.load(true);
    void store.load(false);
    expect(isProjectHubLoaded(store.getState())).toBe(true);
    void store.load(true);
    expect(isProjectHubLoaded(store.getState())).toBe(false);
  });

  it.each([
    ['the detail\'s body code', loaders({ project: () => Promise.reject(new ApiRequestError({ code: 'PROJECT_NOT_FOUND' })) }), 'PROJECT_NOT_FOUND'],
    ['an answer that is no error body', loaders({ project: () => Promise.reject(new Error('offline')) }), 'PROJECT_LOAD_FAILED'],
    ['a failed automation list', loaders({ automations: () => Promise.reject(new Error('500')) }), 'PROJECT_LOAD_FAILED'],
  ])('shows the page error of %s', async (_case, given, code) => {
    const store = new ProjectHubStore('p1', given);
    await store.load(true);
    expect(store.getState().pageError).toEqual({ code });
  });

  it('counts failed Apps as none with the error set, and keeps the tables that loaded', async () => {
    const store = new ProjectHubStore(
      'p1',
      loaders({ apps: () => Promise.reject(new Error('down')), tables: () => Promise.reject(new ParameterTablesLoadError([table], 'drafts')) }),
    );
    await store.load(true);
    expect(shown(store)).toMatchObject({ apps: [], appsError: true, tables: [table], tablesError: true });
    expect(isProjectHubLoaded(store.getState())).toBe(true);
  });

  it('stores only the newest Apps re-read, and a failure sets the error until the next load', async () => {
    const slow = deferred<AppSummary[]>();
    const answers: Promise<AppSummary[]>[] = [slow.promise, Promise.resolve([{ ...app, name: 'Newest' }]), Promise.reject(new Error('down'))];
    let apps: ProjectHubLoaders['apps'] = () => Promise.resolve([app]);
    const store = new ProjectHubStore('p1', loaders({ apps: (id, signal) => apps(id, signal) }));
    await store.load(true);
    apps = () => answers.shift() ?? Promise.resolve([app]);
    const older = store.reread('app');
    await store.reread('app');
    slow.resolve([{ ...app, name: 'Older' }]);
    await older;
    expect(shown(store).apps?.[0]?.name).toBe('Newest');
    await store.reread('app');
    expect(shown(store).appsError).toBe(true);
    await store.load(false);
    expect(shown(store).appsError).toBe(false);
  });

  it('never lets an Apps re-read started before a load replace the Apps that load read', async () => {
    const stale = deferred<AppSummary[]>();
    let apps: ProjectHubLoaders['apps'] = () => Promise.resolve([app]);
    const store = new ProjectHubStore('p1', loaders({ apps: (id, signal) => apps(id, signal) }));
    await store.load(true);
    apps = () => stale.promise;
    const reread = store.reread('app');
    apps = () => Promise.resolve([{ ...app, name: 'Fresh' }]);
    await store.load(true);
    stale.resolve([{ ...app, name: 'Stale' }]);
    await reread;
    expect(shown(store).apps?.map((entry) => entry.name)).toEqual(['Fresh']);
  });

  it('reports nothing from a load aborted by leaving', async () => {
    const detail = deferred<Project>();
    const store = new ProjectHubStore('p1', loaders({ project: () => detail.promise }));
    const load = store.load(true);
    store.dispose();
    detail.resolve(project);
    await load;
    expect(store.getState().project).toBeNull();
  });
});
