import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { dispatchWindowEvent, ORGANIZATION_CHANGED_EVENT } from '../../platform/events';
import type { Project } from '../projects/projectRecords';
import { INITIAL_PROJECTS_PAGE_STATE, projectsBody, ProjectsPageStore, type ProjectsPageState } from './projectsPageStore';

const project = (id: string, name: string, description: string | null = null): Project => ({
  id,
  name,
  description,
  ownerId: 'u1',
  organizationId: 'org-1',
  visibility: 'private',
  createdAt: '2025-01-01T00:00:00.000Z',
  pinnedAt: null,
});

const ACTIVE = [project('p1', 'Month-end close'), project('p2', 'Payroll', 'salaries')];
const ARCHIVED = [project('p3', 'Old treasury')];

function storeWith(overrides: Partial<ConstructorParameters<typeof ProjectsPageStore>[0]> = {}) {
  const dependencies = {
    fetchArchived: vi.fn(() => Promise.resolve(ARCHIVED)),
    archive: vi.fn(() => Promise.resolve()),
    restore: vi.fn(() => Promise.resolve()),
    reloadProjects: vi.fn(() => Promise.resolve()),
    notifyChatsChanged: vi.fn(),
    ...overrides,
  };
  const store = new ProjectsPageStore(dependencies);
  return { store, dependencies };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('the search', () => {
  it('a text typed and cleared within 500 ms never filters; the archived list loads first', async () => {
    const { store, dependencies } = storeWith();
    store.setSearch('pay');
    expect(store.getState()).toMatchObject({ searching: true, appliedQuery: '' });
    expect(dependencies.fetchArchived).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(300);
    store.setSearch('');
    expect(store.getState()).toMatchObject({ searching: false, appliedQuery: '', rawSearch: '' });
    await vi.advanceTimersByTimeAsync(1000);
    expect(store.getState().appliedQuery).toBe('');
  });

  it('applies the trimmed, lower-cased text 500 ms after the last change', async () => {
    const { store } = storeWith();
    store.setSearch('PA');
    await vi.advanceTimersByTimeAsync(400);
    store.setSearch(' PAY ');
    await vi.advanceTimersByTimeAsync(499);
    expect(store.getState().appliedQuery).toBe('');
    await vi.advanceTimersByTimeAsync(1);
    expect(store.getState()).toMatchObject({ appliedQuery: 'pay', searching: false });
  });

  it('loads the archived list again for a search only after a failure', async () => {
    const fetchArchived = vi.fn().mockRejectedValueOnce(new Error('down')).mockResolvedValue(ARCHIVED);
    const { store } = storeWith({ fetchArchived });
    store.setSearch('a');
    await vi.advanceTimersByTimeAsync(600);
    expect(store.getState().archivedError).toBe(true);
    store.setSearch('ab');
    store.setSearch('abc');
    expect(fetchArchived).toHaveBeenCalledTimes(2);
  });
});

describe('the archived list', () => {
  it('shows an answer no earlier than 500 ms after its start, and drops a superseded one', async () => {
    let answerFirst: (projects: Project[]) => void = () => undefined;
    const fetchArchived = vi
      .fn()
      .mockImplementationOnce(() => new Promise<Project[]>((resolve) => (answerFirst = resolve)))
      .mockResolvedValueOnce(ARCHIVED);
    const { store } = storeWith({ fetchArchived });
    store.setTab('archived');
    store.setTab('archived');
    await vi.advanceTimersByTimeAsync(499);
    expect(store.getState().archived).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(store.getState().archived).toEqual(ARCHIVED);
    answerFirst([]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(store.getState().archived).toEqual(ARCHIVED);
  });
});

describe('archive and restore', () => {
  it('refuses a restore of a project whose restore runs', async () => {
    let finish: () => void = () => undefined;
    const restore = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    const { store } = storeWith({ restore });
    const first = store.restore('p3');
    expect(await store.restore('p3')).toBe(false);
    expect(restore).toHaveBeenCalledTimes(1);
    expect(store.getState().inFlight.has('p3')).toBe(true);
    finish();
    expect(await first).toBe(true);
    expect(store.getState().inFlight.size).toBe(0);
  });

  it.each([
    ['archive', 'PROJECT_ARCHIVE_FAILED'],
    ['restore', 'PROJECT_RESTORE_FAILED'],
  ] as const)('a failed %s sets the page error, and the lists still reload', async (action, code) => {
    const { store, dependencies } = storeWith({ [action]: vi.fn(() => Promise.reject(new Error('refused'))) });
    store.setTab('archived');
    await vi.advanceTimersByTimeAsync(600);
    const result = store[action]('p1');
    await vi.advanceTimersByTimeAsync(600);
    expect(await result).toBe(false);
    expect(store.getState().pageError).toEqual({ code });
    expect(dependencies.notifyChatsChanged).not.toHaveBeenCalled();
    expect(dependencies.reloadProjects).toHaveBeenCalledTimes(1);
    expect(dependencies.fetchArchived).toHaveBeenCalledTimes(2);
  });

  it('a success announces "chats-changed", clears the page error and reloads only the lists asked for', async () => {
    const { store, dependencies } = storeWith({ archive: vi.fn().mockRejectedValueOnce(new Error('no')).mockResolvedValue(undefined) });
    await store.archive('p1');
    expect(store.getState().pageError).not.toBeNull();
    expect(await store.archive('p1')).toBe(true);
    expect(store.getState().pageError).toBeNull();
    expect(dependencies.notifyChatsChanged).toHaveBeenCalledTimes(1);
    expect(dependencies.fetchArchived).not.toHaveBeenCalled();
  });
});

describe('an organization switch', () => {
  it('returns to "All", forgets the archived list and its errors', async () => {
    const { store } = storeWith({ archive: vi.fn(() => Promise.reject(new Error('no'))) });
    const stop = store.start();
    store.setTab('archived');
    await vi.advanceTimersByTimeAsync(600);
    const archiving = store.archive('p1');
    await vi.advanceTimersByTimeAsync(600);
    await archiving;
    expect(store.getState().pageError).not.toBeNull();
    dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT);
    expect(store.getState()).toMatchObject({ tab: 'all', archived: null, archivedRequested: false, pageError: null });
    stop();
  });
});

describe('projectsBody', () => {
  const state = (changes: Partial<ProjectsPageState>): ProjectsPageState => ({ ...INITIAL_PROJECTS_PAGE_STATE, inFlight: new Set(), ...changes });
  const list = { projects: ACTIVE, error: false };

  it.each([
    ['a failure before any list', state({}), { projects: null, error: true }, 'load-failed'],
    ['no list yet', state({}), { projects: null, error: false }, 'loading'],
    ['a search in its debounce', state({ rawSearch: 'x', searching: true, archived: ARCHIVED }), list, 'searching'],
    ['a search waiting for the archived list', state({ rawSearch: 'x', appliedQuery: 'x' }), list, 'searching'],
    ['a search whose archived list failed', state({ rawSearch: 'x', appliedQuery: 'x', archivedError: true }), list, 'search-cards'],
    ['the Archived tab', state({ tab: 'archived' }), list, 'archived-cards'],
    ['no active project', state({}), { projects: [], error: false }, 'empty'],
    ['active projects', state({}), list, 'cards'],
    ['the list view', state({ view: 'list' }), list, 'list'],
  ])('%s', (_name, pageState, projects, kind) => {
    expect(projectsBody(pageState, projects).kind).toBe(kind);
  });

  it('a match only among archived projects shows under "Archived" in both views', () => {
    const searched = { rawSearch: 'Treasury', appliedQuery: 'treasury', archived: ARCHIVED };
    expect(projectsBody(state(searched), list)).toEqual({ kind: 'search-cards', active: [], archived: ARCHIVED });
    expect(projectsBody(state({ ...searched, view: 'list' }), list)).toEqual({ kind: 'list', active: [], archived: ARCHIVED, archivedFailed: false, empty: null });
  });

  it.each([
    ['no project at all', state({ view: 'list' }), { projects: [], error: false }, 'empty-state'],
    ['a search without matches', state({ view: 'list', rawSearch: 'zz', appliedQuery: 'zz', archived: [] }), list, 'no-matches'],
    ['an empty Archived tab', state({ view: 'list', tab: 'archived', archived: [] }), list, 'no-matches'],
  ])('the list view with %s', (_name, pageState, projects, empty) => {
    expect(projectsBody(pageState, projects)).toMatchObject({ kind: 'list', empty });
  });
});
