// The sign-in client loads after the page starts: the first paint needs only the stores' reads.
// It is preloaded once the page is idle, so a sign-out or an organization switch finds it in.
import { onDemandModule } from '../../platform/routing';
import type { QuarlentAuthClient } from './authClient';

const AUTH_CLIENT_MODULE = onDemandModule(() => import('./authClient'));

/** The page's sign-in client, loaded on first use. */
export async function loadAuthClient(): Promise<QuarlentAuthClient> {
  return (await AUTH_CLIENT_MODULE.load()).authClient;
}

/** Starts loading the sign-in client when the page is idle (held while the loading screen covers it); answers the cancel. */
export function preloadAuthClientWhenIdle(): () => void {
  return AUTH_CLIENT_MODULE.preloadWhenIdle();
}
