// The fake server's sign-in methods ("auth-methods"): how each user can sign in (a password, kept
// by the sign-in service, and a connected Google account), the identity checks that hand out a
// proof bound to the user and the change for five minutes, the visit to Google (a test plays its
// return with `completeGoogleVisit`, which leaves the proof that "cookie" stands for with the
// server), the changes themselves, the verification e-mail with the address it links back to, and
// a development mailbox behind a switch. It refuses, with a `message`, what the security page
// disables: a missing, expired, used or other change's proof, disconnecting the only method, and
// setting a password or disconnecting while the e-mail is not verified.
import type { FakeAuthService } from './auth';
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type FakeSession } from './fakeServerKit';

export const FAKE_SIGN_IN_METHOD_ACTIONS = ['password', 'connect-google', 'disconnect-google'] as const;
export type FakeSignInMethodAction = (typeof FAKE_SIGN_IN_METHOD_ACTIONS)[number];

/** Google's account-authorization origin, where the visit to Google starts. */
export const FAKE_GOOGLE_ORIGIN = 'https://accounts.google.com';
/** The proof that stands for one the server keeps itself after a visit to Google. */
export const SERVER_KEPT_PROOF = 'cookie';
export const PROOF_LIFETIME_MS = 5 * 60 * 1000;

interface IssuedProof {
  userId: string;
  action: FakeSignInMethodAction;
  expiresAt: number;
  used: boolean;
}

interface KeptProof {
  action: FakeSignInMethodAction;
  expiresAt: number;
  /** The Google account chosen to connect, after a visit in "connect" mode. */
  googleEmail: string | null;
}

interface GoogleVisit {
  state: string;
  userId: string;
  action: FakeSignInMethodAction;
  mode: 'confirm' | 'connect';
}

export interface FakeVerificationEmail {
  userId: string | null;
  email: string;
  callbackURL: string;
}

/** How a visit to Google ends. */
export type FakeGoogleOutcome = 'success' | 'failed' | 'canceled';

type SignInMethodsServer = FakeServer & { readonly auth: FakeAuthService };

function isAction(value: unknown): value is FakeSignInMethodAction {
  return typeof value === 'string' && (FAKE_SIGN_IN_METHOD_ACTIONS as readonly string[]).includes(value);
}

const PROOF_MISSING = 'Confirm your identity first.';
const PROOF_INVALID = 'This confirmation is not valid. Confirm your identity again.';
const PROOF_EXPIRED = 'This confirmation expired. Confirm your identity again.';
const PROOF_OTHER_ACTION = 'This confirmation was given for another change. Confirm your identity again.';
const VERIFY_FIRST = 'Verify your account email before changing your sign-in methods.';

export class FakeSignInMethods implements FakeServerArea {
  /** The server's clock in milliseconds; tests move it to expire proofs. */
  now: () => number = () => Date.now();
  /** Whether the server offers Google sign-in. */
  googleAvailable = true;
  /** The connected Google account of each user, by user id. */
  readonly googleAccounts = new Map<string, string>();
  /** How each session signed in, by session id; without an entry the session reads as a password one when the user has a password. */
  readonly sessionProviders = new Map<string, string>();
  /** The development mailbox's address that the server gives; null where it offers none (404). */
  verificationMailboxUrl: string | null = null;
  /** Every verification e-mail asked for, in order. */
  readonly verificationEmails: FakeVerificationEmail[] = [];
  /** Every change made, in order: the security e-mails queued. */
  readonly changes: { userId: string; action: FakeSignInMethodAction }[] = [];
  /** Every visit to Google started, in order. */
  readonly googleVisits: GoogleVisit[] = [];
  private readonly issuedProofs = new Map<string, IssuedProof>();
  private readonly keptProofs = new Map<string, KeptProof>();
  private server: SignInMethodsServer | null = null;

  install(server: SignInMethodsServer): void {
    this.server = server;
    const signedIn = (session: FakeSession | null) => (session ? (server.users.get(session.userId) ?? null) : null);

    server.route('GET', '/auth-methods', ({ session }) => {
      const user = signedIn(session);
      if (!session || !user) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      return json({
        google: this.googleAccounts.has(user.id),
        googleAvailable: this.googleAvailable,
        password: server.auth.passwords.has(user.id),
        emailVerified: user.emailVerified,
        currentSessionProvider: this.providerOf(session),
      });
    });

    server.route('POST', '/auth-methods/confirm-password', ({ session, body }) => {
      const user = signedIn(session);
      if (!user) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const { action, password } = readBody(body) ?? {};
      if (!isAction(action) || typeof password !== 'string') return apiError(400, 'INVALID_REQUEST', 'action and password are required');
      const stored = server.auth.passwords.get(user.id);
      if (stored === undefined || stored !== password) return apiError(403, 'INVALID_PASSWORD', 'The current password is not correct.');
      const proof = crypto.randomUUID();
      this.issuedProofs.set(proof, { userId: user.id, action, expiresAt: this.now() + PROOF_LIFETIME_MS, used: false });
      return json({ proof });
    });

    server.route('POST', '/auth-methods/google/start', ({ session, body }) => {
      const user = signedIn(session);
      if (!user) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const { action, mode, proof } = readBody(body) ?? {};
      if (!isAction(action) || (mode !== 'confirm' && mode !== 'connect')) return apiError(400, 'INVALID_REQUEST', 'action and mode are required');
      if (!this.googleAvailable) return apiError(400, 'GOOGLE_UNAVAILABLE', 'Google sign-in is not offered.');
      if (mode === 'confirm' && !this.googleAccounts.has(user.id)) return apiError(400, 'GOOGLE_NOT_CONNECTED', 'No Google account is connected.');
      if (mode === 'connect') {
        if (action !== 'connect-google') return apiError(400, 'INVALID_REQUEST', 'Only a connection chooses a Google account.');
        const refusal = this.takeProof(user.id, action, proof);
        if (refusal) return refusal;
      }
      const state = crypto.randomUUID();
      this.googleVisits.push({ state, userId: user.id, action, mode });
      const address = new URL('/o/oauth2/v2/auth', FAKE_GOOGLE_ORIGIN);
      address.searchParams.set('client_id', 'quarlent-fake');
      address.searchParams.set('state', state);
      return json({ url: address.href });
    });

    server.route('POST', '/auth-methods/password', ({ session, body }) => {
      const user = signedIn(session);
      if (!user) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const { proof, password } = readBody(body) ?? {};
      if (typeof password !== 'string') return apiError(400, 'INVALID_REQUEST', 'password is required');
      if (!user.emailVerified) return apiError(403, 'EMAIL_NOT_VERIFIED', VERIFY_FIRST);
      if (password.length < 8 || password.length > 128) return apiError(400, 'INVALID_PASSWORD', 'The password must have 8 to 128 characters.');
      const refusal = this.takeProof(user.id, 'password', proof);
      if (refusal) return refusal;
      server.auth.passwords.set(user.id, password);
      this.changes.push({ userId: user.id, action: 'password' });
      return json({ success: true });
    });

    server.route('POST', '/auth-methods/connect-google', ({ session, body }) => {
      const user = signedIn(session);
      if (!user) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const { proof } = readBody(body) ?? {};
      // Only the proof kept after the visit to Google names the account to connect.
      const chosen = proof === SERVER_KEPT_PROOF ? (this.keptProofs.get(user.id)?.googleEmail ?? null) : null;
      const refusal = this.takeProof(user.id, 'connect-google', proof);
      if (refusal) return refusal;
      if (chosen === null) return apiError(400, 'GOOGLE_ACCOUNT_NOT_CHOSEN', 'Choose the Google account at Google first.');
      this.googleAccounts.set(user.id, chosen);
      // The Google account has the same verified address, so the address is verified now.
      user.emailVerified = true;
      user.verificationRequiredAt = null;
      this.changes.push({ userId: user.id, action: 'connect-google' });
      return json({ success: true });
    });

    server.route('POST', '/auth-methods/disconnect-google', ({ session, body }) => {
      const user = signedIn(session);
      if (!user) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const { proof } = readBody(body) ?? {};
      if (!user.emailVerified) return apiError(403, 'EMAIL_NOT_VERIFIED', VERIFY_FIRST);
      if (!this.googleAccounts.has(user.id)) return apiError(400, 'GOOGLE_NOT_CONNECTED', 'No Google account is connected.');
      if (!server.auth.passwords.has(user.id)) {
        return apiError(400, 'LAST_SIGN_IN_METHOD', 'Set a password before disconnecting your only sign-in method.');
      }
      const refusal = this.takeProof(user.id, 'disconnect-google', proof);
      if (refusal) return refusal;
      this.googleAccounts.delete(user.id);
      this.changes.push({ userId: user.id, action: 'disconnect-google' });
      return json({ success: true });
    });

    server.route('GET', '/auth-methods/verification-mailbox', ({ session }) => {
      if (!signedIn(session)) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      if (this.verificationMailboxUrl === null) return apiError(404, 'NOT_FOUND', 'No development mailbox');
      return json({ url: this.verificationMailboxUrl });
    });

    server.route('POST', '/auth/send-verification-email', ({ session, body }) => {
      const { email, callbackURL } = readBody(body) ?? {};
      if (typeof email !== 'string' || email === '') return apiError(400, 'INVALID_EMAIL', 'email is required');
      this.verificationEmails.push({ userId: session?.userId ?? null, email, callbackURL: typeof callbackURL === 'string' ? callbackURL : '' });
      return json({ status: true });
    });
  }

  private get world(): SignInMethodsServer {
    if (!this.server) throw new Error('The sign-in methods are not installed');
    return this.server;
  }

  /** The session's sign-in provider: as recorded, else "credential" for a user with a password, "google" for one with Google only. */
  providerOf(session: FakeSession): string {
    const recorded = this.sessionProviders.get(session.id);
    if (recorded !== undefined) return recorded;
    if (this.world.auth.passwords.has(session.userId)) return 'credential';
    return this.googleAccounts.has(session.userId) ? 'google' : '';
  }

  /**
   * Plays the return from Google of the user's latest visit: on success the server keeps the proof
   * that "cookie" stands for (with the chosen account, for a connection). Answers the address
   * Google sends the browser back to.
   */
  completeGoogleVisit(userId: string, outcome: FakeGoogleOutcome = 'success', googleEmail?: string): string {
    const visit = this.googleVisits.filter((candidate) => candidate.userId === userId).at(-1);
    if (!visit) throw new Error(`No visit to Google was started for ${userId}`);
    const back = new URLSearchParams();
    if (outcome === 'success') {
      const chosen = visit.mode === 'connect' ? (googleEmail ?? this.world.users.get(userId)?.email ?? null) : null;
      this.keptProofs.set(userId, { action: visit.action, expiresAt: this.now() + PROOF_LIFETIME_MS, googleEmail: chosen });
      back.set('authResult', visit.mode === 'connect' ? 'connection-ready' : 'confirmed');
    } else {
      back.set('authResult', outcome);
    }
    back.set('action', visit.action);
    return `/settings/security?${back.toString()}`;
  }

  /** Uses up the proof for the user's change; answers the refusal when it does not allow it. */
  private takeProof(userId: string, action: FakeSignInMethodAction, proof: unknown): Response | null {
    if (typeof proof !== 'string' || proof === '') return apiError(403, 'PROOF_REQUIRED', PROOF_MISSING);
    const now = this.now();
    if (proof === SERVER_KEPT_PROOF) {
      const kept = this.keptProofs.get(userId);
      if (!kept) return apiError(403, 'PROOF_INVALID', PROOF_INVALID);
      if (kept.action !== action) return apiError(403, 'PROOF_OTHER_ACTION', PROOF_OTHER_ACTION);
      this.keptProofs.delete(userId);
      return kept.expiresAt <= now ? apiError(403, 'PROOF_EXPIRED', PROOF_EXPIRED) : null;
    }
    const issued = this.issuedProofs.get(proof);
    if (!issued || issued.userId !== userId || issued.used) return apiError(403, 'PROOF_INVALID', PROOF_INVALID);
    if (issued.action !== action) return apiError(403, 'PROOF_OTHER_ACTION', PROOF_OTHER_ACTION);
    if (issued.expiresAt <= now) return apiError(403, 'PROOF_EXPIRED', PROOF_EXPIRED);
    issued.used = true;
    return null;
  }
}
