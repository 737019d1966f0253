// Administration of an organization on the fake server: rename and default language, invitations
// (kept with the access area's invitations, so they can be accepted), role changes, the members'
// sign-in methods, the project access export and the policy for public App links. Every write and
// every administrator's read is refused for a member of the organization who is not an administrator
// or an owner.
import { isSupportedLanguage } from '../../platform/i18n/languages';
import type { FakeAccessService } from './access';
import type { FakeAuthService, FakeMember } from './auth';
import { apiError, json, readBody, type FakeOrganization, type FakeServer, type FakeServerArea, type FakeSession } from './fakeServerKit';
import type { FakeProjects } from './projects';
import type { FakeSignInMethods } from './signInMethods';

type AdminServer = FakeServer & {
  readonly auth: FakeAuthService;
  readonly access: FakeAccessService;
  readonly projects: FakeProjects;
  readonly signInMethods: FakeSignInMethods;
};

/** An address with a local part, an "@" and a dotted domain, without blanks. */
const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const MEMBER_ROLES = ['admin', 'member'];

export function isAdministrator(member: FakeMember | undefined): boolean {
  const first = (member?.role ?? '').split(',')[0]?.trim().toLowerCase();
  return first === 'owner' || first === 'admin';
}

function csvField(value: string): string {
  return /[",\n]/.test(value) ? `"${value.replace(/"/g, '""')}"` : value;
}

export class FakeOrganizationAdmin implements FakeServerArea {
  private server: AdminServer | null = null;
  /** Whether public App links are allowed, by organization id (allowed unless set). */
  readonly allowPublicLinks = new Map<string, boolean>();
  /** Every invitation e-mail sent, in order (a resend counts again). */
  readonly sentInvitations: { organizationId: string; email: string; invitationId: string }[] = [];

  private get world(): AdminServer {
    if (!this.server) throw new Error('The organization administration area is not installed');
    return this.server;
  }

  install(server: FakeServer): void {
    this.server = server as AdminServer;

    server.route('POST', '/auth/organization/update', ({ session, body }) => {
      const fields = readBody(body);
      const checked = this.administered(session, fields?.organizationId);
      if (checked instanceof Response) return checked;
      const data = fields?.data;
      if (typeof data !== 'object' || data === null || Array.isArray(data)) return apiError(400, 'INVALID_REQUEST', 'Nothing to update');
      if ('name' in data) {
        if (typeof data.name !== 'string' || data.name.trim() === '') return apiError(400, 'INVALID_NAME', 'The name is empty');
        checked.organization.name = data.name.trim();
      }
      if ('defaultLocale' in data) {
        const locale = data.defaultLocale;
        if (locale !== null && !(typeof locale === 'string' && isSupportedLanguage(locale))) {
          return apiError(400, 'INVALID_LOCALE', 'Unsupported language');
        }
        checked.organization.defaultLocale = locale;
      }
      return json(this.world.auth.fullOrganization(checked.organization));
    });

    server.route('POST', '/auth/organization/invite-member', ({ session, body }) => {
      const fields = readBody(body);
      const checked = this.administered(session, fields?.organizationId);
      if (checked instanceof Response) return checked;
      const email = typeof fields?.email === 'string' ? fields.email.trim().toLowerCase() : '';
      if (!EMAIL_PATTERN.test(email)) return apiError(400, 'INVALID_EMAIL', 'Invalid email');
      const role = typeof fields?.role === 'string' && MEMBER_ROLES.includes(fields.role) ? fields.role : 'member';
      const organizationId = checked.organization.id;
      const user = [...this.world.users.values()].find((candidate) => candidate.email.toLowerCase() === email);
      if (user && this.world.auth.memberOf(organizationId, user.id)) {
        return apiError(400, 'USER_IS_ALREADY_A_MEMBER_OF_THIS_ORGANIZATION', 'User is already a member of this organization');
      }
      const pending = this.world.access
        .invitationsOf(organizationId)
        .find((invitation) => invitation.email.toLowerCase() === email && invitation.status === 'pending');
      let invitation;
      if (pending) {
        if (fields?.resend !== true) {
          return apiError(400, 'USER_IS_ALREADY_INVITED_TO_THIS_ORGANIZATION', 'User is already invited to this organization');
        }
        invitation = this.world.access.renew(pending.id);
      } else {
        invitation = this.world.access.invite({ organizationId, email, role });
      }
      this.sentInvitations.push({ organizationId, email, invitationId: invitation.id });
      return json(invitation);
    });

    server.route('POST', '/auth/organization/update-member-role', ({ session, body }) => {
      const fields = readBody(body);
      const checked = this.administered(session, fields?.organizationId);
      if (checked instanceof Response) return checked;
      if (typeof fields?.role !== 'string' || !MEMBER_ROLES.includes(fields.role)) return apiError(400, 'INVALID_ROLE', 'Unknown role');
      const member = this.world.auth.members.find(
        (candidate) => candidate.id === fields.memberId && candidate.organizationId === checked.organization.id,
      );
      if (!member) return apiError(400, 'MEMBER_NOT_FOUND', 'Member not found');
      member.role = fields.role;
      return json(member);
    });

    server.route('GET', '/auth-methods/organizations/:id/members', ({ session, params }) => {
      const checked = this.administered(session, params.id);
      if (checked instanceof Response) return checked;
      const members = this.world.auth.members
        .filter((member) => member.organizationId === checked.organization.id)
        .map((member) => ({
          userId: member.userId,
          google: this.world.signInMethods.googleAccounts.has(member.userId),
          password: this.world.auth.passwords.has(member.userId),
        }));
      return json({ members });
    });

    server.route('GET', '/organization-project-access/export', ({ session }) => {
      const checked = this.administered(session, session?.activeOrganizationId);
      if (checked instanceof Response) return checked;
      return new Response(this.projectAccessCsv(checked.organization.id), {
        headers: { 'Content-Type': 'text/csv; charset=utf-8', 'Content-Disposition': 'attachment; filename="project-access.csv"' },
      });
    });

    server.route('GET', '/organizations/app-sharing-policy', ({ session }) => {
      const member = this.activeMember(session);
      if (member instanceof Response) return member;
      return json(this.policy(member));
    });

    server.route('PUT', '/organizations/app-sharing-policy', ({ session, body }) => {
      const member = this.activeMember(session);
      if (member instanceof Response) return member;
      if (!isAdministrator(member)) return apiError(403, 'FORBIDDEN', 'Only an administrator can change the policy');
      const allow = readBody(body)?.allowPublicLinks;
      if (typeof allow !== 'boolean') return apiError(400, 'INVALID_REQUEST', 'allowPublicLinks must be a boolean');
      this.allowPublicLinks.set(member.organizationId, allow);
      return json(this.policy(member));
    });
  }

  /** The export's text: one row per member and project of the organization, with the level and its route. */
  projectAccessCsv(organizationId: string): string {
    const rows = [['member_email', 'project', 'level', 'via']];
    const projects = [...this.world.projects.projects.values()].filter((project) => project.organizationId === organizationId);
    for (const member of this.world.auth.members.filter((candidate) => candidate.organizationId === organizationId)) {
      const email = this.world.users.get(member.userId)?.email ?? member.userId;
      for (const project of projects) {
        if (isAdministrator(member)) rows.push([email, project.name, 'admin', 'org_admin']);
        else if (project.ownerId === member.userId) rows.push([email, project.name, 'admin', 'owner']);
        else if (project.visibility === 'organization') rows.push([email, project.name, project.organizationAccessLevel ?? 'view', 'organization_visibility']);
      }
    }
    return `${rows.map((row) => row.map(csvField).join(',')).join('\r\n')}\r\n`;
  }

  private policy(member: FakeMember) {
    return { allowPublicLinks: this.allowPublicLinks.get(member.organizationId) ?? true, canManage: isAdministrator(member) };
  }

  private activeMember(session: FakeSession | null): FakeMember | Response {
    if (!session) return apiError(401, 'UNAUTHORIZED', 'Not signed in');
    const member = session.activeOrganizationId ? this.world.auth.memberOf(session.activeOrganizationId, session.userId) : undefined;
    return member ?? apiError(403, 'FORBIDDEN', 'No active organization');
  }

  /** The organization when the session's user administers it; otherwise the refusal to answer. */
  private administered(session: FakeSession | null, organizationId: unknown): { organization: FakeOrganization } | Response {
    if (!session) return apiError(401, 'UNAUTHORIZED', 'Not signed in');
    const organization = typeof organizationId === 'string' ? this.world.organizations.get(organizationId) : undefined;
    if (!organization) return apiError(400, 'ORGANIZATION_NOT_FOUND', 'No such organization');
    const member = this.world.auth.memberOf(organization.id, session.userId);
    if (!member) return apiError(403, 'FORBIDDEN', 'Not a member of this organization');
    if (!isAdministrator(member)) return apiError(403, 'ORGANIZATION_ADMIN_REQUIRED', 'Only organization administrators can do this');
    return { organization };
  }
}
