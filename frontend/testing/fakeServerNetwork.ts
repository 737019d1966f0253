// The fake workspace server behind the test network for one test file: a fresh server, the API
// base and an empty session storage before each test.
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest';
import { setApiBase } from '../platform/api';
import { FakeWorkspaceServer, mswHandlers } from './fakeWorkspaceServer';

export const TEST_ORIGIN = 'https://app.quarlent.example';

/** Returns the current test's server. */
export function setUpFakeServerNetwork(): () => FakeWorkspaceServer {
  const network = setupServer();
  let server: FakeWorkspaceServer | null = null;
  beforeAll(() => network.listen({ onUnhandledRequest: 'error' }));
  afterAll(() => network.close());
  beforeEach(() => {
    setApiBase(`${TEST_ORIGIN}/api`);
    sessionStorage.clear();
    server = new FakeWorkspaceServer();
    network.use(...mswHandlers(server, TEST_ORIGIN));
  });
  afterEach(() => network.resetHandlers());
  return () => {
    if (!server) throw new Error('The fake server exists only inside a test');
    return server;
  };
}
