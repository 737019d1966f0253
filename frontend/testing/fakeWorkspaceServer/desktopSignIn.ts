// The fake server's desktop sign-in and its e-mail verification: Google sign-in through a
// stand-in identity provider, the desktop authorize endpoint (a one-time code bound to the
// proof-key challenge), the exchange that checks the verifier against it, and the verification
// endpoints with codes, expiry, resend cool-down and an hourly limit.
import {
  SESSION_COOKIE,
  apiError,
  json,
  readBody,
  sha256Base64Url,
  type FakeServer,
  type FakeServerArea,
  type RouteContext,
} from './fakeServerKit';

const URL_SAFE_43 = /^[A-Za-z0-9_-]{43}$/;

function randomBase64Url(bytes: number): string {
  const data = crypto.getRandomValues(new Uint8Array(bytes));
  return btoa(String.fromCharCode(...data)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

export class FakeDesktopSignIn implements FakeServerArea {
  /** The user that the stand-in identity provider signs in; null makes it refuse. */
  googleUserId: string | null = null;
  /** The address the social sign-in answers, in place of the stand-in provider's. */
  googleAddressOverride: string | null = null;
  /** Every code the authorize endpoint gave out, with its challenge. */
  readonly issuedCodes: { code: string; challenge: string; userId: string }[] = [];
  /** Desktop sign-ins waiting for their exchange: the code, the challenge of its verifier, the user. */
  private readonly pendingExchanges = new Map<string, { challenge: string; userId: string }>();

  /** Prepares a desktop sign-in that the exchange with this code and verifier completes. */
  async expectDesktopSignIn(code: string, verifier: string, userId: string): Promise<void> {
    this.pendingExchanges.set(code, { challenge: await sha256Base64Url(verifier), userId });
  }

  install(server: FakeServer): void {
    server.route('POST', '/auth/desktop/exchange', async ({ body }) => {
      const { code, verifier } = readBody(body) ?? {};
      if (typeof code !== 'string' || typeof verifier !== 'string') {
        return apiError(400, 'INVALID_REQUEST', 'code and verifier are required');
      }
      const pending = this.pendingExchanges.get(code);
      if (!pending || pending.challenge !== (await sha256Base64Url(verifier))) {
        return apiError(401, 'DESKTOP_SIGN_IN_INVALID', 'The desktop sign-in is not valid');
      }
      this.pendingExchanges.delete(code);
      const token = server.startSession(pending.userId);
      return json({ success: true }, { headers: { 'set-auth-token': token } });
    });

    server.route('POST', '/auth/sign-in/social', ({ body, url }) => {
      const fields = readBody(body);
      const callbackURL = typeof fields?.callbackURL === 'string' ? fields.callbackURL : '';
      const errorCallbackURL = typeof fields?.errorCallbackURL === 'string' ? fields.errorCallbackURL : callbackURL;
      if (fields?.provider !== 'google' || !callbackURL) return apiError(400, 'INVALID_REQUEST', 'provider and callbackURL are required');
      const provider = new URL(`${server.apiBasePath}/auth/fake-google/authorize`, url.origin);
      provider.searchParams.set('callbackURL', callbackURL);
      provider.searchParams.set('errorCallbackURL', errorCallbackURL);
      return json({ url: this.googleAddressOverride ?? provider.href, redirect: fields.disableRedirect !== true });
    });

    // The stand-in identity provider: signs the configured user in and returns to the callback.
    server.route('GET', '/auth/fake-google/authorize', ({ url }) => {
      const callbackURL = url.searchParams.get('callbackURL') ?? '/';
      const errorCallbackURL = url.searchParams.get('errorCallbackURL') ?? callbackURL;
      if (this.googleUserId === null || !server.users.has(this.googleUserId)) {
        const back = new URL(errorCallbackURL, url.origin);
        back.searchParams.set('error', 'access_denied');
        return new Response(null, { status: 302, headers: { Location: back.href } });
      }
      const token = server.startSession(this.googleUserId);
      return new Response(null, {
        status: 302,
        headers: { Location: callbackURL, 'Set-Cookie': `${SESSION_COOKIE}=${token}; Path=/; HttpOnly; Secure; SameSite=Lax` },
      });
    });

    server.route('POST', '/auth/desktop/authorize', ({ session, body }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const challenge = readBody(body)?.challenge;
      if (typeof challenge !== 'string' || !URL_SAFE_43.test(challenge)) {
        return apiError(400, 'INVALID_REQUEST', 'challenge must be 43 URL-safe base64 characters');
      }
      const code = randomBase64Url(32);
      this.pendingExchanges.set(code, { challenge, userId: session.userId });
      this.issuedCodes.push({ code, challenge, userId: session.userId });
      return json({ code });
    });
  }
}

interface PendingCode {
  code: string;
  expiresAt: number;
}

export class FakeEmailVerification implements FakeServerArea {
  /** The server's clock in milliseconds; tests move it to expire codes and end cool-downs. */
  now: () => number = () => Date.now();
  codeLifetimeMs = 10 * 60 * 1000;
  cooldownSeconds = 30;
  hourlyLimit = 5;
  /** Makes the next successful verification fail to complete the account. */
  failCompletion = false;
  /** Every code sent, in order: the mailbox of the fake server. */
  readonly sent: { userId: string; code: string }[] = [];
  /**
   * The user whose verification this browser started, for requests without a session (a refused
   * sign-in leaves none, and msw carries no cookies).
   */
  browserUserId: string | null = null;
  /** Where each user goes after verifying, by user id. */
  readonly nextByUser = new Map<string, string>();
  private readonly pending = new Map<string, PendingCode>();
  private readonly sendTimes = new Map<string, number[]>();

  /** The last code sent to the user. */
  lastCodeOf(userId: string): string | null {
    return this.sent.filter((entry) => entry.userId === userId).at(-1)?.code ?? null;
  }

  /** Sends a new code at once, ignoring cool-down and limit (a sign-up that starts a verification). */
  sendCode(userId: string): string {
    const code = String((crypto.getRandomValues(new Uint32Array(1))[0] ?? 0) % 1_000_000).padStart(6, '0');
    this.pending.set(userId, { code, expiresAt: this.now() + this.codeLifetimeMs });
    this.sendTimes.set(userId, [...(this.sendTimes.get(userId) ?? []), this.now()]);
    this.sent.push({ userId, code });
    return code;
  }

  install(server: FakeServer): void {
    const unverifiedUser = ({ session }: RouteContext) => {
      const userId = session?.userId ?? this.browserUserId;
      if (userId === null) return null;
      const user = server.users.get(userId);
      return user && !user.emailVerified ? user : null;
    };

    server.route('GET', '/auth/email-verification/context', (context) => {
      const user = unverifiedUser(context);
      if (!user) return apiError(404, 'NO_PENDING_VERIFICATION', 'Nothing to verify');
      const next = this.nextByUser.get(user.id);
      return json({ maskedEmail: maskEmail(user.email), ...(next ? { next } : {}) });
    });

    server.route('POST', '/auth/email-verification/start', (context) => {
      const user = unverifiedUser(context);
      if (!user) return apiError(404, 'NO_PENDING_VERIFICATION', 'Nothing to verify');
      this.sendCode(user.id);
      return json({ success: true });
    });

    server.route('POST', '/auth/email-verification/resend', (context) => {
      const user = unverifiedUser(context);
      if (!user) return apiError(404, 'NO_PENDING_VERIFICATION', 'Nothing to verify');
      const now = this.now();
      const times = (this.sendTimes.get(user.id) ?? []).filter((time) => now - time < 60 * 60 * 1000);
      const last = times.at(-1);
      if (last !== undefined && now - last < this.cooldownSeconds * 1000) {
        const retryAfterSeconds = Math.ceil((this.cooldownSeconds * 1000 - (now - last)) / 1000);
        return json({ code: 'OTP_RESEND_COOLDOWN', message: 'Wait before asking again', retryAfterSeconds }, { status: 429 });
      }
      if (times.length >= this.hourlyLimit) return apiError(429, 'OTP_SEND_LIMIT', 'Hourly limit reached');
      this.sendCode(user.id);
      return json({ success: true });
    });

    server.route('POST', '/auth/email-verification/verify', (context) => {
      const user = unverifiedUser(context);
      if (!user) return apiError(404, 'NO_PENDING_VERIFICATION', 'Nothing to verify');
      const otp = readBody(context.body)?.otp;
      const pending = this.pending.get(user.id);
      if (!pending || typeof otp !== 'string' || otp !== pending.code) return apiError(400, 'INVALID_OTP', 'Invalid code');
      if (this.now() > pending.expiresAt) return apiError(400, 'OTP_EXPIRED', 'The code expired');
      if (this.failCompletion) {
        this.failCompletion = false;
        return apiError(500, 'EMAIL_VERIFICATION_COMPLETION_FAILED', 'The account could not be completed');
      }
      this.pending.delete(user.id);
      user.emailVerified = true;
      user.verificationRequiredAt = null;
      return json({ verified: true });
    });
  }
}

/** "a•••@example.com": the first character of the local part, the rest hidden. */
export function maskEmail(email: string): string {
  const at = email.indexOf('@');
  if (at <= 0) return '•••';
  return `${email.slice(0, 1)}•••${email.slice(at)}`;
}
