// Redaction of texts that leave the device with a feedback report. It errs on the side of removing
// too much: a credential that survives here is sent to whoever reads the report.

/** What stands in a text for a credential removed from it. */
export const REDACTED_TEXT = '[redacted]';

/** Bearer credentials, including base64 ones with "+", "/" and "=". */
const BEARER = /\bbearer\s+[A-Za-z0-9._~+/-]+=*/gi;

/** Basic credentials: base64 of "user:password". */
const BASIC = /\bbasic\s+([A-Za-z0-9+/]{4,}={0,2})(?![A-Za-z0-9+/=])/gi;

/** Tokens of common services, recognised by their fixed prefixes; case-sensitive by design. */
const PREFIXED_TOKEN = /\b(?:ghp|gho|ghs|sk)_[A-Za-z0-9_-]{12,}(?![A-Za-z0-9_-])/g;

/** A cookie header: its whole value, to the end of the line. */
const COOKIE_HEADER = /\b(set-cookie|cookie)\s*:\s*.+/gi;

/** User and password inside an address (scheme://user:password@host). */
const URL_CREDENTIALS = /\b([a-z][a-z0-9+.-]*:\/\/)[^/\s:@]+:[^/\s@]*@/gi;

// Key names that hold secrets, also inside longer names such as accessToken, refresh_token,
// clientSecret, x-api-key or set-auth-token.
const SECRET_KEY = String.raw`[A-Za-z0-9_-]*?(?:token|secret|api[_-]?key)`;
const PASSWORD_KEY = String.raw`[A-Za-z0-9_-]*?(?:password|passwd)`;
const QUOTED_SECRET_KEY = String.raw`[A-Za-z0-9_.-]*?(?:token|secret|password|passwd|api[_-]?key|cookie|authorization|credential)[A-Za-z0-9_.-]*`;

/** A quoted key with a quoted value, as in a JSON text: "accessToken":"…". */
const QUOTED_ASSIGNMENT = new RegExp(
  String.raw`(["'])(${QUOTED_SECRET_KEY})\1(\s*:\s*)(["'])(?:\\.|(?!\4)[^\\])*\4`,
  'gi',
);

/** key=value or key: value with a token-like value of at least 8 characters. */
const SECRET_ASSIGNMENT = new RegExp(String.raw`\b(${SECRET_KEY})\s*[:=]\s*["']?[A-Za-z0-9._~+/=-]{8,}["']?`, 'gi');

/** password=value of any length: a quoted value or the run up to the next white space. */
const PASSWORD_ASSIGNMENT = new RegExp(String.raw`\b(${PASSWORD_KEY})\s*[:=]\s*(?:"[^"]*"|'[^']*'|\S+)`, 'gi');

function looksLikeBasicCredential(encoded: string): boolean {
  try {
    return atob(encoded).includes(':');
  } catch {
    return false;
  }
}

/** The text with bearer and basic credentials, known token forms, cookies and secret assignments removed. */
export function redactDiagnosticText(text: string): string {
  return text
    .replace(BEARER, `Bearer ${REDACTED_TEXT}`)
    .replace(BASIC, (match, encoded: string) => (looksLikeBasicCredential(encoded) ? `Basic ${REDACTED_TEXT}` : match))
    .replace(PREFIXED_TOKEN, REDACTED_TEXT)
    .replace(COOKIE_HEADER, (_match, name: string) => `${name}: ${REDACTED_TEXT}`)
    .replace(URL_CREDENTIALS, `$1${REDACTED_TEXT}@`)
    .replace(QUOTED_ASSIGNMENT, `$1$2$1$3$4${REDACTED_TEXT}$4`)
    .replace(SECRET_ASSIGNMENT, (_match, name: string) => `${name}=${REDACTED_TEXT}`)
    .replace(PASSWORD_ASSIGNMENT, (_match, name: string) => `${name}=${REDACTED_TEXT}`);
}
