import { ROUTE_PATHS } from '../../platform/routing';
import { forgetDesktopSession } from '../../platform/session';
import { loadAuthClient } from '../auth/authClientOnDemand';
import { pageNavigation } from '../signIn/pageNavigation';

/**
 * Signs out and loads the sign-in page (or the given sign-in address), also when the request failed: that page checks the session
 * again. Inside the desktop shell a sign-out the server did not confirm still drops the stored
 * token, so the member is not signed in again at the next start.
 */
export async function signOutAndLeave(destination: string = ROUTE_PATHS.login): Promise<void> {
  let confirmed = false;
  try {
    const result = await (await loadAuthClient()).signOut();
    confirmed = !result.error;
  } catch {
    // Unreachable server (or the client's code did not load): the sign-in page shows whatever the session still is.
  }
  if (!confirmed) {
    try {
      await forgetDesktopSession();
    } catch {
      // The shell could not store the change; the sign-in page still opens.
    }
  }
  pageNavigation.assign(destination);
}
