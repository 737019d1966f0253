// Ask mode in Chromium, on the annotation development page built for production: a comment about a
// picked cell is kept in this browser and found again after a reload, four comments disable the
// toggle with the limit tooltip, the unsaved new chat's comments follow the chat once it exists,
// another owner never sees them, and the page with the comment popover and pending comments passes
// the accessibility check and is pictured at two window sizes, light and dark. Screenshots go to
// QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { BrowserContext, BrowserContextOptions, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';

const PAGE_PATH = '/dev/chat/annotationsPage/index.html';
const SAVED = 'Draft saved in this browser';
const LIMIT = 'You can send a maximum of 4 annotations per message.';
const OWNER = 'dev-user:dev-org';
const NEW_CHAT_KEY = `${OWNER}:chat:new`;
const CLAIMED_KEY = `${OWNER}:chat:chat-dev-7`;

let devPage: DevelopmentPage;
let screenshotDir: string;

beforeAll(async () => {
  devPage = await openDevelopmentPage(PAGE_PATH);
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-annotations-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`annotation screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await devPage.close();
});

async function openPage(query = '', options: BrowserContextOptions = {}): Promise<{ context: BrowserContext; page: Page }> {
  const context = await devPage.browser.newContext({ viewport: { width: 1440, height: 900 }, ...options });
  const page = await context.newPage();
  await page.goto(`${devPage.pageUrl}${query}`);
  await page.getByTestId('annotate-surface').waitFor();
  return { context, page };
}

const toggle = (page: Page) => page.getByTestId('annotate-surface');
const cards = (page: Page) => page.getByTestId('annotation-composer-card');
const commentInput = (page: Page) => page.getByTestId('annotation-comment-input');

/** Turns ask mode on when it is off, picks the cell and writes the comment. */
async function commentOn(page: Page, cell: string, comment: string): Promise<void> {
  if ((await toggle(page).getAttribute('aria-pressed')) !== 'true') await toggle(page).click();
  await page.getByTestId('annotation-guidance').waitFor();
  await page.locator(`[data-cell="${cell}"]`).click();
  await expect.poll(() => commentInput(page).evaluate((input) => input === document.activeElement)).toBe(true);
  await commentInput(page).fill(comment);
}

/** The keys of the drafts database, as the page's IndexedDB holds them. */
function storedKeys(page: Page): Promise<string[]> {
  return page.evaluate(
    () =>
      new Promise<string[]>((resolve, reject) => {
        const opening = indexedDB.open('quarlent.annotation-drafts');
        opening.onerror = () => reject(new Error('the drafts database did not open'));
        opening.onsuccess = () => {
          const database = opening.result;
          if (!database.objectStoreNames.contains('conversations')) {
            database.close();
            resolve([]);
            return;
          }
          const request = database.transaction('conversations').objectStore('conversations').getAllKeys();
          request.onsuccess = () => {
            database.close();
            resolve(request.result.map(String).sort());
          };
          request.onerror = () => reject(new Error('the drafts database could not be read'));
        };
      }),
  );
}

/** Waits until the last change is written (the status says so and no write runs). */
async function savedInBrowser(page: Page): Promise<void> {
  await page.getByText(SAVED).waitFor();
}

describe('ask mode in a browser', () => {
  it('keeps a comment in this browser across a reload', async () => {
    const { context, page } = await openPage();
    await commentOn(page, 'North-Revenue', 'Why did the north grow so much?');
    await savedInBrowser(page);
    expect(await cards(page).textContent()).toContain('Quarterly sales · Celda Revenue · fila North');

    await page.reload();
    await cards(page).filter({ hasText: 'Why did the north grow so much?' }).waitFor();
    await page.getByText(SAVED).waitFor();
    expect(await toggle(page).getAttribute('aria-pressed')).toBe('false');
    expect(await storedKeys(page)).toEqual([NEW_CHAT_KEY]);

    // Removing the last comment removes the record.
    await page.getByRole('button', { name: 'Remove annotation' }).click();
    await expect.poll(() => storedKeys(page)).toEqual([]);
    await context.close();
  });

  it('disables the toggle with the limit tooltip at four comments', async () => {
    const { context, page } = await openPage();
    const cells = ['North-Revenue', 'South-Margin', 'East-Region', 'West-Revenue'];
    for (const [index, cell] of cells.entries()) {
      await commentOn(page, cell, `Comment ${String(index + 1)}`);
      if (index < cells.length - 1) await page.getByRole('button', { name: 'Ask another' }).click();
    }
    await expect.poll(() => page.getByTestId('annotation-count').textContent()).toBe('4');
    expect(await page.getByRole('button', { name: 'Ask another' }).getAttribute('title')).toBe(LIMIT);
    expect(await page.getByRole('button', { name: 'Ask another' }).isDisabled()).toBe(true);

    await page.getByTestId('annotation-comment-close').click();
    await page.getByText('4 annotations · Sent together').waitFor();
    expect(await cards(page).count()).toBe(4);
    expect(await toggle(page).isDisabled()).toBe(true);

    // The focusable wrapper stands for the disabled button and still shows the tooltip.
    const trigger = page.getByTestId('annotate-surface-tooltip-trigger');
    expect(await trigger.getAttribute('aria-disabled')).toBe('true');
    expect(await trigger.getAttribute('aria-label')).toBe('Ask about');
    await trigger.focus();
    await page.getByRole('tooltip').filter({ hasText: LIMIT }).waitFor();

    // The limit holds after a reload, when the drafts come back from storage.
    await savedInBrowser(page);
    await page.reload();
    await expect.poll(() => cards(page).count()).toBe(4);
    expect(await toggle(page).isDisabled()).toBe(true);
    await context.close();
  });

  it('moves the new chat’s comments to the chat once it exists, for its owner only', async () => {
    const { context, page } = await openPage();
    await commentOn(page, 'East-Margin', 'Is this margin after fees?');
    await page.keyboard.press('Escape');
    await savedInBrowser(page);
    expect(await storedKeys(page)).toEqual([NEW_CHAT_KEY]);

    await page.getByRole('button', { name: 'Create the chat' }).click();
    await page.getByText('Chat chat-dev-7 created').waitFor();
    await expect.poll(() => storedKeys(page)).toEqual([CLAIMED_KEY]);

    await page.goto(`${devPage.pageUrl}?scope=chat:chat-dev-7`);
    await cards(page).filter({ hasText: 'Is this margin after fees?' }).waitFor();
    await page.getByText(SAVED).waitFor();

    // The new chat starts empty again, and another owner sees nothing of the chat's.
    await page.goto(devPage.pageUrl);
    await expect.poll(() => toggle(page).isDisabled()).toBe(false);
    expect(await cards(page).count()).toBe(0);
    await page.goto(`${devPage.pageUrl}?scope=chat:chat-dev-7&owner=other-user:dev-org`);
    // Restoring keeps the toggle disabled; once it is enabled the owner's record has been read.
    await expect.poll(() => toggle(page).isDisabled()).toBe(false);
    expect(await cards(page).count()).toBe(0);
    await context.close();
  });

  it('leaves ask mode on Escape, keeping a commented draft and dropping an empty one', async () => {
    const { context, page } = await openPage();
    await commentOn(page, 'South-Revenue', 'Check the south');
    await page.keyboard.press('Escape');
    await cards(page).filter({ hasText: 'Check the south' }).waitFor();
    expect(await toggle(page).getAttribute('aria-pressed')).toBe('false');
    expect(await page.getByTestId('annotation-comment').count()).toBe(0);

    await commentOn(page, 'West-Margin', '');
    await page.keyboard.press('Escape');
    await expect.poll(() => toggle(page).getAttribute('aria-pressed')).toBe('false');
    expect(await cards(page).count()).toBe(1);
    await context.close();
  });

  it.each(SCREENSHOT_LOOKS)('shows the comment popover and pending comments at $viewport.width×$viewport.height, $colorScheme', async ({ colorScheme, viewport }) => {
    const { context, page } = await openPage('', { viewport, colorScheme });
    await commentOn(page, 'North-Revenue', 'Why did the north grow so much?');
    await page.getByRole('button', { name: 'Ask another' }).click();
    await commentOn(page, 'South-Margin', 'Is this margin after fees?');
    await savedInBrowser(page);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.screenshot({ path: join(screenshotDir, `annotations-${String(viewport.width)}x${String(viewport.height)}-${colorScheme}.png`) });
    await context.close();
  });
});
