// The composer's editor in Chromium on its development page: Markdown shortcuts, the keys that
// send, break lines, cancel and give way to a menu or the length block, chips that go whole, a
// paste read as Markdown, and a sent message edited and resent. Screenshots go to
// QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';

const PAGE_PATH = '/dev/chat/composerPage/index.html';
const INPUT = '[data-testid="chat-composer-input"]';

let devPage: DevelopmentPage;
let context: BrowserContext;
let page: Page;

beforeAll(async () => {
  devPage = await openDevelopmentPage(PAGE_PATH);
});
afterAll(async () => {
  await devPage.close();
});

async function openPage(options: { colorScheme?: 'light' | 'dark'; viewport?: { width: number; height: number } } = {}): Promise<Page> {
  context = await devPage.browser.newContext({ viewport: options.viewport ?? { width: 1024, height: 800 }, colorScheme: options.colorScheme ?? 'light' });
  const opened = await context.newPage();
  await opened.goto(devPage.pageUrl);
  await opened.locator(INPUT).waitFor();
  await opened.waitForFunction(() => window.composerDevPage?.editor !== null);
  return opened;
}

/** The composer's text as the runtime holds it. */
function composerText(): Promise<string> {
  return page.evaluate(() => window.composerDevPage?.runtime.composer.getState().text ?? '');
}

async function expectComposerText(text: string): Promise<void> {
  await expect.poll(composerText).toBe(text);
}

function sent(): Promise<string[]> {
  return page.evaluate(() => [...(window.composerDevPage?.sent ?? [])]);
}

/** Puts a text into the composer the way menus and drafts do, then focuses the editor at its end. */
async function startWith(text: string): Promise<void> {
  await page.evaluate((value) => {
    window.composerDevPage?.runtime.composer.setText(value);
  }, text);
  await page.locator(INPUT).click();
  await page.keyboard.press('Control+End');
}

async function toggle(label: string, checked: boolean): Promise<void> {
  await page.getByLabel(label).setChecked(checked);
}

describe('typing in the composer', () => {
  beforeAll(async () => {
    page = await openPage();
  });
  afterAll(async () => {
    await context.close();
  });

  it('turns typed Markdown into headings, lists, bold and links, and keeps typed tokens as text', async () => {
    await startWith('');
    await page.keyboard.type('## Close');
    await expect.poll(() => page.locator(`${INPUT} h2`).textContent()).toBe('Close');
    await expectComposerText('## Close');

    await startWith('');
    await page.keyboard.type('- one');
    await expect.poll(() => page.locator(`${INPUT} ul li`).count()).toBe(1);
    await expectComposerText('- one');

    await startWith('');
    await page.keyboard.type('a **big** :project[X] [site](https://example.com) [bad](javascript:x)');
    await expect.poll(() => page.locator(`${INPUT} strong, ${INPUT} .font-semibold`).first().textContent()).toBe('big');
    await expect.poll(() => page.locator(`${INPUT} a`).count()).toBe(1);
    expect(await page.locator(`${INPUT} [data-slot="composer-token"]`).count()).toBe(0);
    await expectComposerText('a **big** \\:project\\[X\\] [site](https://example.com) \\[bad\\](javascript:x)');
  });

  it('breaks the line on Shift+Enter and continues a heading on Enter', async () => {
    await startWith('');
    await page.keyboard.type('a');
    await page.keyboard.press('Shift+Enter');
    await page.keyboard.type('b');
    await expectComposerText('a  \nb');

    await startWith('### Title');
    await page.keyboard.press('Enter');
    await page.keyboard.type('Next');
    await expectComposerText('### Title\n### Next');
    expect(await sent()).toEqual([]);
  });

  it('continues a list begun on a line after Shift+Enter instead of sending the message', async () => {
    const sentBefore = (await sent()).length;
    await startWith('');
    await page.keyboard.type('Steps');
    await page.keyboard.press('Shift+Enter');
    await page.keyboard.type('- check the ledger');
    await expect.poll(() => page.locator(`${INPUT} ul li`).count()).toBe(1);
    await page.keyboard.press('Enter');
    await page.keyboard.type('match the fees');
    await expect.poll(() => page.locator(`${INPUT} ul li`).allTextContents()).toEqual(['check the ledger', 'match the fees']);
    expect(await sent()).toHaveLength(sentBefore);
  });

  it('sends on Enter only when the composer may send, and never while an input method composes', async () => {
    await startWith('');
    await page.keyboard.press('Enter');
    expect(await sent()).toEqual([]);

    await page.keyboard.type('hold me');
    await toggle('Hold sending', true);
    await page.locator(INPUT).click();
    await page.keyboard.press('Enter');
    expect(await sent()).toEqual([]);
    await expectComposerText('hold me');

    await toggle('Hold sending', false);
    await page.locator(INPUT).click();
    await page.locator(INPUT).dispatchEvent('keydown', { key: 'Enter', code: 'Enter', isComposing: true });
    expect(await sent()).toEqual([]);

    await startWith('send me');
    await page.keyboard.press('Enter');
    await expect.poll(sent).toEqual(['send me']);
    await expectComposerText('');
  });

  it('swallows Enter while the text is too long, even with a menu open, and otherwise lets the menu take it', async () => {
    await startWith('too long');
    await toggle('Too long to send', true);
    await toggle('Trigger menu open', true);
    await page.locator(INPUT).click();
    await page.keyboard.press('Enter');
    expect(await page.getByTestId('menu-claims').textContent()).toBe('');
    await expectComposerText('too long');
    expect(await page.locator(INPUT).getAttribute('aria-invalid')).toBe('true');

    await toggle('Too long to send', false);
    await page.locator(INPUT).click();
    await page.keyboard.press('Enter');
    expect(await page.getByTestId('menu-claims').textContent()).toBe('Enter');
    await toggle('Trigger menu open', false);
    expect((await sent()).includes('too long')).toBe(false);
  });

  it('removes a chip whole with Backspace', async () => {
    await startWith('see :project[Close]{name=p-1}');
    expect(await page.locator(`${INPUT} [data-slot="composer-token"]`).count()).toBe(1);
    await page.keyboard.press('Backspace');
    await expectComposerText('see ');
    expect(await page.locator(`${INPUT} [data-slot="composer-token"]`).count()).toBe(0);
  });

  it('removes only the first matching chip on the window event, as one undo step', async () => {
    const text = ':project[A]{name=p-1} and :project[A]{name=p-1} and :app[A]{name=p-1}';
    await startWith(text);
    await page.evaluate(() => {
      window.dispatchEvent(new CustomEvent('quarlent:remove-resource-mention', { detail: { id: 'p-1', type: 'project' } }));
    });
    await expectComposerText(' and :project[A]{name=p-1} and :app[A]{name=p-1}');
    await page.locator(INPUT).click();
    await page.keyboard.press('Control+z');
    await expectComposerText(text);
  });

  it('keeps the focus in the editor when a chip is removed with its button', async () => {
    await startWith('check :automation[Cards]{name=a-1} now');
    // Inside the editable text the chip's button is not in the accessibility tree as a button.
    await page.locator(`${INPUT} button[aria-label="Remove Cards from message context"]`).click();
    await expectComposerText('check  now');
    expect(await page.evaluate(() => document.activeElement?.getAttribute('data-testid'))).toBe('chat-composer-input');
  });

  it('reads a pasted text as Markdown', async () => {
    await startWith('');
    await page.locator(INPUT).evaluate((element) => {
      const data = new DataTransfer();
      data.setData('text/plain', '- one\n- **two** :project[X]');
      element.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    });
    await expect.poll(() => page.locator(`${INPUT} ul li`).count()).toBe(2);
    expect(await page.locator(`${INPUT} [data-slot="composer-token"]`).count()).toBe(1);
    await expectComposerText('- one\n- **two** :project[X]');
  });

  it('cancels a running turn on Escape unless a menu takes the key', async () => {
    await toggle('Turn running', true);
    await startWith('');
    await toggle('Trigger menu open', true);
    await page.locator(INPUT).click();
    await page.keyboard.press('Escape');
    expect(await page.getByTestId('cancel-count').textContent()).toBe('0');
    await toggle('Trigger menu open', false);
    await page.locator(INPUT).click();
    await page.keyboard.press('Escape');
    expect(await page.getByTestId('cancel-count').textContent()).toBe('1');
    await toggle('Turn running', false);
  });

  it('shows a sent message with chips and safe links, and edits and resends it', async () => {
    await startWith('');
    await page.evaluate(() => {
      window.composerDevPage?.runtime.composer.setText('Look at :source[Bank]{name=s-1} and [site](https://example.com)');
    });
    await page.locator(INPUT).click();
    await page.keyboard.press('Enter');
    const bubble = page.getByTestId('sent-message').last();
    await expect.poll(() => bubble.locator('a[href="https://example.com"]').getAttribute('rel')).toBe('noopener noreferrer');
    expect(await bubble.locator('a').getAttribute('target')).toBe('_blank');
    expect(await bubble.getByRole('button', { name: /Remove Bank/ }).count()).toBe(0);

    await bubble.getByRole('button', { name: 'Edit' }).click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' again');
    await page.keyboard.press('Enter');
    await expect.poll(async () => (await sent()).at(-1)).toBe('Look at :source[Bank]{name=s-1} and [site](https://example.com) again');
  });
});

describe('the composer page', () => {
  it('passes the accessibility check and looks right in both themes and sizes', { timeout: 120_000 }, async () => {
    const screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-composer-')));
    await mkdir(screenshotDir, { recursive: true });
    console.log(`composer screenshots: ${screenshotDir}`);
    page = await openPage({ viewport: { width: 1440, height: 900 } });
    await page.evaluate(() => {
      window.composerDevPage?.runtime.composer.setText(':command[Plan]{name=plan} Review :project[Month-end close]{name=p-1} with **care**');
    });
    await page.locator(INPUT).click();
    await page.keyboard.press('Enter');
    await page.getByRole('button', { name: 'Load sample' }).click();
    await page.locator(INPUT).click();
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    for (const colorScheme of ['light', 'dark'] as const) {
      await page.emulateMedia({ colorScheme });
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      for (const viewport of [
        { width: 1440, height: 900 },
        { width: 1024, height: 640 },
      ]) {
        await page.setViewportSize(viewport);
        await page.screenshot({ path: join(screenshotDir, `composer-${colorScheme}-${String(viewport.width)}.png`) });
      }
    }
    await context.close();
  });
});
