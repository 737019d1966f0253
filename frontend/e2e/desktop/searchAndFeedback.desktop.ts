// Global search and feedback reports inside the real shell, driven through WebKitWebDriver: Ctrl+J
// opens the search and finds what the fake server holds; Ctrl+Alt+F captures the window with the
// page's screenshot library and sends the report, which reaches the server with the bearer token,
// no cookie, its payload and "screenshot.png".
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { forgetStoredToken, startDesktopWorld, storeNewOwnerSession, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { startDrivenShell, type DrivenShell } from './support/webDriver';

const CONTROL = '\uE009';
const ALT = '\uE00A';
const ESCAPE = '\uE00C';
const DESCRIPTION = 'The totals differ from the ledger';

describe.skipIf(SHELL_UNDER_TEST === '')('search and feedback in the shell', () => {
  let world: DesktopWorld;
  let shell: DrivenShell | null = null;
  let token = '';

  beforeAll(async () => {
    world = await startDesktopWorld();
    const owner = await storeNewOwnerSession(world.api);
    token = owner.token;
    world.api.search.add(
      owner.organizationId,
      { kind: 'session', id: 's1', name: 'Bank reconciliation chat', context: 'Month-end close' },
      { kind: 'project', id: 'p1', name: 'Bank operations' },
    );
  });
  afterAll(async () => {
    await shell?.close();
    await world.close();
    await forgetStoredToken();
  });

  it('searches with Ctrl+J, then captures and sends a report with Ctrl+Alt+F, with the bearer token and no cookie', async () => {
    shell = await startDrivenShell(world.shellEnvironment);
    await shell.waitForElement('[data-testid="new-chat-composer-input"]', 'css selector', 60_000);

    await shell.pressKeys(CONTROL, 'j');
    const input = await shell.waitForElement('[data-testid="global-search-dialog"] input[role="combobox"]', 'css selector', 60_000);
    await shell.type(input, 'bank');
    await shell.waitForElement("//*[@role='option'][contains(normalize-space(), 'Bank reconciliation chat')]", 'xpath', 30_000);
    await shell.waitForElement("//*[@role='option'][contains(normalize-space(), 'Bank operations')]", 'xpath');
    const searches = world.api.requestsTo('/search');
    expect(searches.map((request) => new URL(request.url).searchParams.get('q'))).toContain('bank');
    for (const request of searches) expect(request).toMatchObject({ authorization: `Bearer ${token}`, cookie: null });
    await shell.pressKeys(ESCAPE);
    await waitFor(
      () =>
        shell
          ?.execute<boolean>('const dialog = document.querySelector(\'[data-testid="global-search-dialog"]\'); return dialog === null || !dialog.open;')
          .then((closed) => (closed ? true : null)) ?? null,
      'the search dialog to close',
    );

    await shell.pressKeys(CONTROL, ALT, 'f');
    await shell.waitForElement('[data-testid="feedback-dialog"]', 'css selector', 60_000);
    // The automatic screenshot, drawn by the shell's web view from the page.
    const preview = await shell.waitForElement('[data-testid="feedback-dialog"] img[alt="Screenshot of the current screen"]', 'css selector', 60_000);
    const previewWidth = await waitFor(
      () => shell?.execute<number>('return arguments[0].naturalWidth;', { 'element-6066-11e4-a52e-4f735466cecf': preview }).then((width) => (width > 0 ? width : null)) ?? null,
      'the screenshot to load',
    );
    expect(previewWidth).toBeGreaterThan(0);
    await shell.type(await shell.waitForElement('[data-testid="feedback-dialog"] textarea[aria-label="Describe the issue"]'), DESCRIPTION);
    await shell.clickElement("//*[@data-testid='feedback-dialog']//button[normalize-space()='Send']", 'xpath');
    await shell.waitForElement("//*[contains(normalize-space(text()), '#FB-0001')]", 'xpath', 60_000);

    const report = world.api.feedbackReports.reports.at(-1);
    expect(report).toMatchObject({ shortId: 'FB-0001', authorization: `Bearer ${token}`, cookie: null });
    expect(report?.parts.map((part) => [part.name, part.fileName, part.type])).toEqual([
      ['payload', null, 'text/plain'],
      ['screenshot', 'screenshot.png', 'image/png'],
    ]);
    // A PNG, as its signature says.
    expect(Array.from(report?.screenshot?.slice(0, 8) ?? [])).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    const payload = report?.payload as { description: string; context: Record<string, unknown> };
    expect(payload.description).toBe(DESCRIPTION);
    expect(payload.context).toMatchObject({ route: '/chat/new' });
  });
});
