// The fake server refuses what the pages hide, as the real server must: each case starts from a
// request the page would never send and checks the refusal and that nothing changed.
import { beforeEach, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer } from './FakeWorkspaceServer';
import type { FakeUser } from './fakeServerKit';

const API = 'https://api.example/api';
let server: FakeWorkspaceServer;

beforeEach(() => {
  server = new FakeWorkspaceServer();
});

async function post(path: string, body: unknown, as: FakeUser | null = null): Promise<{ status: number; code: unknown; headers: Headers }> {
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  if (as) headers.Authorization = `Bearer ${server.startSession(as.id)}`;
  const answer = await server.handle(new Request(`${API}${path}`, { method: 'POST', headers, body: JSON.stringify(body) }));
  if (!answer) throw new Error(`no route for ${path}`);
  const { code } = (await answer.json()) as { code?: unknown };
  return { status: answer.status, code, headers: answer.headers };
}

const APPLICATION = { organizationName: 'Northwind', interest: 'Reconcile card settlements every day.', contactType: null, contactValue: null };

function inviteGrace(fields: { status?: 'pending' | 'accepted' | 'canceled'; expiresAt?: string } = {}) {
  const globex = server.addOrganization({ name: 'Globex' });
  return { globex, invitation: server.access.invite({ organizationId: globex.id, email: 'Grace@Example.com', ...fields }) };
}

describe('the access rules of the fake server', () => {
  it.each([
    { name: 'someone not invited', email: 'eve@example.com', fields: {}, status: 403, code: 'INVITATION_RECIPIENT_NOT_ALLOWED' },
    { name: 'the invitee, once accepted', email: 'grace@example.com', fields: { status: 'accepted' as const }, status: 400, code: 'INVITATION_UNAVAILABLE' },
    { name: 'the invitee, once canceled', email: 'grace@example.com', fields: { status: 'canceled' as const }, status: 400, code: 'INVITATION_UNAVAILABLE' },
    { name: 'the invitee, once expired', email: 'grace@example.com', fields: { expiresAt: '2020-01-01T00:00:00Z' }, status: 400, code: 'INVITATION_UNAVAILABLE' },
  ])('refuses acceptance by $name', async ({ email, fields, status, code }) => {
    const { globex, invitation } = inviteGrace(fields);
    const user = server.addUser({ email });
    expect(await post('/auth/organization/accept-invitation', { invitationId: invitation.id }, user)).toMatchObject({ status, code });
    expect(server.auth.memberOf(globex.id, user.id)).toBeUndefined();
  });

  it('accepts for the invited address in any letter case, once', async () => {
    const { globex, invitation } = inviteGrace();
    const grace = server.addUser({ email: 'grace@example.com' });
    expect(await post('/auth/organization/accept-invitation', { invitationId: invitation.id }, grace)).toMatchObject({ status: 200 });
    expect(server.auth.memberOf(globex.id, grace.id)?.role).toBe('member');
    expect(await post('/auth/organization/accept-invitation', { invitationId: invitation.id }, grace)).toMatchObject({ code: 'INVITATION_UNAVAILABLE' });
  });

  it.each([
    { name: 'in open mode', mode: 'open' as const, verified: true, code: 'WAITLIST_CLOSED' },
    { name: 'in invite-only mode', mode: 'invite_only' as const, verified: true, code: 'WAITLIST_CLOSED' },
    { name: 'unverified', mode: 'closed_beta' as const, verified: false, code: 'EMAIL_NOT_VERIFIED' },
  ])('refuses an application $name', async ({ mode, verified, code }) => {
    server.access.mode = mode;
    const user = server.addUser({ emailVerified: verified });
    expect(await post('/waitlist/me', APPLICATION, user)).toMatchObject({ status: 403, code });
    expect(server.access.applications.size).toBe(0);
  });

  it('refuses an application that fails the form check, and counts versions of a good one', async () => {
    server.access.mode = 'closed_beta';
    const user = server.addUser();
    expect(await post('/waitlist/me', { ...APPLICATION, contactType: 'phone', contactValue: '573001234567' }, user)).toMatchObject({
      status: 400,
      code: 'INVALID_APPLICATION',
    });
    await post('/waitlist/me', APPLICATION, user);
    await post('/waitlist/me', { ...APPLICATION, organizationName: 'Northwind Group' }, user);
    expect(server.access.applications.get(user.id)).toMatchObject({ organizationName: 'Northwind Group', version: 2, status: 'pending' });
  });

  it.each(['closed_beta', 'invite_only'] as const)('refuses to create an organization in %s mode without approval', async (mode) => {
    server.access.mode = mode;
    const user = server.addUser();
    server.access.addApplication(user.id, { status: 'pending' });
    expect(await post('/auth/organization/create', { name: 'Northwind', slug: 'northwind-1a2b' }, user)).toMatchObject({
      status: 403,
      code: 'ORGANIZATION_CREATION_NOT_ALLOWED',
    });
    expect(await post('/auth/sign-up/email', { name: 'Eve', email: 'eve@example.com', password: 'long enough', organizationName: 'Eve Co' })).toMatchObject({
      status: 403,
    });
    expect(server.organizations.size).toBe(0);
  });

  it('lets an approved user create one organization, then no more', async () => {
    server.access.mode = 'closed_beta';
    const user = server.addUser();
    server.access.addApplication(user.id);
    server.access.approve(user.id);
    expect(await post('/auth/organization/create', { name: 'Northwind', slug: 'northwind-1a2b' }, user)).toMatchObject({ status: 200 });
    expect(await post('/auth/organization/create', { name: 'Second', slug: 'second-1a2b' }, user)).toMatchObject({ status: 403 });
    expect(server.auth.organizationsOf(user.id).map((organization) => organization.name)).toEqual(['Northwind']);
  });

  it.each([
    { name: 'an accepted invitation', fields: { status: 'accepted' as const } },
    { name: 'an expired invitation', fields: { expiresAt: '2020-01-01T00:00:00Z' } },
  ])('refuses a sign-up through $name', async ({ fields }) => {
    server.access.mode = 'invite_only';
    const { invitation } = inviteGrace(fields);
    expect(await post('/auth/sign-up/email', { name: 'Grace', email: 'grace@example.com', password: 'long enough', invitationId: invitation.id })).toMatchObject({
      status: 400,
      code: 'INVITATION_UNAVAILABLE',
    });
    expect([...server.users.values()]).toEqual([]);
  });

  it('signs a new user in as sign-in does, with the open organization owned by them', async () => {
    const answer = await post('/auth/sign-up/email', { name: 'Grace', email: 'grace@example.com', password: 'long enough', locale: 'it', organizationName: 'Acme' });
    const token = answer.headers.get('set-auth-token') ?? '';
    expect(answer.headers.get('Set-Cookie')).toContain(`quarlent.session_token=${token}`);
    const session = server.sessions.get(token);
    const [organization] = server.auth.organizationsOf(session?.userId ?? '');
    expect(session?.activeOrganizationId).toBe(organization?.id);
    expect(server.auth.memberOf(organization?.id ?? '', session?.userId ?? '')?.role).toBe('owner');
    expect(server.users.get(session?.userId ?? '')?.locale).toBe('it');
  });
});
