// The page's client of the workspace server's sign-in service: sign-in, sign-up, sign-out, user
// updates and the organization operations. Calls answer {data, error} and never throw on an HTTP
// failure; a network failure rejects. After each successful call the page's stores
// (`authStores.ts`) read again what the call changed; the library's own stores are never
// subscribed, so it sends no reads of its own. It loads on demand (`authClientOnDemand.ts`).
import { createAuthClient } from 'better-auth/react';
import { emailOTPClient, inferAdditionalFields, organizationClient } from 'better-auth/client/plugins';
import { authBaseUrl, authStores, type AuthStores } from './authStores';

// The authentication library sends its own requests, so it is given the page's fetch directly.
// Every request goes through the global fetch as it is at the moment of the call: the desktop
// session bootstrap replaces it after this module has loaded, and its bearer token must apply.
const currentGlobalFetch: typeof fetch = (input, init) => globalThis.fetch(input, init);

/** The path of a request below the service's address ("/organization/set-active"). */
export function pathBelow(baseUrl: string, requestUrl: string | URL): string {
  const basePath = new URL(baseUrl, window.location.href).pathname.replace(/\/+$/, '');
  const { pathname } = new URL(requestUrl, window.location.href);
  return pathname.startsWith(`${basePath}/`) ? pathname.slice(basePath.length) : pathname;
}

/** Builds a client of the sign-in service at `baseUrl` whose calls refresh `stores` (tests build their own). */
export function createQuarlentAuthClient(baseUrl: string = authBaseUrl(), stores: AuthStores = authStores) {
  return createAuthClient({
    // The library insists on an http(s) address; inside the desktop shell without an API base the
    // page's own origin is not one, so the address is also given to the request layer directly.
    ...(/^https?:\/\//i.test(baseUrl) ? { baseURL: baseUrl } : {}),
    fetchOptions: {
      baseURL: baseUrl,
      customFetchImpl: currentGlobalFetch,
      onSuccess: (context) => {
        stores.readAfterCall(pathBelow(baseUrl, context.request.url));
      },
    },
    plugins: [
      organizationClient({ teams: { enabled: true } }),
      emailOTPClient(),
      inferAdditionalFields({
        user: {
          locale: { type: 'string', required: false },
          defaultEffort: { type: 'string', required: false },
          verificationRequiredAt: { type: 'date', required: false, input: false },
          organizationName: { type: 'string', required: false, returned: false },
          invitationId: { type: 'string', required: false, returned: false },
        },
      }),
    ],
  });
}

export type QuarlentAuthClient = ReturnType<typeof createQuarlentAuthClient>;

export const authClient: QuarlentAuthClient = createQuarlentAuthClient();
