// Desktop sign-in from end to end: the real shell with the real web client, against the fake
// workspace server over TLS standing in for the web application's host. The test plays the user's
// browser (the shell's default browser only records the address it is sent to), and the session
// token must end up in the Secret Service, start the next run signed in, and go with sign-out.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { SESSION_COOKIE } from '../../testing/fakeWorkspaceServer';
import { API_URL, WEB_ORIGIN, startDesktopWorld, storedToken, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST, startShell, type RunningShell } from './support/shellUnderTest';


/**
 * The page's side: reports each view it settles on (path and first heading) and, when asked to,
 * presses one button once per page load.
 */
function pageScript(press: string | null): string {
  return `(() => {
  const report = (value) => window.webkit.messageHandlers.testReport.postMessage(JSON.stringify(value));
  let last = '';
  let pressed = false;
  setInterval(() => {
    const heading = document.querySelector('h1')?.textContent?.trim() ?? null;
    const view = JSON.stringify({ kind: 'view', path: location.pathname, heading });
    if (heading !== null && view !== last) {
      last = view;
      report(JSON.parse(view));
    }
    const press = ${JSON.stringify(press)};
    if (press === null || pressed) return;
    const button = [...document.querySelectorAll('button')].find((each) => each.textContent?.includes(press) && !each.disabled);
    if (!button) return;
    pressed = true;
    button.click();
    report({ kind: 'pressed', text: button.textContent.trim() });
  }, 100);
})();`;
}

interface View {
  kind: 'view';
  path: string;
  heading: string;
}

function isView(test: (view: View) => boolean) {
  return (report: unknown): report is View =>
    typeof report === 'object' && report !== null && (report as { kind?: unknown }).kind === 'view' && test(report as View);
}

describe.skipIf(SHELL_UNDER_TEST === '')('desktop sign-in in the shell', () => {
  let world: DesktopWorld;
  let shell: RunningShell | null = null;

  beforeAll(async () => {
    world = await startDesktopWorld();
  });
  afterAll(async () => {
    await shell?.close();
    await world.close();
  });

  async function run(press: string | null): Promise<RunningShell> {
    await shell?.close();
    shell = startShell({ pageScript: pageScript(press), environment: world.shellEnvironment });
    return shell;
  }

  it('signs in through the browser, stores the token, starts signed in, and forgets it on sign-out', async () => {
    expect(await storedToken()).toBeNull();
    // A user without an organization: the signed-in page asks to create one and offers sign-out.
    const user = world.api.addUser({ email: 'desktop.user@example.com' });

    let running = await run('Google');
    await running.waitForReport(isView((view) => view.path === '/login'));
    await running.waitForReport((report): report is object => (report as { kind?: unknown }).kind === 'pressed');

    // The shell sends the browser to the web application's desktop sign-in page.
    const opened = await waitFor(() => running.openedInBrowser()[0] ?? null, 'the browser to be opened');
    const address = new URL(opened);
    expect(address.origin).toBe(WEB_ORIGIN.origin);
    expect(address.pathname).toBe('/desktop-login');
    expect([...address.searchParams.keys()]).toEqual(['port', 'state', 'challenge']);
    const port = address.searchParams.get('port') ?? '';
    const state = address.searchParams.get('state') ?? '';
    const challenge = address.searchParams.get('challenge') ?? '';

    // The browser, signed in there, authorizes the sign-in and returns to the shell's callback.
    const browserSession = world.api.startSession(user.id);
    const authorized = await world.api.handle(
      new Request(`${API_URL}/auth/desktop/authorize`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Cookie: `${SESSION_COOKIE}=${browserSession}` },
        body: JSON.stringify({ challenge }),
      }),
    );
    expect(authorized?.status).toBe(200);
    const { code } = (await authorized?.json()) as { code: string };
    const callback = await fetch(`http://127.0.0.1:${port}/desktop-callback?${new URLSearchParams({ state, code }).toString()}`);
    expect(callback.status).toBe(200);

    // The page exchanges the code, stores the token through the shell and shows the signed-in page.
    const signedIn = await running.waitForReport(isView((view) => view.path !== '/login'));
    expect(signedIn).toMatchObject({ path: '/chat/new', heading: 'Create your organization' });
    const token = await waitFor(storedToken, 'the token to be stored');
    expect(token).not.toBe(browserSession);
    expect(world.requestedHosts).toContain(`${WEB_ORIGIN.hostname}:443`);

    // The next run reads the stored token and starts on the same signed-in page.
    running = await run(null);
    const again = await running.waitForReport(isView(() => true));
    expect(again).toEqual(signedIn);

    // Signing out removes the credential and leads back to sign-in.
    running = await run('Sign out');
    await running.waitForReport((report): report is object => (report as { kind?: unknown }).kind === 'pressed');
    await running.waitForReport(isView((view) => view.path === '/login'));
    await waitFor(async () => ((await storedToken()) === null ? true : null), 'the token to be removed');
  });
});
