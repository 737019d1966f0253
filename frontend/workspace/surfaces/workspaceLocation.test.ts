import { describe, expect, it } from 'vitest';
import { chatFromResourceHref, cleanWorkspaceParams, projectSurfaceHref, withResourcePanel } from './workspaceLinks';
import {
  parseWorkspaceLocation,
  resourceFromLocation,
  resourcePanelKey,
  surfaceInstanceKey,
  type NavigationTarget,
  type WorkspaceResource,
} from './workspaceLocation';
import { appSurfaceKinds } from '../../testing/surfaceKinds';

const KINDS = appSurfaceKinds();

const ID = '0f8fad5b-d9cb-469f-a165-70867728950e';
const UPPER_ID = ID.toUpperCase();

describe('parseWorkspaceLocation', () => {
  it.each<[string, string, NavigationTarget]>([
    ['/chats/c%201', '', { kind: 'session', sessionId: 'c 1' }],
    ['/chat/new', '?surface=map', { kind: 'new-session' }],
    ['/apps/123', '', { kind: 'resource', projectId: null, surface: 'app:aa:123' }],
    ['/apps/aa%3A123', '', { kind: 'resource', projectId: null, surface: 'app:aa:123' }],
    ['/apps/aa:123', '', { kind: 'resource', projectId: null, surface: 'app:aa:123' }],
    ['/apps/%E0%A4%A', '', { kind: 'none' }],
    ['/projects/p1', '?thread=t9&surface=map', { kind: 'session', sessionId: 't9' }],
    ['/projects/p1', '?surface=sources', { kind: 'resource', projectId: 'p1', surface: 'sources' }],
    ['/projects/p1', '?surface=bogus', { kind: 'project', projectId: 'p1' }],
    ['/projects/p1', '?workspace=code', { kind: 'project', projectId: 'p1' }],
    [`/projects/p1/automations/${UPPER_ID}`, '', { kind: 'resource', projectId: 'p1', surface: `automation:${UPPER_ID}` }],
    ['/projects/p1/automations/not-an-id', '?surface=map', { kind: 'project', projectId: 'p1' }],
    [`/projects/p1/parameter-tables/${ID}`, '', { kind: 'resource', projectId: 'p1', surface: `parameter-table:${ID}` }],
    ['/projects/p1/parameter-tables/new', '', { kind: 'project', projectId: 'p1' }],
    ['/projects/p%2F1/documents', '?surface=documents', { kind: 'resource', projectId: 'p/1', surface: 'documents' }],
    ['/Sessions', '', { kind: 'list', list: 'sessions' }],
    ['/projects', '', { kind: 'list', list: 'projects' }],
    ['/apps', '', { kind: 'list', list: 'apps' }],
    ['/marketplaces', '', { kind: 'list', list: 'marketplaces' }],
    ['/marketplaces/x', '', { kind: 'none' }],
    ['/connections/mine', '', { kind: 'list', list: 'connections' }],
    ['/scheduled/abc', '', { kind: 'list', list: 'scheduled' }],
    ['/settings/general', '', { kind: 'none' }],
  ])('%s%s', (pathname, search, target) => {
    expect(parseWorkspaceLocation({ pathname, search }, KINDS)).toEqual(target);
  });
});

describe('resourceFromLocation', () => {
  it.each<[string, string, WorkspaceResource | null]>([
    ['/apps/123', '', { kind: 'app', id: 'aa:123', projectId: null }],
    ['/projects/p1', '?surface=app:aa:', null],
    ['/projects/p1', '?surface=app:42', { kind: 'app', id: 'aa:42', projectId: 'p1' }],
    ['/projects/p1', '?surface=sources', null],
    ['/projects/p1', '?surface=map', null],
    ['/projects/p1', '?surface=plan:x', null],
    ['/projects/p1', `?surface=scheduled:${ID}`, null],
    ['/projects/p1', '?surface=documents', { kind: 'documents', id: 'p1', projectId: 'p1' }],
    [`/projects/p1/automations/${UPPER_ID}`, '', { kind: 'automation', id: ID, projectId: 'p1' }],
    ['/projects/p1', `?surface=document:${ID}`, { kind: 'document', id: ID, projectId: 'p1' }],
    ['/projects/p1', `?surface=agent:${ID}`, { kind: 'agent', id: ID, projectId: 'p1' }],
    ['/projects/p1', `?surface=recon:${ID}:n_1`, { kind: 'reconciliation', id: ID, projectId: 'p1', nodeId: 'n_1' }],
    ['/projects/p1', `?thread=t&surface=document:${ID}`, null],
    ['/chats/c1', '?surface=app:aa:1', null],
  ])('%s%s', (pathname, search, resource) => {
    expect(resourceFromLocation({ pathname, search }, KINDS)).toEqual(resource);
  });

  it('keys kept-alive surfaces and resource workspaces', () => {
    expect(surfaceInstanceKey('app', 'aa:1', 'p1', KINDS)).toBe('app:aa:1');
    expect(surfaceInstanceKey('automation', ID, 'p1', KINDS)).toBe(`automation:p1:${ID}`);
    const documents: WorkspaceResource = { kind: 'documents', id: 'p1', projectId: 'p1' };
    const app: WorkspaceResource = { kind: 'app', id: 'aa:1', projectId: 'p1' };
    expect(resourcePanelKey(documents, '', KINDS)).toBe('documents:p1');
    expect(resourcePanelKey(app, '?resourcePanel=app:aa:9', KINDS)).toBe('app:aa:9');
    expect(resourcePanelKey(app, '?resourcePanel=app:a%20b', KINDS)).toBe('app:aa:1');
  });
});

describe('workspace links', () => {
  it('builds a project automation link with the id unchanged and the query rebuilt', () => {
    expect(projectSurfaceHref('my project', `automation:${UPPER_ID}`, { thread: 't1', node: 'n1' }, KINDS)).toBe(
      `/projects/my%20project/automations/${UPPER_ID}?node=n1&surface=automation%3A${UPPER_ID}`,
    );
  });

  it.each([
    [null, '?surface=map&thread=t&x=1', '/projects/p1?x=1'],
    ['documents', '', '/projects/p1?surface=documents'],
    ['automation:abc', '', '/projects/p1?surface=automation%3Aabc'],
  ])('links the project workspace with surface %s', (surface, params, href) => {
    expect(projectSurfaceHref('p1', surface, params, KINDS)).toBe(href);
  });

  it('carries the view of the resource into the chat started from it', () => {
    const search = '?appView=grid&appFilters=a%3D1&node=n1&table=t1&resourcePanel=x';
    expect(chatFromResourceHref('c1', { kind: 'app', id: 'aa:1', projectId: null }, search, KINDS)).toBe(
      '/chats/c1?surface=app%3Aaa%3A1&appView=grid&appFilters=a%3D1',
    );
    expect(chatFromResourceHref('c1', { kind: 'automation', id: ID, projectId: 'p1' }, search, KINDS)).toBe(
      `/chats/c1?surface=automation%3A${ID}&node=n1&table=t1`,
    );
    expect(chatFromResourceHref('c1', { kind: 'documents', id: 'p1', projectId: 'p1' }, search, KINDS)).toBe('/chats/c1?surface=documents');
  });

  it('cleans workspace parameters', () => {
    expect(cleanWorkspaceParams('?surface=bad&thread=t&node=1', false).toString()).toBe('node=1');
    expect(cleanWorkspaceParams('?surface=map&thread=t', true).toString()).toBe('surface=map');
  });

  it('marks resource links with their resource workspace and leaves other links alone', () => {
    expect(withResourcePanel(`/projects/p1?surface=document:${ID}#top`, 'documents:p1', KINDS)).toBe(
      `/projects/p1?surface=document%3A${ID}&resourcePanel=documents%3Ap1#top`,
    );
    expect(withResourcePanel('/projects/p1?surface=sources', 'documents:p1', KINDS)).toBe('/projects/p1?surface=sources');
    expect(withResourcePanel('https://elsewhere.example/apps/1', 'app:aa:1', KINDS)).toBe('https://elsewhere.example/apps/1');
  });
});
