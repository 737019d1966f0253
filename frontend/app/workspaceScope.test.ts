import { describe, expect, it } from 'vitest';
import { annotationScopeFor, isInProject, projectIdFromPath, workspaceScopeFor } from './workspaceScope';

describe('workspace values of a path', () => {
  it.each([
    { path: '/chats/c1', scope: 'chat:c1', inProject: true, projectId: null },
    { path: '/Chats/a%2Fb', scope: 'chat:a/b', inProject: true, projectId: null },
    { path: '/projects/p1', scope: 'project:p1', inProject: true, projectId: 'p1' },
    { path: '/projects/p%201/parameter-tables/new', scope: 'project:p 1', inProject: true, projectId: 'p 1' },
    { path: '/projects/%E0%A4%A', scope: 'project:%E0%A4%A', inProject: true, projectId: '%E0%A4%A' },
    { path: '/projects', scope: 'global', inProject: false, projectId: null },
    { path: '/chat/new', scope: 'chat:new', inProject: true, projectId: null },
    { path: '/apps/a1', scope: 'global', inProject: true, projectId: null },
    { path: '/apps', scope: 'global', inProject: false, projectId: null },
    { path: '/sessions', scope: 'global', inProject: false, projectId: null },
  ])('$path', ({ path, scope, inProject, projectId }) => {
    expect(workspaceScopeFor(path)).toBe(scope);
    expect(isInProject(path)).toBe(inProject);
    expect(projectIdFromPath(path)).toBe(projectId);
  });

  it('narrows the annotation scope to an open thread', () => {
    expect(annotationScopeFor('project:p1', '?thread=7&surface=map')).toBe('project:p1:7');
    expect(annotationScopeFor('project:p1', '?surface=map')).toBe('project:p1');
  });
});
