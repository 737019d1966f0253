// The fake server's handlers for msw, for unit tests that send real fetch calls.
import { http, type HttpHandler } from 'msw';
import type { FakeWorkspaceServer } from './FakeWorkspaceServer';

/** Handlers that answer every request under `origin` + the API base path from the fake server. */
export function mswHandlers(server: FakeWorkspaceServer, origin: string): HttpHandler[] {
  const base = `${origin.replace(/\/+$/, '')}${server.apiBasePath}`;
  return [
    http.all(`${base}/*`, async ({ request }) => (await server.handle(request)) ?? undefined),
    http.all(base, async ({ request }) => (await server.handle(request)) ?? undefined),
  ];
}
