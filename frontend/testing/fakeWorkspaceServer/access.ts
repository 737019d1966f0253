// The fake server's access area: the access mode and its public policy, sign-up (with the named
// organization in open mode, through an invitation, or as a bare account), closed-beta
// applications with their review and the e-mails about them, and invitations to organizations
// with their preview and acceptance. It refuses what the pages hide: applying outside the closed
// beta or unverified, creating an organization in a closed mode without approval, signing up or
// accepting with an invitation that is not pending, and accepting as someone not invited.
import { checkBetaApplication } from '../../identity/gates/betaApplicationForm';
import { makeOrganizationSlug } from '../../identity/gates/organizationSlug';
import type { FakeAuthService } from './auth';
import { maskEmail, type FakeEmailVerification } from './desktopSignIn';
import { SESSION_COOKIE, apiError, json, readBody, type FakeServer, type FakeServerArea, type FakeSession, type FakeUser } from './fakeServerKit';

export type FakeAccessMode = 'open' | 'closed_beta' | 'invite_only';

export type FakeApplicationStatus = 'pending' | 'approved' | 'declined' | 'withdrawn' | 'revoked' | 'resolved_by_invitation';

export interface FakeBetaApplication {
  id: string;
  userId: string;
  organizationName: string;
  interest: string;
  contactType: 'email' | 'phone' | null;
  contactValue: string | null;
  status: FakeApplicationStatus;
  version: number;
  submittedAt: string;
  updatedAt: string;
  consumedAt: string | null;
  createdOrganizationId: string | null;
  note: string | null;
  reviewerId: string | null;
}

export interface FakeAccessNotification {
  id: string;
  userId: string;
  kind: 'joined' | 'approved' | 'declined' | 'revoked';
  status: 'pending' | 'sending' | 'accepted' | 'mailbox' | 'failed' | 'uncertain' | 'canceled';
  createdAt: string;
  subject: string | null;
  body: string | null;
  lastError: string | null;
}

export interface FakeInvitation {
  id: string;
  organizationId: string;
  email: string;
  role: string;
  status: 'pending' | 'accepted' | 'canceled' | 'rejected';
  expiresAt: string;
}

const INVITATION_ID_ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-';
const INVITATION_ID_LENGTH = 32;
const INVITATION_LIFETIME_MS = 7 * 24 * 60 * 60 * 1000;
const MIN_PASSWORD_LENGTH = 8;
const SUPPORTED_LOCALES = ['en', 'es', 'pt', 'it'];

/** 32 characters of the alphabet that the sign-in pages accept in a next address. */
function newInvitationId(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(INVITATION_ID_LENGTH));
  return Array.from(bytes, (byte) => INVITATION_ID_ALPHABET[byte % INVITATION_ID_ALPHABET.length]).join('');
}

const REVIEW_MAILS: Record<'approved' | 'declined' | 'revoked', { subject: string; body: string }> = {
  approved: {
    subject: 'Your Quarlent beta access is approved',
    body: 'Hello,\n\nYour application was approved. Sign in to Quarlent and confirm your organization name to get started.\n\nThe Quarlent team',
  },
  declined: {
    subject: 'An update on your Quarlent application',
    body: 'Hello,\n\nAccess is not enabled for your team at this stage. You can update your use case and request another review.\n\nThe Quarlent team',
  },
  revoked: {
    subject: 'Your Quarlent beta approval is paused',
    body: 'Hello,\n\nYour approval is paused for now. We will write again when access can be enabled.\n\nThe Quarlent team',
  },
};

type AccessServer = FakeServer & { readonly auth: FakeAuthService; readonly emailVerification: FakeEmailVerification };

export class FakeAccessService implements FakeServerArea {
  private server: AccessServer | null = null;
  private nextId = 1;
  mode: FakeAccessMode = 'open';
  /** Sign-ups answer that the address must be verified first, without a session. */
  signUpRequiresVerification = false;
  /** The server's clock; tests move it to expire invitations. */
  now: () => Date = () => new Date();
  /** Applications by user id. */
  readonly applications = new Map<string, FakeBetaApplication>();
  readonly notifications: FakeAccessNotification[] = [];
  /** Invitations by id. */
  readonly invitations = new Map<string, FakeInvitation>();

  private get world(): AccessServer {
    if (!this.server) throw new Error('The access area is not installed');
    return this.server;
  }

  private timestamp(): string {
    return this.now().toISOString();
  }

  /** Invites the address to the organization; the invitation is pending for a week unless told otherwise. */
  invite(fields: Pick<FakeInvitation, 'organizationId' | 'email'> & Partial<FakeInvitation>): FakeInvitation {
    const invitation: FakeInvitation = {
      id: newInvitationId(),
      role: 'member',
      status: 'pending',
      expiresAt: new Date(this.now().getTime() + INVITATION_LIFETIME_MS).toISOString(),
      ...fields,
    };
    this.invitations.set(invitation.id, invitation);
    return invitation;
  }

  /** The organization's invitations with their state at this moment (a pending one past its end reads as expired). */
  invitationsOf(organizationId: string): (Omit<FakeInvitation, 'status'> & { status: string })[] {
    return [...this.invitations.values()]
      .filter((invitation) => invitation.organizationId === organizationId)
      .map((invitation) => ({ ...invitation, status: this.invitationStatus(invitation) }));
  }

  /** Sends an invitation again: it stays the same invitation and is pending for another week. */
  renew(invitationId: string): FakeInvitation {
    const invitation = this.invitations.get(invitationId);
    if (!invitation) throw new Error(`No invitation ${invitationId}`);
    invitation.status = 'pending';
    invitation.expiresAt = new Date(this.now().getTime() + INVITATION_LIFETIME_MS).toISOString();
    return invitation;
  }

  /** Adds an application as if the user had applied (the form's check is not applied). */
  addApplication(userId: string, fields: Partial<FakeBetaApplication> = {}): FakeBetaApplication {
    const now = this.timestamp();
    const application: FakeBetaApplication = {
      id: `application-${this.nextId++}`,
      userId,
      organizationName: 'Northwind Finance',
      interest: 'Reconcile card settlements against the bank ledger every morning.',
      contactType: null,
      contactValue: null,
      status: 'pending',
      version: 1,
      submittedAt: now,
      updatedAt: now,
      consumedAt: null,
      createdOrganizationId: null,
      note: null,
      reviewerId: null,
      ...fields,
    };
    this.applications.set(userId, application);
    return application;
  }

  /** A reviewer approves the user's application; the e-mail about it stays in the development mailbox. */
  approve(userId: string): FakeBetaApplication {
    return this.review(userId, 'approved');
  }

  decline(userId: string): FakeBetaApplication {
    return this.review(userId, 'declined');
  }

  revoke(userId: string): FakeBetaApplication {
    return this.review(userId, 'revoked');
  }

  /** Adds an e-mail about the user's application (by default one kept in the development mailbox). */
  addNotification(userId: string, fields: Partial<FakeAccessNotification> = {}): FakeAccessNotification {
    const notification: FakeAccessNotification = {
      id: `notification-${this.nextId++}`,
      userId,
      kind: 'joined',
      status: 'mailbox',
      createdAt: this.timestamp(),
      subject: null,
      body: null,
      lastError: null,
      ...fields,
    };
    this.notifications.push(notification);
    return notification;
  }

  private review(userId: string, status: 'approved' | 'declined' | 'revoked'): FakeBetaApplication {
    const application = this.applications.get(userId);
    if (!application) throw new Error(`${userId} has not applied`);
    Object.assign(application, { status, version: application.version + 1, updatedAt: this.timestamp(), reviewerId: 'reviewer-1' });
    this.addNotification(userId, { kind: status, ...REVIEW_MAILS[status] });
    return application;
  }

  /** Whether the user may create an organization now: anyone when open, else with an unused approval. */
  canCreate(userId: string): boolean {
    if (this.mode === 'open') return true;
    const application = this.applications.get(userId);
    return application?.status === 'approved' && application.consumedAt === null;
  }

  /** The invitation's state at this moment: a pending one past its end counts as expired. */
  private invitationStatus(invitation: FakeInvitation): 'pending' | 'expired' | 'canceled' | 'accepted' | 'invalid' {
    if (invitation.status === 'pending') return Date.parse(invitation.expiresAt) <= this.now().getTime() ? 'expired' : 'pending';
    if (invitation.status === 'rejected') return 'invalid';
    return invitation.status;
  }

  private pendingInvitation(invitationId: unknown): FakeInvitation | null {
    const invitation = typeof invitationId === 'string' ? this.invitations.get(invitationId) : undefined;
    return invitation && this.invitationStatus(invitation) === 'pending' ? invitation : null;
  }

  private userOf(session: FakeSession | null): FakeUser | null {
    return session ? (this.world.users.get(session.userId) ?? null) : null;
  }

  private accessState(user: FakeUser) {
    const { organizations } = this.world;
    const openInvitations = [...this.invitations.values()].filter(
      (invitation) => invitation.email.toLowerCase() === user.email.toLowerCase() && this.invitationStatus(invitation) === 'pending',
    );
    return {
      mode: this.mode,
      email: user.email,
      verified: user.emailVerified,
      canCreate: this.canCreate(user.id),
      request: this.applications.get(user.id) ?? null,
      invitations: openInvitations.map((invitation) => ({
        id: invitation.id,
        organizationName: organizations.get(invitation.organizationId)?.name ?? '',
        role: invitation.role,
        expiresAt: invitation.expiresAt,
      })),
      notifications: this.notifications
        .filter((notification) => notification.userId === user.id)
        .map(({ id, kind, status, createdAt, subject, body, lastError }) => ({ id, kind, status, createdAt, subject, body, lastError })),
    };
  }

  install(server: AccessServer): void {
    this.server = server;
    server.auth.invitationsOf = (organizationId) => this.invitationsOf(organizationId);
    server.auth.organizationCreation = {
      refusal: (userId) => (this.canCreate(userId) ? null : apiError(403, 'ORGANIZATION_CREATION_NOT_ALLOWED', 'Access is not enabled yet')),
      created: (userId, organizationId) => {
        const application = this.applications.get(userId);
        if (this.mode === 'open' || application?.status !== 'approved') return;
        Object.assign(application, { consumedAt: this.timestamp(), createdOrganizationId: organizationId });
      },
    };

    server.route('GET', '/access/policy', () => json({ mode: this.mode }));

    server.route('GET', '/access', ({ session }) => {
      const user = this.userOf(session);
      return user ? json(this.accessState(user)) : apiError(401, 'UNAUTHORIZED', 'Sign in first');
    });

    server.route('POST', '/waitlist/me', ({ session, body }) => {
      const user = this.userOf(session);
      if (!user) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      if (this.mode !== 'closed_beta') return apiError(403, 'WAITLIST_CLOSED', 'Applications are not taken now');
      if (!user.emailVerified) return apiError(403, 'EMAIL_NOT_VERIFIED', 'Verify your email first');
      const check = checkBetaApplication(readBody(body));
      if (!check.ok) return apiError(400, 'INVALID_APPLICATION', check.message, { field: check.field });
      const existing = this.applications.get(user.id);
      const now = this.timestamp();
      const application = existing ?? this.addApplication(user.id, { ...check.form, version: 0, submittedAt: now });
      Object.assign(application, check.form, { status: 'pending', version: application.version + 1, updatedAt: now });
      return json(application);
    });

    server.route('POST', '/waitlist/me/withdraw', ({ session }) => {
      const user = this.userOf(session);
      if (!user) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const application = this.applications.get(user.id);
      if (application?.status !== 'pending') return apiError(409, 'APPLICATION_NOT_PENDING', 'There is no application in review');
      Object.assign(application, { status: 'withdrawn', version: application.version + 1, updatedAt: this.timestamp() });
      return json(application);
    });

    server.route('POST', '/auth/sign-up/email', ({ body }) => this.signUp(readBody(body) ?? {}));

    server.route('POST', '/auth/invitation/preview', ({ session, body }) => {
      const invitationId = readBody(body)?.invitationId;
      const invitation = typeof invitationId === 'string' ? this.invitations.get(invitationId) : undefined;
      if (!invitation) {
        return json({ status: 'invalid', organizationName: '', maskedEmail: '', expiresAt: '', recipientMatches: false, organizationLocale: null });
      }
      const organization = server.organizations.get(invitation.organizationId);
      const user = this.userOf(session);
      return json({
        status: this.invitationStatus(invitation),
        organizationName: organization?.name ?? '',
        maskedEmail: maskEmail(invitation.email),
        expiresAt: invitation.expiresAt,
        recipientMatches: user !== null && user.email.toLowerCase() === invitation.email.toLowerCase(),
        organizationLocale: organization?.defaultLocale ?? null,
      });
    });

    server.route('POST', '/auth/organization/accept-invitation', ({ session, body }) => {
      const user = this.userOf(session);
      if (!session || !user) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const invitation = this.pendingInvitation(readBody(body)?.invitationId);
      if (!invitation) return apiError(400, 'INVITATION_UNAVAILABLE', 'The invitation is not available');
      if (invitation.email.toLowerCase() !== user.email.toLowerCase()) {
        return apiError(403, 'INVITATION_RECIPIENT_NOT_ALLOWED', 'This invitation is for another address');
      }
      const member = server.auth.memberOf(invitation.organizationId, user.id) ?? server.auth.addMember(invitation.organizationId, user.id, invitation.role);
      invitation.status = 'accepted';
      session.activeOrganizationId = invitation.organizationId;
      const application = this.applications.get(user.id);
      if (application && application.status !== 'approved') {
        Object.assign(application, { status: 'resolved_by_invitation', version: application.version + 1, updatedAt: this.timestamp() });
      }
      return json({ invitation, member });
    });
  }

  private signUp(fields: Record<string, unknown>): Response {
    const server = this.world;
    const email = typeof fields.email === 'string' ? fields.email.trim() : '';
    const password = typeof fields.password === 'string' ? fields.password : '';
    const name = typeof fields.name === 'string' ? fields.name.trim() : '';
    const organizationName = typeof fields.organizationName === 'string' ? fields.organizationName.trim() : '';
    if (!/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) return apiError(400, 'INVALID_EMAIL', 'Invalid email');
    if (password.length < MIN_PASSWORD_LENGTH) return apiError(400, 'PASSWORD_TOO_SHORT', 'Password too short');
    if ([...server.users.values()].some((user) => user.email.toLowerCase() === email.toLowerCase())) {
      return apiError(422, 'USER_ALREADY_EXISTS', 'User already exists');
    }
    const invited = fields.invitationId !== undefined;
    const invitation = invited ? this.pendingInvitation(fields.invitationId) : null;
    if (invited && !invitation) return apiError(400, 'INVITATION_UNAVAILABLE', 'The invitation is not available');
    if (!invited && organizationName !== '' && this.mode !== 'open') {
      return apiError(403, 'ORGANIZATION_CREATION_NOT_ALLOWED', 'Access is not enabled yet');
    }
    if (!invited && organizationName === '' && this.mode === 'open') {
      return apiError(400, 'ORGANIZATION_NAME_REQUIRED', 'The organization name is required');
    }

    const locale = typeof fields.locale === 'string' && SUPPORTED_LOCALES.includes(fields.locale) ? fields.locale : null;
    const user = server.addUser({ email, name: name || email, emailVerified: false, locale });
    server.auth.passwords.set(user.id, password);
    let organizationId: string | null = null;
    if (!invited && organizationName !== '') {
      const organization = server.addOrganization({ name: organizationName, slug: makeOrganizationSlug(organizationName) });
      server.auth.addMember(organization.id, user.id, 'owner');
      organizationId = organization.id;
    }

    if (this.signUpRequiresVerification) {
      user.verificationRequiredAt = this.timestamp();
      const verification = server.emailVerification;
      verification.browserUserId = user.id;
      if (invitation) verification.nextByUser.set(user.id, `/accept-invitation/${invitation.id}`);
      verification.sendCode(user.id);
      return json({ isVerificationRequired: true, maskedEmail: maskEmail(user.email) });
    }
    const token = server.startSession(user.id, organizationId);
    return json(
      { token, user },
      { headers: { 'set-auth-token': token, 'Set-Cookie': `${SESSION_COOKIE}=${token}; Path=/; HttpOnly; SameSite=Lax` } },
    );
  }
}
