// The fake server refuses a member what the organization pages hide from one, and answers an
// administrator: each refused case checks the code and that nothing changed.
import { beforeEach, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer } from './FakeWorkspaceServer';
import type { FakeOrganization, FakeUser } from './fakeServerKit';

const API = 'https://api.example/api';
let server: FakeWorkspaceServer;
let acme: FakeOrganization;
let admin: FakeUser;
let member: FakeUser;

beforeEach(() => {
  server = new FakeWorkspaceServer();
  acme = server.addOrganization({ id: 'org-1', name: 'Acme' });
  admin = server.addUser({ id: 'admin', email: 'admin@example.com' });
  member = server.addUser({ id: 'member', email: 'member@example.com' });
  server.auth.addMember(acme.id, admin.id, 'owner');
  server.auth.addMember(acme.id, member.id, 'member');
});

async function call(method: string, path: string, as: FakeUser, body?: unknown): Promise<Response> {
  const headers: Record<string, string> = { Authorization: `Bearer ${server.startSession(as.id, acme.id)}`, 'Content-Type': 'application/json' };
  const answer = await server.handle(new Request(`${API}${path}`, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) }));
  if (!answer) throw new Error(`no route for ${path}`);
  return answer;
}

async function codeOf(answer: Response): Promise<unknown> {
  return ((await answer.json()) as { code?: unknown }).code;
}

describe('what a member is refused', () => {
  it.each([
    { name: 'a rename', method: 'POST', path: '/auth/organization/update', body: { data: { name: 'Evil' }, organizationId: 'org-1' }, code: 'ORGANIZATION_ADMIN_REQUIRED' },
    { name: 'a default language', method: 'POST', path: '/auth/organization/update', body: { data: { defaultLocale: 'it' }, organizationId: 'org-1' }, code: 'ORGANIZATION_ADMIN_REQUIRED' },
    { name: 'an invitation', method: 'POST', path: '/auth/organization/invite-member', body: { email: 'x@example.com', role: 'member', organizationId: 'org-1' }, code: 'ORGANIZATION_ADMIN_REQUIRED' },
    { name: 'a role change', method: 'POST', path: '/auth/organization/update-member-role', body: { memberId: 'member-2', role: 'admin', organizationId: 'org-1' }, code: 'ORGANIZATION_ADMIN_REQUIRED' },
    { name: 'the sign-in methods', method: 'GET', path: '/auth-methods/organizations/org-1/members', body: undefined, code: 'ORGANIZATION_ADMIN_REQUIRED' },
    { name: 'the access export', method: 'GET', path: '/organization-project-access/export', body: undefined, code: 'ORGANIZATION_ADMIN_REQUIRED' },
    { name: 'a policy change', method: 'PUT', path: '/organizations/app-sharing-policy', body: { allowPublicLinks: false }, code: 'FORBIDDEN' },
  ])('refuses $name', async ({ method, path, body, code }) => {
    const answer = await call(method, path, member, body);
    expect(answer.status).toBe(403);
    expect(await codeOf(answer)).toBe(code);
    expect(acme).toMatchObject({ name: 'Acme', defaultLocale: null });
    expect(server.access.invitationsOf(acme.id)).toEqual([]);
    expect(server.auth.memberOf(acme.id, member.id)?.role).toBe('member');
    expect(server.organizationAdmin.allowPublicLinks.size).toBe(0);
  });

  it('tells a member the policy without the right to change it', async () => {
    expect(await (await call('GET', '/organizations/app-sharing-policy', member)).json()).toEqual({ allowPublicLinks: true, canManage: false });
  });
});

describe('invitations', () => {
  it('lists a new invitation with the organization, sends a pending one again on resend and refuses members and bad addresses', async () => {
    const invite = (email: string, resend?: boolean) =>
      call('POST', '/auth/organization/invite-member', admin, { email, role: 'member', organizationId: 'org-1', resend });
    expect((await invite('Grace@Example.com', true)).status).toBe(200);
    const full = (await (await call('GET', '/auth/organization/get-full-organization', admin)).json()) as { invitations: unknown[] };
    expect(full.invitations).toEqual([expect.objectContaining({ email: 'grace@example.com', status: 'pending' })]);
    expect(full.invitations[0]).toHaveProperty('expiresAt');

    expect(await codeOf(await invite('grace@example.com'))).toBe('USER_IS_ALREADY_INVITED_TO_THIS_ORGANIZATION');
    expect((await invite('grace@example.com', true)).status).toBe(200);
    expect(server.access.invitationsOf(acme.id)).toHaveLength(1);
    expect(server.organizationAdmin.sentInvitations.map((sent) => sent.email)).toEqual(['grace@example.com', 'grace@example.com']);

    expect(await codeOf(await invite('member@example.com', true))).toBe('USER_IS_ALREADY_A_MEMBER_OF_THIS_ORGANIZATION');
    expect(await codeOf(await invite('not an address', true))).toBe('INVALID_EMAIL');
  });
});
