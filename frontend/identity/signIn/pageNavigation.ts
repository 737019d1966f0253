// Full page loads, kept behind one object so that tests can watch them (jsdom cannot navigate).
export const pageNavigation = {
  /** Loads the address, keeping the current page in the history. */
  assign(address: string): void {
    window.location.assign(address);
  },
  /** Loads the address in place of the current page. */
  replace(address: string): void {
    window.location.replace(address);
  },
};

/**
 * Whether an identity provider's address, as the server gives it, may be followed: only an https
 * address without user name or password. Anything else (a script or data address, plain http, a
 * relative text) is refused, so a tampered answer cannot run script in the page or send the user
 * to a look-alike over an unprotected connection.
 */
export function isFollowableProviderAddress(address: string): boolean {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return false;
  }
  return url.protocol === 'https:' && url.username === '' && url.password === '';
}
