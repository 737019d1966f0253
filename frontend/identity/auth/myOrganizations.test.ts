import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { configuredApiBase } from '../../platform/api';
import { FakeWorkspaceServer, json, mswHandlers } from '../../testing/fakeWorkspaceServer';
import { fetchMyOrganizations, fetchOrganizationForProject } from './myOrganizations';

const network = setupServer();
let server: FakeWorkspaceServer;

beforeAll(() => network.listen({ onUnhandledRequest: 'error' }));
afterAll(() => network.close());
beforeEach(() => {
  server = new FakeWorkspaceServer();
  network.use(...mswHandlers(server, new URL(configuredApiBase()).origin));
});
afterEach(() => network.resetHandlers());

describe('the user\'s organization look-ups', () => {
  it.each([
    { answer: { organizations: [] }, expected: [] },
    {
      answer: [
        { id: 'a', name: 'Alpha', slug: 'alpha', role: 'owner' },
        { id: 7, name: 'Number id' },
        { id: 'b' },
        { id: 'c', name: 'Gamma' },
        null,
      ],
      expected: [
        { id: 'a', name: 'Alpha', slug: 'alpha', role: 'owner' },
        { id: 'c', name: 'Gamma', slug: '', role: '' },
      ],
    },
  ])('keeps only entries with a text id and name from $answer', async ({ answer, expected }) => {
    server.route('GET', '/me/organizations', () => json(answer));
    await expect(fetchMyOrganizations()).resolves.toEqual(expected);
  });

  it('fails with the error of the answer when the organizations cannot be read', async () => {
    server.route('GET', '/me/organizations', () => json({ code: 'INTERNAL' }, { status: 503 }));
    await expect(fetchMyOrganizations()).rejects.toMatchObject({ name: 'ApiRequestError', info: { code: 'INTERNAL' } });
  });

  it.each([
    { status: 200, answer: { id: 'o1', name: 'Owner', slug: 'owner-1' }, expected: { id: 'o1', name: 'Owner', slug: 'owner-1' } },
    { status: 200, answer: { id: 'o1' }, expected: null },
    { status: 404, answer: { code: 'NOT_FOUND' }, expected: null },
  ])('the owner of a project answered $status $answer is $expected', async ({ status, answer, expected }) => {
    server.route('GET', '/me/organizations/for-project/:projectId', () => json(answer, { status }));
    await expect(fetchOrganizationForProject('p/1')).resolves.toEqual(expected);
    expect(server.requests.at(-1)?.path).toBe('/me/organizations/for-project/p%2F1');
  });
});
