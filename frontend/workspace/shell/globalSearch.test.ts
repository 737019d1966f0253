import { describe, expect, it } from 'vitest';
import { json } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { appSurfaceKinds } from '../../testing/surfaceKinds';
import { mergeSearchPage, searchKindsOf, searchResultElementId, searchResultRoute, searchWorkspace, visibleResults, type SearchResult } from './globalSearch';

const world = setUpPageWorld();
const AUTOMATION_ID = '3f2b8c1e-4d5a-4b6c-8d7e-9f0a1b2c3d4e';
/** The kinds of results of the application's surface kinds. */
const KINDS = searchKindsOf(appSurfaceKinds());

describe('where a result opens', () => {
  it.each<[string, SearchResult, string | null]>([
    ['a session', { kind: 'session', id: 'c 1', name: 'Close' }, '/chats/c%201'],
    ['a project', { kind: 'project', id: 'p/1', name: 'P' }, '/projects/p%2F1'],
    ['an App, its reference’s colon encoded', { kind: 'app', id: 'app-1', name: 'A' }, '/apps/aa%3Aapp-1'],
    ['an automation', { kind: 'automation', id: AUTOMATION_ID, name: 'Ingest', projectId: 'p1' }, `/projects/p1/automations/${AUTOMATION_ID}?surface=automation%3A${AUTOMATION_ID}`],
    ['an automation without a project', { kind: 'automation', id: AUTOMATION_ID, name: 'Ingest' }, null],
    ['a parameter table', { kind: 'parameter-table', id: 't1', name: 'Rates', projectId: 'p1' }, '/projects/p1?surface=parameter-table%3At1'],
    ['a document', { kind: 'document', id: 'd1', name: 'a.pdf', projectId: 'p1' }, '/projects/p1?surface=document%3Ad1'],
    ['a folder with a path', { kind: 'folder', id: 'f', name: 'In', projectId: 'p1', path: 'bank/2026' }, '/projects/p1?tab=documents&folder=bank%2F2026'],
    ['a folder without a path', { kind: 'folder', id: 'f', name: 'In', projectId: 'p1' }, null],
  ])('%s', (_name, result, route) => {
    expect(searchResultRoute(result, KINDS)).toBe(route);
  });
});

describe('the result list', () => {
  const results: SearchResult[] = [
    { kind: 'session', id: 's1', name: 'One' },
    { kind: 'folder', id: 'f1', name: 'Inbox', projectId: 'p', path: 'inbox' },
    { kind: 'document', id: 'd1', name: 'a.pdf', projectId: 'p' },
  ];

  it('never shows folders, on any tab', () => {
    expect(visibleResults(results, 'all').map((result) => result.id)).toEqual(['s1', 'd1']);
    expect(visibleResults(results, 'document').map((result) => result.id)).toEqual(['d1']);
  });

  it('adds only new results of a page and keeps the kinds in order', () => {
    const merged = mergeSearchPage(results, [
      { kind: 'document', id: 'd1', name: 'a.pdf', projectId: 'p' },
      { kind: 'session', id: 's2', name: 'Two' },
    ]);
    expect(merged.map(searchResultElementId)).toEqual([
      'global-search-result-session-s1',
      'global-search-result-session-s2',
      'global-search-result-document-d1',
      'global-search-result-folder-f1',
    ]);
  });
});

describe('the search request', () => {
  it('sends no "q" for a blank query and the trimmed query, kind and offset otherwise', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    const signal = new AbortController().signal;
    await searchWorkspace('   ', signal);
    await searchWorkspace('  rec  ', signal, { kind: 'document', offset: 5 });
    expect(world.server.search.requests.map((query) => query.toString())).toEqual(['', 'q=rec&kind=document&offset=5']);
  });

  it.each([
    ['an answer without a results list', () => json({ items: [] }), 'invalid search response'],
    ['a refusal', () => json({}, { status: 503 }), 'search request failed: 503'],
  ])('fails on %s', async (_name, answer, message) => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.refuseNext('GET', '/search', answer);
    await expect(searchWorkspace('x', new AbortController().signal)).rejects.toThrow(message);
  });

  it('drops entries of "hasMore" that are not result kinds', async () => {
    world.server.refuseNext('GET', '/search', () => json({ results: [{ kind: 'session', id: 's', name: 'S' }, { kind: 'user', id: 'u', name: 'U' }], hasMore: ['session', 'user'] }));
    await expect(searchWorkspace('', new AbortController().signal)).resolves.toEqual({ results: [{ kind: 'session', id: 's', name: 'S' }], hasMore: ['session'] });
  });
});
