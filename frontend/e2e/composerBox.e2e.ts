// The composer box in Chromium, on the thread's development page built for production: Enter
// sends, a long paste becomes an attached text file, a message over the length limit cannot be
// sent, the draft of a chat survives a reload, and screenshots of the box with a pasted file and
// with the length warning, and of the new conversation's welcome, at two window sizes, light and
// dark. Screenshots go to
// QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { BrowserContext, BrowserContextOptions, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';
import { openThreadDevPage } from './support/threadDevPage';

const PAGE_PATH = '/dev/chat/threadPage/index.html';
const INPUT = '[data-testid="chat-composer-input"]';

let devPage: DevelopmentPage;
let screenshotDir: string;

beforeAll(async () => {
  devPage = await openDevelopmentPage(PAGE_PATH);
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-composer-box-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`composer box screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await devPage.close();
});

async function openThread(query: string, options: BrowserContextOptions = {}): Promise<{ context: BrowserContext; page: Page }> {
  const opened = await openThreadDevPage(devPage, query, options);
  await opened.page.locator(INPUT).waitFor();
  return opened;
}

/** Pastes plain text into the composer's input as the clipboard would. */
async function pasteText(page: Page, text: string): Promise<void> {
  await page.locator(INPUT).evaluate((input, pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    input.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

async function composerText(page: Page): Promise<string> {
  return (await page.locator(INPUT).textContent()) ?? '';
}

describe('the composer box in a browser', () => {
  it('sends on Enter and shows the message in the thread', async () => {
    const { context, page } = await openThread('state=welcome');
    await page.locator(INPUT).click();
    await page.keyboard.type('Compare the March ledger');
    await page.keyboard.press('Enter');
    await page.locator('[data-slot="user-message"]', { hasText: 'Compare the March ledger' }).waitFor();
    expect(await composerText(page)).toBe('');
    await context.close();
  }, 60_000);

  it('attaches a long paste as a text file and pastes a shorter one as text', async () => {
    const { context, page } = await openThread('state=welcome');
    await page.locator(INPUT).click();
    await pasteText(page, 'short line');
    await page.waitForFunction((selector) => document.querySelector(selector)?.textContent === 'short line', INPUT);
    await pasteText(page, 'ledger '.repeat(1_500));
    const chip = page.getByRole('list', { name: '1 attached file' }).getByText(/^pasted-text-\d{8}-\d{4}-\d{1,2}\.txt$/);
    await chip.waitFor();
    expect(await composerText(page)).toBe('short line');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await context.close();
  }, 60_000);

  it('cannot send a message of 20,001 characters, and can once it is shortened', async () => {
    const { context, page } = await openThread('state=welcome');
    await page.locator(INPUT).click();
    await page.keyboard.insertText('x'.repeat(20_001));
    const warning = page.getByRole('alert').filter({ hasText: 'This message is over 20,000 characters. Shorten it to send.' });
    await warning.waitFor();
    expect(await page.getByTestId('chat-composer-length').textContent()).toBe('20,001 / 20,000');
    expect(await page.getByRole('button', { name: 'Send message' }).isDisabled()).toBe(true);
    expect(await page.locator(INPUT).getAttribute('aria-invalid')).toBe('true');
    await page.keyboard.press('Enter');
    expect(await page.locator('[data-slot="user-message"]').count()).toBe(0);
    expect((await composerText(page)).length).toBe(20_001);
    await page.keyboard.press('Backspace');
    await warning.waitFor({ state: 'detached' });
    expect(await page.getByRole('button', { name: 'Send message' }).isEnabled()).toBe(true);
    await context.close();
  }, 90_000);

  it('keeps a chat’s draft across a reload', async () => {
    const { context, page } = await openThread('state=welcome&chat=chat-7');
    await page.locator(INPUT).click();
    await page.keyboard.type('Draft for April');
    await page.waitForFunction(() => sessionStorage.getItem('quarlent:composer-draft:chat-7') === 'Draft for April');
    await page.reload();
    await page.locator(INPUT).waitFor();
    await page.waitForFunction((selector) => document.querySelector(selector)?.textContent === 'Draft for April', INPUT);
    await context.close();
  }, 60_000);

  const shots = [
    { width: 1440, height: 900, colorScheme: 'light' as const },
    { width: 1440, height: 900, colorScheme: 'dark' as const },
    { width: 1024, height: 640, colorScheme: 'light' as const },
    { width: 1024, height: 640, colorScheme: 'dark' as const },
  ];
  it.each(shots)('is pictured at $width×$height, $colorScheme', async ({ width, height, colorScheme }) => {
    const { context, page } = await openThread('turns=2', { viewport: { width, height }, colorScheme });
    await page.locator(INPUT).click();
    await pasteText(page, 'ledger '.repeat(1_500));
    await page.getByRole('list', { name: '1 attached file' }).waitFor();
    await page.keyboard.insertText(`Reconcile the attached lines. ${'x'.repeat(20_000)}`);
    await page.getByRole('alert').filter({ hasText: 'Shorten it to send.' }).waitFor();
    await page.screenshot({ path: join(screenshotDir, `composer-box-${String(width)}x${String(height)}-${colorScheme}.png`) });
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await context.close();
  }, 90_000);

  it.each(shots)('shows the welcome above an empty conversation at $width×$height, $colorScheme', async ({ width, height, colorScheme }) => {
    const { context, page } = await openThread('state=welcome', { viewport: { width, height }, colorScheme });
    await page.getByRole('heading', { level: 1, name: 'What do you want to build today?' }).waitFor();
    await page.screenshot({ path: join(screenshotDir, `welcome-${String(width)}x${String(height)}-${colorScheme}.png`) });
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await context.close();
  }, 60_000);
});
