// The two addresses that the security page takes from the server and opens: Google's
// authorization page and the development mailbox. Each is checked before anything opens it, so a
// tampered answer cannot send the user to a look-alike, run script in the page or leak a password
// in an address.

/** Google's account-authorization origin: the only place the Google steps may send the browser. */
export const GOOGLE_ACCOUNTS_ORIGIN = 'https://accounts.google.com';

function parsedAddress(address: string, base?: string): URL | null {
  try {
    return new URL(address, base);
  } catch {
    return null;
  }
}

/**
 * The Google address to open: an absolute https address on Google's account-authorization origin,
 * without user name or password. Anything else answers null.
 */
export function acceptedGoogleAddress(address: string | null): string | null {
  const url = address === null ? null : parsedAddress(address);
  if (url?.origin !== GOOGLE_ACCOUNTS_ORIGIN || url.username !== '' || url.password !== '') return null;
  return url.href;
}

/**
 * The development mailbox's address to link to: resolved against the page's address, http or
 * https, on the page's origin or the origin of the sign-in service's address, without user name
 * or password. Anything else answers null.
 */
export function acceptedMailboxAddress(address: string, pageAddress: string, authAddress: string): string | null {
  const url = parsedAddress(address, pageAddress);
  if (url === null || (url.protocol !== 'http:' && url.protocol !== 'https:')) return null;
  if (url.username !== '' || url.password !== '') return null;
  const allowedOrigins = [parsedAddress(pageAddress)?.origin, parsedAddress(authAddress)?.origin];
  return allowedOrigins.includes(url.origin) ? url.href : null;
}
