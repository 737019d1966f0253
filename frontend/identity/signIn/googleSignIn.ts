// Google sign-in in a browser: the server answers the identity provider's address and the page
// goes there. Only an https address is followed.
import { isFollowableProviderAddress, pageNavigation } from './pageNavigation';
import { requestGoogleSignIn } from './signInClient';

/** Starts Google sign-in; answers false when the server refused or gave no followable address. */
export async function startGoogleSignIn(callbackURL: string, errorCallbackURL: string): Promise<boolean> {
  const { data, error } = await requestGoogleSignIn(callbackURL, errorCallbackURL);
  if (error || !data?.url || !isFollowableProviderAddress(data.url)) return false;
  pageNavigation.assign(data.url);
  return true;
}
