import { ROUTE_PATHS } from '../../platform';
import { authClient } from '../auth/authClient';
import { pageNavigation } from '../signIn/pageNavigation';

/** Signs out and loads the sign-in page, also when the request failed: that page checks the session again. */
export async function signOutAndLeave(): Promise<void> {
  try {
    await authClient.signOut();
  } catch {
    // Unreachable server: the sign-in page shows whatever the session still is.
  }
  pageNavigation.assign(ROUTE_PATHS.login);
}
