// Global search and feedback reports in Chromium against the fake server: Ctrl+J searches, the
// arrows walk the results, the Documents tab pages with Down and Enter opens a document; Ctrl+Alt+F
// over the create-project dialog takes a screenshot of that dialog and the report reaches the
// server with its payload and "screenshot.png". Both dialogs pass the accessibility check at two
// window sizes in both themes; their screenshots go to QUARLENT_SCREENSHOT_DIR or a temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 180_000;
const PASSWORD = 'correct horse battery';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-search-feedback-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`search and feedback screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

/** A user of one organization whose search finds a session, a folder and five documents. */
function newUser() {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const user = world.api.addUser({ email: `${crypto.randomUUID()}@example.com`, name: 'Ada Lovelace' });
  world.api.auth.passwords.set(user.id, PASSWORD);
  world.api.auth.addMember(organization.id, user.id, 'owner');
  // The first page's load-more row lies below the panel's fold, so only Down asks for more.
  world.api.search.pageSize = 12;
  world.api.search.add(
    organization.id,
    { kind: 'session', id: 's1', name: 'Bank reconciliation chat', context: 'Month-end close' },
    { kind: 'project', id: 'p1', name: 'Bank operations' },
    { kind: 'folder', id: 'f1', name: 'bank', projectId: 'p1', path: 'bank' },
    ...Array.from({ length: 20 }, (_, index) => ({
      kind: 'document',
      id: `d${String(index + 1)}`,
      name: `bank-statement-${String(index + 1).padStart(2, '0')}.pdf`,
      projectId: 'p1',
      context: 'Bank operations',
      snippet: `Statement of the main account, period ${String(index + 1)}`,
    })),
  );
  return user;
}

async function openPage(theme: 'light' | 'dark' = 'light', viewport = { width: 1440, height: 900 }): Promise<Page> {
  const context = await world.browser.newContext({ ignoreHTTPSErrors: true, colorScheme: theme, viewport, reducedMotion: 'reduce' });
  return context.newPage();
}

async function signIn(page: Page, email: string): Promise<void> {
  await page.goto(`${world.pageOrigin}/login`);
  await page.getByPlaceholder('name@company.com').fill(email);
  await page.getByPlaceholder('Your password').fill(PASSWORD);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await page.getByTestId('new-chat-page').waitFor();
}

const activeOption = (page: Page) => page.getByRole('combobox', { name: 'Search' }).getAttribute('aria-activedescendant');

describe('global search', () => {
  it(
    'finds, walks, pages and opens a document from the keyboard',
    async () => {
      const user = newUser();
      const page = await openPage();
      await signIn(page, user.email);
      await page.keyboard.press('Control+j');
      const dialog = page.getByRole('dialog', { name: 'Search workspace' });
      await dialog.waitFor();
      const input = dialog.getByRole('combobox', { name: 'Search' });
      await expect.poll(() => input.evaluate((element) => element === document.activeElement)).toBe(true);
      await input.pressSequentially('bank');
      await expect.poll(() => dialog.getByRole('option', { name: /bank/i }).count()).toBe(14);
      expect(await dialog.getByRole('option').allTextContents()).not.toContain('bank');

      await page.keyboard.press('ArrowDown');
      await expect.poll(() => activeOption(page)).toBe('global-search-result-project-p1');
      await page.keyboard.press('ArrowDown');
      await expect.poll(() => activeOption(page)).toBe('global-search-result-document-d1');

      await dialog.getByRole('tab', { name: 'Documents' }).click();
      await input.focus();
      for (let step = 0; step < 11; step += 1) await page.keyboard.press('ArrowDown');
      await expect.poll(() => activeOption(page)).toBe('global-search-result-document-d12');
      // Down on the last loaded document, or its load-more row scrolled into view beside it, asks
      // for the next page from the twelve received; the highlight stays until Down moves it.
      await page.keyboard.press('ArrowDown');
      await expect.poll(() => dialog.getByRole('option', { name: /bank-statement/ }).count()).toBe(20);
      expect(world.api.search.requests.at(-1)?.toString()).toBe('q=bank&kind=document&offset=12');
      if ((await activeOption(page)) === 'global-search-result-document-d12') await page.keyboard.press('ArrowDown');
      await expect.poll(() => activeOption(page)).toBe('global-search-result-document-d13');
      await page.keyboard.press('Enter');
      await expect.poll(() => new URL(page.url()).pathname + new URL(page.url()).search).toBe('/projects/p1?surface=document%3Ad13');
      expect(await dialog.isVisible()).toBe(false);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );
});

describe('feedback reports', () => {
  it(
    'captures the create-project dialog in front and sends the report with "screenshot.png"',
    async () => {
      const user = newUser();
      const page = await openPage();
      await signIn(page, user.email);
      await page.goto(`${world.pageOrigin}/projects`);
      await page.getByTestId('projects-page').locator('header').getByRole('button', { name: 'New project' }).click();
      const createDialog = page.getByRole('dialog', { name: 'Create project' });
      await createDialog.waitFor();
      const createWidth = await createDialog.evaluate((element) => element.getBoundingClientRect().width);

      const pageMessages: string[] = [];
      page.on('console', (message) => pageMessages.push(message.text()));
      await page.keyboard.press('Control+Alt+f');
      const dialog = page.getByRole('dialog', { name: 'Send feedback' });
      await dialog.waitFor();
      // What the page said, should the screenshot be missing.
      await expect.poll(async () => ((await dialog.getByRole('img').count()) > 0 ? 'shown' : `${await dialog.innerText()} ${pageMessages.join(' | ')}`)).toBe('shown');
      const preview = dialog.getByRole('img', { name: 'Screenshot of the current screen' });
      await preview.waitFor();
      await expect.poll(() => preview.evaluate((image: HTMLImageElement) => image.naturalWidth)).toBeGreaterThan(0);
      // The picture is of the dialog in front, not of the 1440 px page behind it.
      const width = await preview.evaluate((image: HTMLImageElement) => image.naturalWidth);
      expect(Math.abs(width - createWidth)).toBeLessThanOrEqual(2);

      await dialog.getByRole('textbox', { name: 'Describe the issue' }).fill('The create dialog cuts off the description');
      await dialog.getByRole('button', { name: 'Send' }).click();
      await page.getByText('#FB-0001').waitFor();
      const report = world.api.feedbackReports.reports.at(-1);
      expect(report?.parts.map((part) => [part.name, part.fileName, part.type])).toEqual([
        ['payload', null, 'text/plain'],
        ['screenshot', 'screenshot.png', 'image/png'],
      ]);
      const payload = report?.payload as { description: string; context: Record<string, unknown>; diagnostics: unknown[] };
      expect(payload.description).toBe('The create dialog cuts off the description');
      expect(payload.context).toMatchObject({ route: '/projects', viewport: { w: 1440, h: 900 }, theme: 'light' });
      expect(payload.context.buildVersion).not.toBe('dev');
      expect(report?.correlationId).toBe(payload.context.correlationId);
      expect(Array.isArray(payload.diagnostics)).toBe(true);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );
});

describe('the dialogs’ looks', () => {
  it(
    'passes the accessibility check at two sizes in both themes',
    async () => {
      const user = newUser();
      for (const theme of ['light', 'dark'] as const) {
        for (const viewport of [
          { width: 1440, height: 900 },
          { width: 1024, height: 640 },
        ]) {
          const page = await openPage(theme, viewport);
          await signIn(page, user.email);
          await page.keyboard.press('Control+j');
          const search = page.getByRole('dialog', { name: 'Search workspace' });
          await search.getByRole('combobox', { name: 'Search' }).pressSequentially('bank');
          await expect.poll(() => search.getByRole('option', { name: /bank/i }).count()).toBe(14);
          await page.keyboard.press('ArrowDown');
          const size = `${String(viewport.width)}x${String(viewport.height)}`;
          await page.screenshot({ path: join(screenshotDir, `search-${theme}-${size}.png`) });
          expect(await seriousAccessibilityViolations(page)).toEqual([]);
          await page.keyboard.press('Escape');
          await search.waitFor({ state: 'hidden' });

          await page.keyboard.press('Control+Alt+f');
          const feedback = page.getByRole('dialog', { name: 'Send feedback' });
          await feedback.getByRole('img').waitFor();
          await feedback.getByRole('textbox', { name: 'Describe the issue' }).fill('Totals differ');
          await page.screenshot({ path: join(screenshotDir, `feedback-${theme}-${size}.png`) });
          expect(await seriousAccessibilityViolations(page)).toEqual([]);
          await page.context().close();
        }
      }
    },
    WALK_TIMEOUT_MS * 2,
  );
});
