// The model policy on the fake server: only admins and owners change it, the default must be
// enabled, and only configurable models may be named; each refusal carries a message.
import { beforeEach, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer } from './FakeWorkspaceServer';

const API = 'https://api.example/api';
let server: FakeWorkspaceServer;

function sessionFor(role: string): string {
  const user = server.addUser();
  const organization = server.addOrganization();
  server.auth.addMember(organization.id, user.id, role);
  return server.startSession(user.id, organization.id);
}

async function put(token: string, body: unknown) {
  const answer = await server.handle(
    new Request(`${API}/organizations/model-settings`, { method: 'PUT', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: JSON.stringify(body) }),
  );
  return { status: answer?.status, body: (await answer?.json()) as unknown };
}

beforeEach(() => {
  server = new FakeWorkspaceServer();
});

describe('changing the model policy', () => {
  it.each([
    { name: "a member's change", role: 'member', body: { enabledModelIds: ['northwind-large'], defaultModelId: 'northwind-large' }, status: 403 },
    { name: 'a default outside the enabled list', role: 'admin', body: { enabledModelIds: ['northwind-small'], defaultModelId: 'northwind-large' }, status: 400 },
    { name: 'a model that cannot be configured', role: 'owner', body: { enabledModelIds: ['northwind-large', 'globex-one'], defaultModelId: 'northwind-large' }, status: 400 },
  ])('refuses $name with a message and keeps the policy', async ({ role, body, status }) => {
    const answer = await put(sessionFor(role), body);
    expect(answer.status).toBe(status);
    expect(answer.body).toMatchObject({ message: expect.any(String) as string });
    expect([...server.modelSettings.policies.values()].every((policy) => policy.defaultModelId === 'northwind-large')).toBe(true);
  });

  it("takes an admin's change", async () => {
    const token = sessionFor('member,admin');
    expect((await put(token, { enabledModelIds: ['northwind-small', 'northwind-reasoner'], defaultModelId: 'northwind-reasoner' })).status).toBe(200);
    const [policy] = server.modelSettings.policies.values();
    expect(policy?.defaultModelId).toBe('northwind-reasoner');
    expect(policy?.models.filter((model) => model.enabled).map((model) => model.id)).toEqual(['northwind-small', 'northwind-reasoner']);
  });
});
