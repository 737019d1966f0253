// The server's e-mail verification endpoints. Both helpers answer the raw response; the caller
// reads the JSON it needs.
import { apiCredentialsMode, apiRoute } from '../../platform';

export type EmailVerificationAction = 'resend' | 'verify' | 'start';

export interface EmailVerificationContext {
  maskedEmail?: string;
  next?: string;
}

export function fetchEmailVerificationContext(): Promise<Response> {
  return fetch(apiRoute('auth', 'email-verification', 'context'), {
    credentials: apiCredentialsMode(),
    headers: { Accept: 'application/json' },
  });
}

export function postEmailVerification(action: EmailVerificationAction, body: Record<string, unknown> = {}): Promise<Response> {
  return fetch(apiRoute('auth', 'email-verification', action), {
    method: 'POST',
    credentials: apiCredentialsMode(),
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
}

/** The context's fields that are texts; anything else is left out. */
export function readEmailVerificationContext(value: unknown): EmailVerificationContext {
  if (typeof value !== 'object' || value === null) return {};
  const { maskedEmail, next } = value as { maskedEmail?: unknown; next?: unknown };
  return {
    ...(typeof maskedEmail === 'string' && maskedEmail !== '' ? { maskedEmail } : {}),
    ...(typeof next === 'string' ? { next } : {}),
  };
}
