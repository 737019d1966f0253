// The sign-in service of the fake server: the session read, sign-out and the user's own update (an
// interface language must be one of the supported codes), password sign-in (which announces the
// session token in "set-auth-token" and sets the session cookie), the organizations of a user with
// their members and roles (custom project roles off unless a test switches them on), the
// organization operations, the user's own organization look-ups and the preparation of an
// organization's resources.
import { isSupportedLanguage } from '../../platform/i18n/languages';
// The effort module alone: the chat's contracts reach the platform, which the HTTP server does not load.
import { isEffortLevel } from '../../chat/composer/effort';
import {
  SESSION_COOKIE,
  apiError,
  json,
  readBody,
  sessionTokenOf,
  type FakeOrganization,
  type FakeServer,
  type FakeServerArea,
  type FakeSession,
  type RouteContext,
} from './fakeServerKit';

export interface FakeMember {
  id: string;
  organizationId: string;
  userId: string;
  /** A role text: one or more role names joined by ",". */
  role: string;
}

/** One answer of the preparation read: a state, or a failure status. */
export type FakePreparationAnswer = { ready: boolean } | { status: number };

/** The user fields that the update-user call may change. */
const UPDATABLE_USER_FIELDS = ['name', 'locale', 'defaultEffort'] as const;

export class FakeAuthService implements FakeServerArea {
  private server: FakeServer | null = null;
  private nextId = 1;
  readonly members: FakeMember[] = [];
  /** Passwords by user id. */
  readonly passwords = new Map<string, string>();
  /**
   * Who may create an organization: consulted before every creation (an answer refuses it) and told
   * of every organization created. Without it anyone signed in may.
   */
  organizationCreation: { refusal(userId: string): Response | null; created(userId: string, organizationId: string): void } | null = null;
  /** Every update-user call, in order, with its body. */
  readonly userUpdates: { userId: string; fields: Record<string, unknown> }[] = [];
  /**
   * Scripted answers of the preparation read, by organization id, used up in order; once used up
   * (or when none are scripted) an organization is ready.
   */
  readonly preparationScript = new Map<string, FakePreparationAnswer[]>();
  /** The organizations whose custom project roles are switched on (off for any other). */
  readonly customRolesEnabled = new Set<string>();
  /** The organization's invitations as the full organization lists them (the access area keeps them). */
  invitationsOf: (organizationId: string) => unknown[] = () => [];

  install(server: FakeServer): void {
    this.server = server;

    server.route('GET', '/auth/get-session', ({ session }) => {
      if (!session) return json(null);
      const user = server.users.get(session.userId);
      return json(user ? { session: { id: session.id, activeOrganizationId: session.activeOrganizationId }, user } : null);
    });

    server.route('POST', '/auth/sign-out', ({ request }) => {
      const token = sessionTokenOf(request);
      if (token !== null) server.sessions.delete(token);
      return json({ success: true }, { headers: { 'Set-Cookie': `${SESSION_COOKIE}=; Max-Age=0; Path=/` } });
    });

    server.route('POST', '/auth/update-user', ({ session, body }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const user = server.users.get(session.userId);
      const fields = readBody(body);
      if (!user || !fields) return apiError(400, 'INVALID_REQUEST', 'The body is not a JSON object');
      for (const key of UPDATABLE_USER_FIELDS) {
        const value = fields[key];
        if (value === undefined) continue;
        if (key === 'name' ? typeof value !== 'string' : value !== null && typeof value !== 'string') {
          return apiError(400, 'INVALID_REQUEST', `${key} has the wrong type`);
        }
        if (key === 'locale' && value !== null && !isSupportedLanguage(value)) {
          return apiError(400, 'INVALID_LOCALE', 'That language is not supported');
        }
        if (key === 'defaultEffort' && value !== null && !isEffortLevel(value)) {
          return apiError(400, 'INVALID_EFFORT', 'That reasoning effort is not known');
        }
      }
      // Every field is checked before any is stored, so a refused update changes nothing.
      for (const key of UPDATABLE_USER_FIELDS) {
        if (fields[key] !== undefined) Object.assign(user, { [key]: fields[key] });
      }
      this.userUpdates.push({ userId: user.id, fields });
      return json({ status: true });
    });

    server.route('POST', '/auth/sign-in/email', ({ body }) => {
      const fields = readBody(body);
      const email = typeof fields?.email === 'string' ? fields.email.trim().toLowerCase() : '';
      const user = [...server.users.values()].find((candidate) => candidate.email.toLowerCase() === email);
      if (!user || this.passwords.get(user.id) !== fields?.password) {
        return apiError(401, 'INVALID_EMAIL_OR_PASSWORD', 'Invalid email or password');
      }
      const token = server.startSession(user.id);
      return json(
        { redirect: false, token, user },
        { headers: { 'set-auth-token': token, 'Set-Cookie': `${SESSION_COOKIE}=${token}; Path=/; HttpOnly; SameSite=Lax` } },
      );
    });

    server.route('GET', '/auth/organization/get-full-organization', ({ session }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      if (session.activeOrganizationId === null) return json(null);
      const organization = server.organizations.get(session.activeOrganizationId);
      return json(organization ? this.fullOrganization(organization) : null);
    });

    server.route('GET', '/auth/organization/list', ({ session }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      return json(this.organizationsOf(session.userId));
    });

    server.route('POST', '/auth/organization/create', ({ session, body }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const refusal = this.organizationCreation?.refusal(session.userId);
      if (refusal) return refusal;
      const fields = readBody(body);
      const name = typeof fields?.name === 'string' ? fields.name.trim() : '';
      const slug = typeof fields?.slug === 'string' ? fields.slug : '';
      if (!name || !slug) return apiError(400, 'INVALID_REQUEST', 'name and slug are required');
      if ([...server.organizations.values()].some((organization) => organization.slug === slug)) {
        return apiError(400, 'ORGANIZATION_ALREADY_EXISTS', 'Organization already exists');
      }
      const organization = server.addOrganization({ name, slug });
      this.addMember(organization.id, session.userId, 'owner');
      this.organizationCreation?.created(session.userId, organization.id);
      return json(this.fullOrganization(organization));
    });

    server.route('POST', '/auth/organization/set-active', ({ session, body }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const organizationId = readBody(body)?.organizationId;
      if (organizationId === null) {
        session.activeOrganizationId = null;
        return json(null);
      }
      const organization = typeof organizationId === 'string' ? server.organizations.get(organizationId) : undefined;
      if (!organization) return apiError(400, 'ORGANIZATION_NOT_FOUND', 'No such organization');
      if (!this.memberOf(organization.id, session.userId)) {
        return apiError(403, 'USER_IS_NOT_A_MEMBER_OF_THE_ORGANIZATION', 'You are not a member of this organization');
      }
      session.activeOrganizationId = organization.id;
      return json(this.fullOrganization(organization));
    });

    server.route('GET', '/me/organizations', ({ session }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      return json(
        this.organizationsOf(session.userId).map((organization) => ({
          ...organization,
          role: this.memberOf(organization.id, session.userId)?.role ?? '',
        })),
      );
    });

    const preparation = (context: RouteContext, advance: boolean): Response => {
      const { session, params } = context;
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const organizationId = params.id ?? '';
      if (!server.organizations.has(organizationId)) return apiError(404, 'NOT_FOUND', 'No such organization');
      if (!this.memberOf(organizationId, session.userId)) return apiError(403, 'FORBIDDEN', 'Not a member');
      const script = this.preparationScript.get(organizationId);
      const answer = advance ? script?.shift() : script?.[0];
      if (!answer) return json({ ready: true });
      return 'status' in answer ? apiError(answer.status, 'PREPARATION_FAILED', 'Preparation failed') : json(answer);
    };
    server.route('GET', '/access/organizations/:id/preparation', (context) => preparation(context, true));
    server.route('POST', '/access/organizations/:id/preparation', (context) => {
      this.preparationScript.delete(context.params.id ?? '');
      return preparation(context, false);
    });
  }

  private get world(): FakeServer {
    if (!this.server) throw new Error('The sign-in service is not installed');
    return this.server;
  }

  addMember(organizationId: string, userId: string, role = 'member'): FakeMember {
    const member: FakeMember = { id: `member-${this.nextId++}`, organizationId, userId, role };
    this.members.push(member);
    return member;
  }

  memberOf(organizationId: string, userId: string): FakeMember | undefined {
    return this.members.find((member) => member.organizationId === organizationId && member.userId === userId);
  }

  organizationsOf(userId: string): FakeOrganization[] {
    const ids = new Set(this.members.filter((member) => member.userId === userId).map((member) => member.organizationId));
    return [...this.world.organizations.values()].filter((organization) => ids.has(organization.id));
  }

  /** The sessions of the user, for checking which organization is active. */
  sessionsOf(userId: string): FakeSession[] {
    return [...this.world.sessions.values()].filter((session) => session.userId === userId);
  }

  /** The active organization as the sign-in service answers it in full. */
  fullOrganization(organization: FakeOrganization) {
    return {
      ...organization,
      customRolesEnabled: this.customRolesEnabled.has(organization.id),
      createdAt: '2026-01-01T00:00:00.000Z',
      members: this.members
        .filter((member) => member.organizationId === organization.id)
        .map((member) => {
          const user = this.world.users.get(member.userId);
          return { ...member, user: { name: user?.name, email: user?.email } };
        }),
      invitations: this.invitationsOf(organization.id),
    };
  }
}
