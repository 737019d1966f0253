// The Apps request helper: the JSON of a success, and the error body and message of a refusal.
import { describe, expect, it } from 'vitest';
import { apiRoute } from '../../platform/api';
import { json } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { AppsRequestError, fetchAppsJson } from './appsRequest';

const world = setUpPageWorld();
const URL_ = apiRoute('organizations', 'app-sharing-policy');

describe('fetchAppsJson', () => {
  it('answers the JSON of a success and sends the body', async () => {
    signIn(world, { organizations: [{ name: 'Acme', role: 'admin' }], active: 0 });
    expect(await fetchAppsJson(URL_, { method: 'PUT', json: { allowPublicLinks: false } })).toEqual({ allowPublicLinks: false, canManage: true });
    const request = world.server.requestsTo('/organizations/app-sharing-policy').at(-1);
    expect(request?.body).toBe('{"allowPublicLinks":false}');
  });

  it.each([
    { name: 'a body with a response member', answer: { response: { code: 'APP_REPUBLISH_REQUIRED', message: 'Publish again' } }, body: { code: 'APP_REPUBLISH_REQUIRED', message: 'Publish again' }, message: 'Publish again' },
    { name: 'a plain error body', answer: { code: 'AUTOMATION_BUSY' }, body: { code: 'AUTOMATION_BUSY' }, message: 'apps request failed: 409' },
    { name: 'a body that is not an object', answer: ['no'], body: undefined, message: 'apps request failed: 409' },
  ])('raises AppsRequestError for $name', async ({ answer, body, message }) => {
    signIn(world, { organizations: [{ name: 'Acme', role: 'admin' }], active: 0 });
    world.server.refuseNext('GET', '/organizations/app-sharing-policy', () => json(answer, { status: 409 }));
    const error = await fetchAppsJson(URL_).catch((failure: unknown) => failure);
    expect(error).toBeInstanceOf(AppsRequestError);
    expect(error).toMatchObject({ name: 'AppsRequestError', status: 409, body, message });
  });

  it('raises AppsRequestError for an answer that is not JSON', async () => {
    signIn(world);
    world.server.refuseNext('GET', '/organizations/app-sharing-policy', () => new Response('<html>', { status: 502 }));
    await expect(fetchAppsJson(URL_)).rejects.toMatchObject({ status: 502, body: undefined, message: 'apps request failed: 502' });
  });
});
