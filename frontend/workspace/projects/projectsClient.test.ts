import { describe, expect, it } from 'vitest';
import { ApiRequestError, CORRELATION_HEADER } from '../../platform/api';
import { apiError, json } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { createProject, fetchArchivedProjects, fetchProject, fetchProjectOptions, fetchProjects, updateProject } from './projectsClient';

const world = setUpPageWorld();

function signInWithProject() {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.projects.add({ id: 'p1', name: 'Close', organizationId: 'org-1' });
  world.server.projects.add({ id: 'p2', name: 'Old', organizationId: 'org-1', archived: true });
}

describe('the project list calls', () => {
  it('read the active and the archived projects', async () => {
    signInWithProject();
    expect((await fetchProjects()).map((project) => project.id)).toEqual(['p1']);
    expect((await fetchArchivedProjects()).map((project) => project.id)).toEqual(['p2']);
    expect(world.server.requests.map((request) => request.url.replace(/^.*\/api/, ''))).toEqual(['/projects', '/projects?archived=true']);
  });

  it.each([
    [fetchProjects, () => apiError(503, 'DOWN', 'down'), 'projects request failed: 503'],
    [fetchProjects, () => json({ projects: [] }), 'invalid projects response'],
    [fetchArchivedProjects, () => apiError(500, 'DOWN', 'down'), 'archived projects request failed: 500'],
    [fetchArchivedProjects, () => json(null), 'invalid archived projects response'],
  ])('fail with the list text: %#', async (call, answer, text) => {
    signInWithProject();
    world.server.refuseNext('GET', '/projects', answer);
    await expect(call()).rejects.toMatchObject({ message: text });
  });

  it('give the filters the ids and names, and an empty list on any failure', async () => {
    signInWithProject();
    world.server.refuseNext('GET', '/projects', () => json([{ id: 'a', name: 'A' }, { id: 7, name: 'B' }, { id: 'c' }]));
    expect(await fetchProjectOptions()).toEqual([{ id: 'a', name: 'A' }]);
    for (const answer of [() => apiError(500, 'DOWN', 'down'), () => json({}), () => Response.error()]) {
      world.server.refuseNext('GET', '/projects', answer);
      expect(await fetchProjectOptions()).toEqual([]);
    }
  });
});

describe('one project', () => {
  it.each([
    ['the server code', () => apiError(404, 'PROJECT_NOT_FOUND', 'gone'), 'PROJECT_NOT_FOUND'],
    ['a load failure in place of an unreadable error', () => new Response('oops', { status: 500 }), 'PROJECT_LOAD_FAILED'],
    ['a load failure for an answer without a name', () => json({ id: 'p1' }), 'PROJECT_LOAD_FAILED'],
  ])('fails with %s', async (_name, answer, code) => {
    signInWithProject();
    world.server.refuseNext('GET', '/projects/:projectId', answer);
    const failure = fetchProject('p1');
    await expect(failure).rejects.toBeInstanceOf(ApiRequestError);
    await expect(failure).rejects.toMatchObject({ info: { code } });
  });
});

describe('the edit calls', () => {
  it('send JSON with its content type and a correlation id', async () => {
    signInWithProject();
    const seen: Headers[] = [];
    world.server.route('PATCH', '/projects/:projectId', ({ request }) => {
      seen.push(request.headers);
      return new Response(null, { status: 204 });
    });
    const createdId = await createProject({ name: 'Payroll', appearance: { type: 'icon', value: 'wallet', color: 'blue' }, description: 'Monthly runs' });
    expect(world.server.projects.projects.get(createdId ?? '')?.name).toBe('Payroll');
    await updateProject('p1', { description: '' });
    const [created, updated] = world.server.requests.filter((request) => request.method !== 'GET');
    expect(JSON.parse(created!.body)).toEqual({ name: 'Payroll', appearance: { type: 'icon', value: 'wallet', color: 'blue' }, description: 'Monthly runs' });
    expect(JSON.parse(updated!.body)).toEqual({ description: '' });
    expect(seen[0]?.get('Content-Type')).toBe('application/json');
    expect(seen[0]?.get(CORRELATION_HEADER)).toBeTruthy();
  });

  it.each([
    ['a 4xx code is kept', () => apiError(400, 'PROJECT_NAME_MULTILINE', 'one line'), 'PROJECT_NAME_MULTILINE', 'PROJECT_NAME_MULTILINE'],
    ['a 4xx without a code', () => json({}, { status: 400 }), 'PROJECT_CREATE_FAILED', 'UNKNOWN'],
    ['a 5xx code is not trusted', () => apiError(502, 'PROJECT_NAME_REQUIRED', 'bad gateway'), 'PROJECT_CREATE_FAILED', 'UNKNOWN'],
    ['no answer at all', () => Response.error(), 'PROJECT_CREATE_FAILED', 'UNKNOWN'],
  ])('fail with the code to show: %s', async (_name, answer, createCode, updateCode) => {
    signInWithProject();
    world.server.refuseNext('POST', '/projects', answer);
    world.server.refuseNext('PATCH', '/projects/:projectId', answer);
    await expect(createProject({ name: 'X', appearance: null, description: '' })).rejects.toMatchObject({ info: { code: createCode } });
    await expect(updateProject('p1', { name: 'X' })).rejects.toMatchObject({ info: { code: updateCode } });
  });
});
