import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiError, json } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { ORGANIZATION_CHANGED_EVENT, PROJECTS_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { ProjectListStore } from './projectListStore';
import { readProject, type Project } from './projectRecords';

const world = setUpPageWorld();

beforeEach(() => {
  // Only the clock and timers of the 500 ms floor are faked; the network answers as it does.
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
});
afterEach(() => {
  vi.useRealTimers();
});

const names = (store: ProjectListStore) => store.getState().projects?.map((project) => project.name) ?? null;
const project = (id: string): Project => readProject({ id, name: `Project ${id}` })!;

/** A load whose answer the test gives. */
function deferredLoader() {
  const calls: { signal: AbortSignal | undefined; resolve: (projects: Project[]) => void; reject: (error: Error) => void }[] = [];
  const loader = (signal?: AbortSignal) =>
    new Promise<Project[]>((resolve, reject) => {
      calls.push({ signal, resolve, reject });
    });
  return { calls, loader };
}

/** Lets answers, waits and their follow-ups run up to the given time after now. */
async function advance(ms: number) {
  await vi.advanceTimersByTimeAsync(ms);
}

describe('loading the project list', () => {
  it('keeps the list only once 500 ms have passed since the load began', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.add({ id: 'p1', name: 'Close', organizationId: 'org-1' });
    const store = new ProjectListStore();
    const loading = store.load();
    await advance(400);
    expect(world.server.requestsTo('/projects')).toHaveLength(1);
    expect(store.getState()).toMatchObject({ projects: null, isLoading: true });
    await advance(100);
    await loading;
    expect(store.getState()).toMatchObject({ isLoading: false, error: false });
    expect(names(store)).toEqual(['Close']);
  });

  it('drops an answer whose load is no longer the newest, before its wait', async () => {
    const { calls, loader } = deferredLoader();
    const store = new ProjectListStore(loader);
    void store.load();
    void store.load();
    calls[1]!.resolve([project('new')]);
    calls[0]!.resolve([project('old')]);
    await advance(500);
    expect(names(store)).toEqual(['Project new']);
  });

  it('drops an answer whose load was overtaken during its wait', async () => {
    const { calls, loader } = deferredLoader();
    const store = new ProjectListStore(loader);
    void store.load();
    calls[0]!.resolve([project('old')]);
    await advance(200);
    void store.load();
    calls[1]!.resolve([project('new')]);
    // The first load's wait ends at 500 ms: it is stale by then.
    await advance(300);
    expect(names(store)).toBeNull();
    await advance(200);
    expect(names(store)).toEqual(['Project new']);
  });

  it('settles an awaited load that a newer one overtook only once the newest list is in, and an aborted one at once', async () => {
    const { calls, loader } = deferredLoader();
    const store = new ProjectListStore(loader);
    let settled = false;
    const first = store.load().then(() => (settled = true));
    const events = new AbortController();
    const second = store.load(events.signal);
    void store.load();
    calls[0]!.resolve([project('old')]);
    events.abort();
    await advance(500);
    // The aborted load gave up; the overtaken one waits for the newest list.
    await second;
    expect(settled).toBe(false);
    calls[2]!.resolve([project('new')]);
    await advance(500);
    await first;
    expect(names(store)).toEqual(['Project new']);
  });

  it.each([
    ['a 500 answer', () => apiError(500, 'INTERNAL', 'down')],
    ['an answer that is not a list', () => json({})],
  ])('reports %s as an error only while no list was kept', async (_name, answer) => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.add({ id: 'p1', name: 'Close', organizationId: 'org-1' });
    const store = new ProjectListStore();
    world.server.refuseNext('GET', '/projects', answer);
    await Promise.all([store.load(), advance(500)]);
    expect(store.getState()).toMatchObject({ projects: null, error: true, isLoading: false });

    await Promise.all([store.load(), advance(500)]);
    expect(store.getState()).toMatchObject({ error: false, isLoading: false });
    expect(names(store)).toEqual(['Close']);

    // A failed refresh keeps the list, silently.
    world.server.refuseNext('GET', '/projects', answer);
    const before = store.getState().projects;
    await Promise.all([store.load(), advance(500)]);
    expect(store.getState()).toMatchObject({ error: false, isLoading: false });
    expect(store.getState().projects).toBe(before);
  });

  it('aborts the load of the previous "projects-changed" when another arrives', async () => {
    const { calls, loader } = deferredLoader();
    const store = new ProjectListStore(loader);
    const stop = store.start();
    dispatchWindowEvent(PROJECTS_CHANGED_EVENT);
    dispatchWindowEvent(PROJECTS_CHANGED_EVENT);
    // The mount load, then one per announcement, each replacing the load before it.
    expect(calls.map((call) => call.signal?.aborted)).toEqual([true, true, false]);
    calls[2]!.resolve([project('latest')]);
    await advance(500);
    expect(names(store)).toEqual(['Project latest']);
    stop();
    expect(calls[0]!.signal?.aborted).toBe(true);
  });

  it('forgets the list and the pins in flight when the organization changes, and loads the new one', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }, { name: 'Beta' }], active: 0 });
    world.server.projects.add({ id: 'p1', name: 'Acme project', organizationId: 'org-1' });
    world.server.projects.add({ id: 'p2', name: 'Beta project', organizationId: 'org-2' });
    let releasePin: () => void = () => undefined;
    const store = new ProjectListStore(undefined, () => new Promise<void>((resolve) => (releasePin = resolve)));
    const stop = store.start();
    await advance(500);
    expect(names(store)).toEqual(['Acme project']);
    void store.alternarPin('p1', true);
    expect(store.getState().fijando).toEqual(new Set(['p1']));

    world.server.sessions.forEach((session) => (session.activeOrganizationId = 'org-2'));
    dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT);
    expect(store.getState()).toMatchObject({ projects: null, error: false, isLoading: true });
    expect(store.getState().fijando.size).toBe(0);
    await advance(500);
    expect(names(store)).toEqual(['Beta project']);
    releasePin();
    stop();
  });

  it('never shows a late answer of the organization it left', async () => {
    const { calls, loader } = deferredLoader();
    const store = new ProjectListStore(loader);
    const stop = store.start();
    dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT);
    calls[0]!.resolve([project('old organization')]);
    await advance(500);
    expect(store.getState()).toMatchObject({ projects: null, isLoading: true });
    calls[1]!.resolve([project('new organization')]);
    await advance(500);
    expect(names(store)).toEqual(['Project new organization']);
    stop();
  });
});

describe('pinning', () => {
  it('ignores a second pin of the same project while the first runs, then shows the reloaded list', async () => {
    const { user } = signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.add({ id: 'p1', name: 'Close', organizationId: 'org-1' });
    const store = new ProjectListStore();
    await Promise.all([store.load(), advance(500)]);
    expect(store.getState().projects?.[0]?.pinnedAt).toBeNull();

    const first = store.alternarPin('p1', true);
    const second = store.alternarPin('p1', true);
    expect(store.getState().fijando.has('p1')).toBe(true);
    await Promise.all([first, second, advance(1000)]);
    expect(world.server.requestsTo('/projects/p1/pin').map((request) => request.method)).toEqual(['PUT']);
    expect(store.getState().fijando.size).toBe(0);
    expect(store.getState().projects?.[0]?.pinnedAt).toBe(world.server.projects.pins.get(user.id)?.get('p1'));
  });

  it('ignores a failed pin change and still reloads the list', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.add({ id: 'p1', name: 'Close', organizationId: 'org-1' });
    const store = new ProjectListStore();
    await Promise.all([store.load(), advance(500)]);
    world.server.refuseNext('PUT', '/projects/:projectId/pin', () => apiError(500, 'INTERNAL', 'down'));
    await Promise.all([store.alternarPin('p1', true), advance(1000)]);
    expect(world.server.requestsTo('/projects')).toHaveLength(2);
    expect(store.getState()).toMatchObject({ error: false, fijando: new Set() });
    expect(store.getState().projects?.[0]?.pinnedAt).toBeNull();
  });
});

describe('inserting and removing', () => {
  it('changes nothing while no list is kept', () => {
    const store = new ProjectListStore(() => new Promise(() => undefined));
    store.insertProject(project('a'));
    store.removeProject('a');
    expect(store.getState().projects).toBeNull();
  });

  it('puts a new project first, once, and drops one by id', async () => {
    const store = new ProjectListStore(() => Promise.resolve([project('a'), project('b')]));
    await Promise.all([store.load(), advance(500)]);
    store.insertProject(project('c'));
    store.insertProject({ ...project('a'), name: 'Again' });
    expect(names(store)).toEqual(['Project c', 'Project a', 'Project b']);
    store.removeProject('a');
    expect(names(store)).toEqual(['Project c', 'Project b']);
  });
});
