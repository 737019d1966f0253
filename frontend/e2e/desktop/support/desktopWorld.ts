// The world of a desktop test: the fake workspace server over TLS standing in for the web
// application's host, reached through a local proxy, with a certificate made for that host.
import { execFile } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { DEFAULT_WEB_ORIGIN } from '../../../buildSettings.config';
import { FakeWorkspaceServer } from '../../../testing/fakeWorkspaceServer';
import { startFakeHttpServer } from '../../../testing/fakeWorkspaceServer/httpServer';
import { makeTestCertificate } from '../../../testing/fakeWorkspaceServer/testCertificate';
import { startConnectProxy } from './connectProxy';

/** The web application's address that the shell and the client were built with. */
export const WEB_ORIGIN = new URL(process.env.QUARLENT_WEB_ORIGIN?.trim() || DEFAULT_WEB_ORIGIN);
export const API_URL = `${WEB_ORIGIN.origin}/api`;

const runFile = promisify(execFile);
// The program's credential in the Secret Service: its service name and, as account, the API URL.
const CREDENTIAL = ['service', 'com.quarlent.desktop', 'account', API_URL];

/** The session token the Secret Service holds for the program, or null. */
export async function storedToken(): Promise<string | null> {
  try {
    const { stdout } = await runFile('secret-tool', ['lookup', ...CREDENTIAL]);
    return stdout.trim() === '' ? null : stdout.trim();
  } catch {
    return null;
  }
}

// The schema the program files its credential under; its search matches it.
const CREDENTIAL_SCHEMA = ['xdg:schema', 'com.quarlent.Credential'];

/** Puts a session token into the Secret Service as the program would keep it. */
export async function storeToken(token: string): Promise<void> {
  const child = execFile('secret-tool', ['store', '--label=Quarlent (test)', ...CREDENTIAL_SCHEMA, ...CREDENTIAL]);
  const done = new Promise<void>((resolve, reject) => {
    child.once('exit', (code) => (code === 0 ? resolve() : reject(new Error(`secret-tool store ended with ${String(code)}`))));
  });
  child.stdin?.end(token);
  await done;
}

// The helper that locks and unlocks the test keyring (tools/test-keyring.py), with the system's Python.
const KEYRING_HELPER = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..', '..', 'tools', 'test-keyring.py');

/** Locks or unlocks the default keyring of the test session, as a person would in the keyring manager. */
export async function setKeyringLocked(locked: boolean): Promise<void> {
  await runFile('/usr/bin/python3', [KEYRING_HELPER, locked ? 'lock' : 'unlock']);
}

/** Removes the program's session token from the Secret Service, if there is one. */
export async function forgetStoredToken(): Promise<void> {
  await runFile('secret-tool', ['clear', ...CREDENTIAL]).catch(() => undefined);
}

/** A new user of the fake server whose session token the Secret Service holds for the program. */
export async function storeNewUserSession(api: FakeWorkspaceServer): Promise<string> {
  const user = api.addUser({ name: 'Ada Lovelace' });
  const token = api.startSession(user.id);
  await forgetStoredToken();
  await storeToken(token);
  return token;
}

/**
 * An owner of a new organization, "Northwind Finance", whose session token the Secret Service holds
 * for the program: the shell starts signed in as them.
 */
export async function storeNewOwnerSession(api: FakeWorkspaceServer): Promise<{ organizationId: string; token: string }> {
  const organization = api.addOrganization({ name: 'Northwind Finance' });
  const user = api.addUser({ name: 'Ada Lovelace', locale: 'en' });
  api.auth.addMember(organization.id, user.id, 'owner');
  const token = api.startSession(user.id, organization.id);
  await forgetStoredToken();
  await storeToken(token);
  return { organizationId: organization.id, token };
}

/** Polls `read` every 100 ms until it answers something other than null. */
export async function waitFor<T>(read: () => T | null | Promise<T | null>, what: string, timeoutMs = 30_000): Promise<T> {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await read();
    if (value !== null) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export interface DesktopWorld {
  api: FakeWorkspaceServer;
  /** "host:port" of every connection the shell opened through the proxy. */
  requestedHosts: readonly string[];
  /** The shell's environment that sends its traffic to the fake server. */
  shellEnvironment: Record<string, string>;
  close(): Promise<void>;
}

export async function startDesktopWorld(): Promise<DesktopWorld> {
  const api = new FakeWorkspaceServer();
  const tls = makeTestCertificate([WEB_ORIGIN.hostname]);
  // The shell reaches the speech sockets as it reaches everything else: at the web application's
  // host, through the proxy, with the certificate made for that host. The page's policy lets it
  // connect there too (the configured one names only the speech service's own hosts).
  const speechSocketOrigin = `wss://${WEB_ORIGIN.host}`;
  const server = await startFakeHttpServer({ api, tls, port: 0, speechSocketOrigin });
  const proxy = await startConnectProxy(Number(new URL(server.origin).port));
  const certificateFolder = mkdtempSync(join(tmpdir(), 'quarlent-desktop-cert-'));
  writeFileSync(join(certificateFolder, 'cert.pem'), tls.cert);
  return {
    api,
    requestedHosts: proxy.requestedHosts,
    shellEnvironment: {
      QUARLENT_TEST_WEB_PROXY: proxy.url,
      QUARLENT_TEST_TRUSTED_CERTIFICATE: `${WEB_ORIGIN.hostname}=${join(certificateFolder, 'cert.pem')}`,
      QUARLENT_TEST_CONNECT_SOURCE: speechSocketOrigin,
    },
    async close() {
      await proxy.close();
      await server.close();
      rmSync(certificateFolder, { recursive: true, force: true });
    },
  };
}
