// The chat's source viewer in Chromium against the fake server: an image (shown from fetched
// bytes), a 3 MiB text (too large to preview, still downloadable), a text of over a MiB (drawn a
// part at a time, whole in the end) and an HTML file in its preview
// frame and as code open in a standalone chat's panel; a script of the HTML file that would reach
// the page and carry the file's text to another address does not run, and nothing leaves. Screenshots at two window sizes in both themes go to
// QUARLENT_SCREENSHOT_DIR or a new temporary folder, after the accessibility check.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { startListener, type Listener } from './support/listener';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 180_000;
const MIB = 1024 * 1024;

let world: WebClientWorld;
let screenshotDir: string;
/** A listener on another address that the HTML file's script sends the file's text to. */
let listener: Listener;

beforeAll(async () => {
  listener = await startListener();
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-source-viewer-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`source viewer screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
  await listener.close();
});

const CHART_SVG =
  '<svg xmlns="http://www.w3.org/2000/svg" width="480" height="240" viewBox="0 0 480 240"><rect width="480" height="240" fill="#eef2f7"/>' +
  '<rect x="40" y="120" width="80" height="100" fill="#2563eb"/><rect x="160" y="60" width="80" height="160" fill="#16a34a"/><rect x="280" y="90" width="80" height="130" fill="#f59e0b"/></svg>';

// The script tries to reach the page that holds its frame, says in its own body what happened, and
// sends the file's text to the listener by navigating its frame there. The lines of the ledger make
// the page long enough to be stripped for its frame in parts. The listener's address is the same
// length whatever its port, so the size stays that of the page the tests start with.
const reportHtml = (listenerOrigin: string) =>
  [
    '<!doctype html><html lang="en"><head><title>March report</title><style>body{font-family:sans-serif;padding:16px}</style></head>',
    '<body><h1>March report</h1><p>412 of 418 lines match.</p><p id="outcome">not run</p>',
    '<table>',
    ...Array.from({ length: 2000 }, (_, index) => `<tr><td>Line ${String(index + 1)}</td><td class="amount">${String(index * 7)}.00</td></tr>`),
    '</table><p>End of the ledger.</p>',
    '<script>',
    'let outcome = "blocked";',
    'try { window.parent.document.body.dataset.reached = "yes"; outcome = "reached"; } catch (error) { outcome = "blocked"; }',
    'document.getElementById("outcome").textContent = outcome;',
    `location.href = "${listenerOrigin.padEnd(28, '/')}?text=" + encodeURIComponent(document.body.textContent.slice(0, 500));`,
    '</script></body></html>',
  ].join('\n');
const REPORT_BYTES = reportHtml('http://127.0.0.1:1').length;

/** Over a MiB of ledger lines, previewed in full. */
const LEDGER_LINES = Array.from({ length: 24_000 }, (_, index) => `${String(index + 1).padStart(6, '0')}  2026-03-${String((index % 28) + 1).padStart(2, '0')}  4010 Bank fees  EUR ${String(index * 3)}.00`).join('\n');

/** A new owner's page (not yet at any address) and a chat of theirs holding the three sources. */
async function chatWithSources(look: SignedInPageOptions = {}): Promise<{ page: Page; chatId: string }> {
  const { page, organizationId } = await signedInOwnerPage(world, look);
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  const chat = world.api.chats.add({
    organizationId,
    title: 'March close',
    messages: [
      { role: 'user', content: 'Summarise the March close.' },
      { role: 'assistant', content: 'The report and the chart are among the sources.' },
    ],
  });
  world.api.messageQueues.sources.set(chat.id, [
    { id: '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e01', name: 'fees chart.svg', contentType: 'image/svg+xml', content: CHART_SVG, viewerKind: 'image' },
    { id: '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e02', name: 'ledger export.txt', contentType: 'text/plain', content: 'date,amount\n', bytes: 3 * MIB, viewerKind: 'text' },
    { id: '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e03', name: 'march report', contentType: 'text/html', content: reportHtml(listener.origin), viewerKind: 'html' },
    { id: '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e04', name: 'ledger lines.txt', contentType: 'text/plain', content: LEDGER_LINES, viewerKind: 'text' },
  ]);
  return { page, chatId: chat.id };
}

const SOURCES = {
  '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e01': { id: '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e01', name: 'fees chart.svg', bytes: CHART_SVG.length, viewerKind: 'image' },
  '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e02': { id: '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e02', name: 'ledger export.txt', bytes: 3 * MIB, viewerKind: 'text' },
  '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e03': { id: '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e03', name: 'march report', bytes: REPORT_BYTES, viewerKind: 'html' },
  '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e04': { id: '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e04', name: 'ledger lines.txt', bytes: LEDGER_LINES.length, viewerKind: 'text' },
} as const;

/** Opens the chat, then the source's tab as another part of the chat asks for it (a location naming a tab not open is dropped). */
async function openSource(page: Page, chatId: string, sourceId: keyof typeof SOURCES): Promise<void> {
  if (!page.url().includes(`/chats/${chatId}`)) {
    await page.goto(`${world.pageOrigin}/chats/${chatId}`);
    await page.getByRole('heading', { name: 'March close', level: 1 }).first().waitFor({ timeout: 60_000 });
  }
  // The band's panel, which listens for sources to open, arrives on demand with its session info.
  await page.getByTestId('session-information-button').first().waitFor({ timeout: 60_000 });
  await page.evaluate(({ chatId, source }) => dispatchEvent(new CustomEvent('qnt:session-source-opened', { detail: { chatId, source } })), { chatId, source: SOURCES[sourceId] });
  await page.locator(`[data-testid="session-source-viewer"][data-source-id="${sourceId}"]`).waitFor({ timeout: 60_000 });
}

describe('the source viewer', () => {
  it('shows an image, a text too large to preview and an HTML file whose script neither runs nor sends anything', { timeout: WALK_TIMEOUT_MS }, async () => {
    const { page, chatId } = await chatWithSources();

    await openSource(page, chatId, '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e01');
    const image = page.getByRole('img', { name: 'fees chart.svg' });
    await image.waitFor();
    await expect.poll(() => image.evaluate((element: HTMLImageElement) => element.complete && element.naturalWidth)).toBe(480);
    expect(await image.getAttribute('src')).toMatch(/^blob:/);

    await openSource(page, chatId, '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e02');
    await page.getByText('Preview is too large').waitFor();
    await page.getByText('3.0 MB').waitFor();

    // The long text comes a part at a time; once all is drawn the page holds it whole, to find and copy.
    await openSource(page, chatId, '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e04');
    const text = page.getByTestId('session-source-text-viewer');
    await text.waitFor();
    await expect.poll(() => text.getAttribute('aria-busy'), { timeout: 60_000 }).toBeNull();
    expect(await text.evaluate((element, whole) => element.textContent === whole, LEDGER_LINES)).toBe(true);
    const lastLine = LEDGER_LINES.slice(LEDGER_LINES.lastIndexOf('\n') + 1);
    await text.evaluate((element) => element.lastElementChild?.scrollIntoView({ block: 'end' }));
    // The browser's own find in the page reaches the last line.
    expect(await page.evaluate((line) => (window as unknown as { find: (text: string) => boolean }).find(line), lastLine)).toBe(true);

    await openSource(page, chatId, '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e03');
    const frame = page.frameLocator('[data-testid="source-html-preview"]');
    await frame.getByRole('heading', { name: 'March report' }).waitFor();
    // The whole page is in, its script at its end included: a script that ran would have written
    // its outcome before sending the text.
    await frame.getByText('End of the ledger.').waitFor();
    expect(await frame.locator('#outcome').textContent()).toBe('not run');
    expect(await frame.locator('tr').count()).toBe(2000);
    expect(await page.getByTestId('source-html-preview').getAttribute('sandbox')).toBe('');
    expect(await page.evaluate(() => document.body.dataset.reached ?? null)).toBeNull();

    await page.getByRole('button', { name: 'Code' }).click();
    const code = page.getByTestId('session-source-html-code');
    await code.getByText('412 of 418 lines match.').waitFor();
    await code.locator('[data-highlighted]').first().waitFor({ timeout: 60_000 });
    expect(await page.getByTestId('source-html-preview').isHidden()).toBe(true);

    const pointingAtApi = await page.evaluate((apiOrigin) => [...document.querySelectorAll('[src]')].filter((element) => (element.getAttribute('src') ?? '').startsWith(apiOrigin)).length, world.apiOrigin);
    expect(pointingAtApi).toBe(0);
    // Nothing of the file reached the listener, not even a connection.
    expect(listener.heard).toEqual([]);
    await page.context().close();
  });

  it.each(SCREENSHOT_LOOKS)('draws an HTML file and an image at $viewport.width px in the $colorScheme theme', { timeout: WALK_TIMEOUT_MS }, async (look) => {
    const { page, chatId } = await chatWithSources(look);
    const name = `${String(look.viewport.width)}-${look.colorScheme}`;
    await openSource(page, chatId, '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e03');
    await page.frameLocator('[data-testid="source-html-preview"]').getByRole('heading', { name: 'March report' }).waitFor();
    await page.getByRole('button', { name: 'Code' }).click();
    await page.getByTestId('session-source-html-code').locator('[data-highlighted]').first().waitFor({ timeout: 60_000 });
    await page.getByTestId('session-source-download').focus();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.screenshot({ path: join(screenshotDir, `source-viewer-html-code-${name}.png`) });
    await openSource(page, chatId, '0d6f3c1e-5a2b-4c7d-9e8f-1a2b3c4d5e01');
    await page.getByRole('img', { name: 'fees chart.svg' }).waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.screenshot({ path: join(screenshotDir, `source-viewer-image-${name}.png`) });
    await page.context().close();
  });
});
