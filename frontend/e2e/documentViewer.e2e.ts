// The document viewer in Chromium against the fake server: a project's image, PDF (its first page
// drawn), Markdown and text documents open in the contextual panel; a Markdown document goes
// through the reply renderer, so its script, handler and "javascript:" link run nothing; a failed
// preview recovers with Retry. Screenshots at two window sizes in both themes go to
// QUARLENT_SCREENSHOT_DIR or a new temporary folder, after the accessibility check.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { gradientPng, onePagePdf } from './support/documentFixtures';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 180_000;
const PASSWORD = 'correct horse battery';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-document-viewer-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`document viewer screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

const MARKDOWN = [
  '# Close checklist',
  '',
  'Reconcile **every** bank account before the ledger closes.',
  '',
  '| Account | Owner |',
  '|---|---|',
  '| Operating | Ada |',
  '',
  '<script>window.pwned = 1</script>',
  '<img src="x" onerror="window.pwned = 2">',
  '',
  '[Open the runbook](javascript:window.pwned=3)',
].join('\n');

function projectWithDocuments() {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const user = world.api.addUser({ email: `${crypto.randomUUID()}@example.com`, name: 'Ada Lovelace' });
  world.api.auth.passwords.set(user.id, PASSWORD);
  world.api.auth.addMember(organization.id, user.id, 'owner');
  const project = world.api.projects.add({ organizationId: organization.id, name: 'Month-end close' });
  const add = (path: string, contentType: string, content: Uint8Array<ArrayBuffer>) => world.api.documents.add({ projectId: project.id, path, contentType, content, bytes: content.length });
  return {
    user,
    project,
    image: add('Receipt scan.png', 'image/png', gradientPng(480, 320)),
    pdf: add('Bank statement.pdf', 'application/pdf', onePagePdf('Statement of account')),
    markdown: add('Close checklist.md', 'text/markdown', new TextEncoder().encode(MARKDOWN)),
    text: add('notes.txt', 'text/plain', new TextEncoder().encode('Accruals posted on the 28th.\nFX revaluation pending.')),
  };
}

async function signedInPage(email: string, look: (typeof SCREENSHOT_LOOKS)[number] = SCREENSHOT_LOOKS[0]): Promise<Page> {
  const context = await world.browser.newContext({ ignoreHTTPSErrors: true, colorScheme: look.colorScheme, viewport: look.viewport, reducedMotion: 'reduce' });
  const page = await context.newPage();
  // What the page reports helps tell a renderer that did not load from one that failed.
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') console.log(`page ${message.type()}: ${message.text()}`);
  });
  await page.goto(`${world.pageOrigin}/login`);
  await page.getByPlaceholder('name@company.com').fill(email);
  await page.getByPlaceholder('Your password').fill(PASSWORD);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await page.getByTestId('new-chat-page').waitFor();
  return page;
}

const documentAddress = (projectId: string, documentId: string) => `${world.pageOrigin}/projects/${projectId}?surface=${encodeURIComponent(`document:${documentId}`)}`;

describe('the document viewer', () => {
  it('shows an image, a PDF, a Markdown and a text document, none of it from an element pointing at the API', { timeout: WALK_TIMEOUT_MS }, async () => {
    const seeded = projectWithDocuments();
    const page = await signedInPage(seeded.user.email);

    await page.goto(documentAddress(seeded.project.id, seeded.image.id));
    const image = page.getByRole('img', { name: 'Receipt scan.png' });
    await image.waitFor();
    await expect.poll(() => image.evaluate((element: HTMLImageElement) => element.complete && element.naturalWidth)).toBe(480);
    expect(await image.getAttribute('src')).toMatch(/^blob:/);

    await page.goto(documentAddress(seeded.project.id, seeded.pdf.id));
    const pdf = page.getByRole('region', { name: 'Bank statement.pdf' });
    await pdf.locator('[data-pdf-page="1"][data-drawn]').waitFor({ timeout: 60_000 });
    const inked = await pdf.locator('canvas').first().evaluate((canvas: HTMLCanvasElement) => {
      const pixels = canvas.getContext('2d')?.getImageData(0, 0, canvas.width, canvas.height).data ?? new Uint8ClampedArray();
      let dark = 0;
      for (let index = 0; index < pixels.length; index += 4) if ((pixels[index] ?? 255) < 128) dark += 1;
      return dark;
    });
    expect(inked).toBeGreaterThan(100);
    expect(await page.locator('iframe, embed, object').count()).toBe(0);

    await page.goto(documentAddress(seeded.project.id, seeded.text.id));
    await page.getByText('FX revaluation pending.').waitFor();

    await page.goto(documentAddress(seeded.project.id, seeded.markdown.id));
    await page.getByRole('heading', { name: 'Close checklist', level: 1 }).waitFor();
    await page.getByRole('cell', { name: 'Operating' }).waitFor();
    const link = page.getByText('Open the runbook');
    await link.click();
    const found = await page.evaluate(() => {
      const root = document.querySelector('[data-slot="document-markdown"]');
      return {
        pwned: (window as unknown as { pwned?: number }).pwned ?? null,
        scripts: root?.querySelectorAll('script').length ?? -1,
        handlers: root?.querySelectorAll('[onerror]').length ?? -1,
        javascriptLinks: root?.querySelectorAll('a[href^="javascript" i]').length ?? -1,
      };
    });
    expect(found).toEqual({ pwned: null, scripts: 0, handlers: 0, javascriptLinks: 0 });
    // Nothing on the page points an element at the API: what it shows came through blob: addresses.
    const pointingAtApi = await page.evaluate((apiOrigin) => [...document.querySelectorAll('[src]')].filter((element) => (element.getAttribute('src') ?? '').startsWith(apiOrigin)).length, world.apiOrigin);
    expect(pointingAtApi).toBe(0);
    await page.context().close();
  });

  it('recovers a failed preview with Retry', { timeout: WALK_TIMEOUT_MS }, async () => {
    const seeded = projectWithDocuments();
    world.api.refuseNext('GET', `/projects/${seeded.project.id}/documents/${seeded.text.id}/content`, () => new Response('down', { status: 503 }));
    const page = await signedInPage(seeded.user.email);
    await page.goto(documentAddress(seeded.project.id, seeded.text.id));
    await page.getByText('Preview unavailable').waitFor();
    await page.getByRole('button', { name: 'Retry' }).click();
    await page.getByText('FX revaluation pending.').waitFor();
    await page.context().close();
  });

  it.each(SCREENSHOT_LOOKS)('draws a PDF and a Markdown document at $viewport.width px in the $colorScheme theme', { timeout: WALK_TIMEOUT_MS }, async (look) => {
    const seeded = projectWithDocuments();
    const page = await signedInPage(seeded.user.email, look);
    const name = `${String(look.viewport.width)}-${look.colorScheme}`;
    await page.goto(documentAddress(seeded.project.id, seeded.pdf.id));
    await page.getByRole('region', { name: 'Bank statement.pdf' }).locator('[data-pdf-page="1"][data-drawn]').waitFor({ timeout: 60_000 });
    await page.getByRole('button', { name: 'Download' }).focus();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.screenshot({ path: join(screenshotDir, `document-viewer-pdf-${name}.png`) });
    await page.goto(documentAddress(seeded.project.id, seeded.markdown.id));
    await page.getByRole('heading', { name: 'Close checklist', level: 1 }).waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.screenshot({ path: join(screenshotDir, `document-viewer-markdown-${name}.png`) });
    await page.context().close();
  });
});
