// The link that the desktop program opens in the browser ("/desktop-login?port=&state=&challenge=")
// and the loopback address that the browser is sent back to.

const URL_SAFE_43 = /^[A-Za-z0-9_-]{43}$/;
const DECIMAL = /^[0-9]{1,5}$/;
const LOWEST_PORT = 1024;
const HIGHEST_PORT = 65535;

export interface DesktopLoginLink {
  port: number;
  state: string;
  challenge: string;
}

/** The link's values when all three are present and well formed, else null. */
export function readDesktopLoginLink(query: string): DesktopLoginLink | null {
  const params = new URLSearchParams(query);
  const port = params.get('port');
  const state = params.get('state');
  const challenge = params.get('challenge');
  if (port === null || state === null || challenge === null) return null;
  if (!DECIMAL.test(port) || !URL_SAFE_43.test(state) || !URL_SAFE_43.test(challenge)) return null;
  const portNumber = Number(port);
  if (portNumber < LOWEST_PORT || portNumber > HIGHEST_PORT) return null;
  return { port: portNumber, state, challenge };
}

/** A one-time code as the server must give it: 43 URL-safe base64 characters. */
export function isOneTimeCode(value: unknown): value is string {
  return typeof value === 'string' && URL_SAFE_43.test(value);
}

/** "http://127.0.0.1:<port>/desktop-callback?state=<state>&code=<code>", state first. */
export function desktopCallbackAddress(link: DesktopLoginLink, code: string): string {
  const address = new URL(`http://127.0.0.1:${link.port}/desktop-callback`);
  address.searchParams.set('state', link.state);
  address.searchParams.set('code', code);
  return address.href;
}

/** The page's own address without the values that a failed return from Google adds. */
export function addressWithoutGoogleError(address: string): string {
  const url = new URL(address);
  url.searchParams.delete('error');
  url.searchParams.delete('error_description');
  return url.href;
}
