import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { addStandInShell, startWebClientWorld, type WebClientWorld } from './support/webClient';

// Chromium here runs on Linux, where the credential store is the system keyring.
const SAVED_SESSION_TEXT =
  'Could not access your saved session. Allow Quarlent to access the system keyring, then press Retry.';

let world: WebClientWorld;

beforeAll(async () => {
  world = await startWebClientWorld();
});
afterAll(async () => {
  await world.close();
});

describe('the page in a browser', () => {
  it('applies the appearance before the client runs', async () => {
    for (const colorScheme of ['light', 'dark'] as const) {
      const { context, page } = await world.newPage({ colorScheme });
      // Without the client's script, only the inline script can have set these.
      await page.route('**/assets/*.js', (route) => route.abort());
      await page.goto(`${world.pageOrigin}/chat/new`);
      const root = await page.evaluate(() => ({
        themePackage: document.documentElement.getAttribute('data-theme-package'),
        dark: document.documentElement.classList.contains('dark'),
        shown: Array.from(document.getElementById('root')?.children ?? [], (child) => child.getAttribute('data-slot')),
      }));
      // The page's own loading screen, with the logo made for the scheme.
      expect(root).toEqual({ themePackage: 'classic', dark: colorScheme === 'dark', shown: ['app-boot-loading'] });
      const logo = page.getByRole('status', { name: 'Opening Quarlent' }).locator('img:visible');
      expect(await logo.getAttribute('src')).toBe(colorScheme === 'dark' ? '/brand/quarlent-signature-color-dark.svg' : '/brand/quarlent-logo-color.svg');
      await context.close();
    }
  });

  it('serves every client path, with the document settings; a signed-out visitor lands on sign-in', async () => {
    const { context, page } = await world.newPage();
    await page.goto(`${world.pageOrigin}/projects/p1?x=1`);
    await page.getByRole('heading', { name: 'Sign in', exact: true }).waitFor();
    expect(new URL(page.url()).pathname).toBe('/login');
    expect(await page.title()).toBe('Quarlent Code');
    expect(await page.getAttribute('html', 'lang')).toBe('en');
    expect(await page.getAttribute('meta[name="referrer"]', 'content')).toBe('no-referrer');
    await context.close();
  });
});

/** A user of one organization, signed in with it active. */
function signedInMember() {
  const user = world.api.addUser();
  const organization = world.api.addOrganization();
  world.api.auth.addMember(organization.id, user.id, 'owner');
  return { user, token: world.api.startSession(user.id, organization.id) };
}

describe('the page inside the desktop shell', () => {
  it('sends the stored token as a bearer credential and never the cookie', async () => {
    const { user, token } = signedInMember();
    const { context, page } = await world.newPage();
    await context.addCookies([{ name: 'quarlent.session_token', value: 'cookie-token', url: world.apiOrigin }]);
    await addStandInShell(page, { storedToken: token });
    await page.goto(`${world.pageOrigin}/chat/new`);
    await page.getByTestId('new-chat-page').waitFor();

    const answer = await page.evaluate(async () => {
      const response = await fetch('/api/auth/get-session', { credentials: 'include' });
      return (await response.json()) as { user: { id: string } } | null;
    });
    expect(answer?.user.id).toBe(user.id);
    expect(world.api.requestsTo('/auth/get-session').at(-1)).toMatchObject({ authorization: `Bearer ${token}`, cookie: null });
    await context.close();
  });

  it('leads an old project address to the current one, signed in', async () => {
    const { token } = signedInMember();
    const { context, page } = await world.newPage();
    await addStandInShell(page, { storedToken: token });
    await page.goto(`${world.pageOrigin}/Proyectos/p1?hilo=42#top`);
    // The project's address with "thread" leads on to that chat's page (no chat 42 exists).
    await page.getByRole('heading', { name: 'This chat could not be opened.' }).waitFor();
    const address = new URL(page.url());
    expect(`${address.pathname}${address.search}${address.hash}`).toBe('/chats/42#top');
    await context.close();
  });

  it('shows the saved-session card when the session cannot be read, and reads nothing else', async () => {
    const { context, page } = await world.newPage();
    await addStandInShell(page, { storedToken: null, readFailure: 'Could not read native credential storage' });
    const before = world.api.requests.length;
    await page.goto(`${world.pageOrigin}/chat/new`);
    await page.getByRole('button', { name: 'Retry' }).waitFor();
    expect(await page.getByRole('alert').textContent()).toBe(SAVED_SESSION_TEXT);
    expect(await page.evaluate(() => (window as unknown as { __shellCalls: string[] }).__shellCalls)).toEqual(['desktop_read_session']);
    expect(world.api.requests.length).toBe(before);
    await context.close();
  });
});
