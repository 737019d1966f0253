// The Apps calls: the list's fixed failure text and lenient reading, and an App's bindings.
import { describe, expect, it } from 'vitest';
import { ApiRequestError } from '../../platform/api';
import { json } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { fetchApp, fetchProjectApps } from './appsClient';

const world = setUpPageWorld();

describe('the Apps calls', () => {
  it('list a project’s Apps with their declaration and state, skipping entries without an id', async () => {
    signIn(world);
    world.server.projectApps.addApp('p1', { id: 'a1', appId: 'decl-1', name: 'Budget' });
    world.server.projectApps.addApp('p1', { id: 'a2', appId: '', name: 'Draft app', status: 'disabled' });
    expect(await fetchProjectApps('p1')).toEqual([
      { id: 'a1', appId: 'decl-1', name: 'Budget', createdBy: 'user-1', status: 'active' },
      { id: 'a2', appId: null, name: 'Draft app', createdBy: 'user-1', status: 'disabled' },
    ]);
    world.server.route('GET', '/projects/:projectId/apps', () => json([{ name: 'no id' }, { id: 'a3', name: 'Kept' }]));
    expect((await fetchProjectApps('p1')).map((app) => app.id)).toEqual(['a3']);
    world.server.route('GET', '/projects/:projectId/apps', () => json({ unexpected: true }));
    expect(await fetchProjectApps('p1')).toEqual([]);
  });

  it('fail a refused list with "project apps request failed: <status>"', async () => {
    signIn(world);
    world.server.refuseNext('GET', '/projects/:projectId/apps', () => json({}, { status: 503 }));
    await expect(fetchProjectApps('p1')).rejects.toThrow('project apps request failed: 503');
  });

  it('read an App’s bindings, and fail on a refused detail', async () => {
    signIn(world);
    const app = world.server.projectApps.addApp('p1', { name: 'Budget' });
    app.bindings.push({ projectId: 'p2', name: 'Treasury', status: 'revoked' });
    expect(await fetchApp(app.id)).toEqual({
      id: app.id,
      name: 'Budget',
      runtime: 'executable',
      bindings: [
        { projectId: 'p1', name: 'p1', status: 'available' },
        { projectId: 'p2', name: 'Treasury', status: 'revoked' },
      ],
    });
    await expect(fetchApp('missing')).rejects.toBeInstanceOf(ApiRequestError);
  });
});
