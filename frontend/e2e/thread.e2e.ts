// The thread view in Chromium, on its development page built for production (fixture messages and
// a scripted live turn): the skeleton before the conversation, a live turn that ticks "Working for" and settles to
// "Worked for", a turn that streams into a long thread staying in view until the user scrolls up,
// "Scroll to bottom", a location fragment that centres a message, the composer's glide when the
// first message appears, the floating composer's focus, and screenshots of the loading, welcome,
// streaming and floating states. Screenshots go to QUARLENT_SCREENSHOT_DIR, or to a new temporary
// folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { BrowserContext, BrowserContextOptions, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';
import { openThreadDevPage } from './support/threadDevPage';

const PAGE_PATH = '/dev/chat/threadPage/index.html';

let devPage: DevelopmentPage;
let screenshotDir: string;

beforeAll(async () => {
  devPage = await openDevelopmentPage(PAGE_PATH);
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-thread-page-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`thread page screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await devPage.close();
});

function openThread(query: string, options: BrowserContextOptions = {}): Promise<{ context: BrowserContext; page: Page }> {
  return openThreadDevPage(devPage, query, options);
}

/** How far the thread's viewport is from its bottom, in pixels. */
function distanceFromBottom(page: Page): Promise<number> {
  return page.evaluate(() => {
    const viewport = document.querySelector('[data-slot="thread-viewport"]');
    return viewport ? viewport.scrollHeight - viewport.scrollTop - viewport.clientHeight : Number.NaN;
  });
}

const viewportOf = (page: Page) => page.locator('[data-slot="thread-viewport"]');

describe('the thread in a browser', () => {
  it('shows the skeleton while the conversation loads, then the conversation', async () => {
    const { context, page } = await openThread('state=loading&turns=3');
    await page.getByRole('status', { name: 'Loading conversation' }).waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.evaluate(() => window.threadDev?.finishLoading());
    await page.getByText('Question 3: how do the ledger and the bank statement compare this month?').waitFor();
    expect(await page.getByRole('status', { name: 'Loading conversation' }).count()).toBe(0);
    await context.close();
  }, 60_000);

  it('streams a sent message’s turn, ticking "Working for" and settling to "Worked for"', async () => {
    const { context, page } = await openThread('turns=2');
    const input = page.getByRole('textbox', { name: 'Message for the agent' });
    await input.fill('How do March and April compare?');
    await input.press('Enter');
    await expect.poll(() => input.textContent()).toBe('');
    const working = page.getByRole('button', { name: /^Working for \d+s$/ });
    await working.waitFor();
    const first = await working.textContent();
    await expect.poll(() => working.textContent()).not.toBe(first);
    await page.getByRole('status', { name: 'Working…' }).waitFor();
    await page.getByText('Shall I draft the adjusting entries?').waitFor();
    await page.getByRole('button', { name: /^Worked for \d+s$/ }).last().waitFor({ timeout: 15_000 });
    await expect.poll(() => page.locator('[data-slot="working-footer"]').count()).toBe(0);
    await context.close();
  }, 60_000);

  it('keeps a turn streaming into a 200-message thread in view until the user scrolls up; "Scroll to bottom" or scrolling back down brings it back', async () => {
    const { context, page } = await openThread('turns=100', { reducedMotion: 'no-preference' });
    const scrollToBottom = page.getByRole('button', { name: 'Scroll to bottom' });
    await expect.poll(() => distanceFromBottom(page)).toBeLessThan(2);
    const heightAtStart = await viewportOf(page).evaluate((element) => element.scrollHeight);
    // Streams for longer than the test can take on a busy machine: every step below needs it growing.
    await page.evaluate(() => void window.threadDev?.stream(40, 600));
    await expect.poll(() => viewportOf(page).evaluate((element) => element.scrollHeight)).toBeGreaterThan(heightAtStart + 300);
    await expect.poll(() => distanceFromBottom(page)).toBeLessThan(80);
    expect(await scrollToBottom.isVisible()).toBe(false);

    await page.mouse.move(720, 400);
    await page.mouse.wheel(0, -800);
    // Past the wheel's own distance: the stream grows below the place the user scrolled to.
    await expect.poll(() => distanceFromBottom(page)).toBeGreaterThan(900);
    // The stream goes on below while the place the user scrolled to stays put.
    const scrollTop = await viewportOf(page).evaluate((element) => element.scrollTop);
    const height = await viewportOf(page).evaluate((element) => element.scrollHeight);
    await expect.poll(() => viewportOf(page).evaluate((element) => element.scrollHeight)).toBeGreaterThan(height + 100);
    expect(Math.abs((await viewportOf(page).evaluate((element) => element.scrollTop)) - scrollTop)).toBeLessThanOrEqual(1);
    await scrollToBottom.click();
    await expect.poll(() => distanceFromBottom(page)).toBeLessThan(80);
    await expect.poll(() => scrollToBottom.isVisible()).toBe(false);

    // Scrolled up and back down to the end by hand, the view follows the stream again. The click
    // left the pointer on the button, which shows again once the view leaves the end: the wheel
    // goes over the messages.
    await page.mouse.move(720, 400);
    await page.mouse.wheel(0, -800);
    await expect.poll(() => scrollToBottom.isVisible()).toBe(true);
    await page.mouse.wheel(0, 5_000);
    await expect.poll(() => scrollToBottom.isVisible()).toBe(false);
    const followedFrom = await viewportOf(page).evaluate((element) => element.scrollHeight);
    await expect.poll(() => viewportOf(page).evaluate((element) => element.scrollHeight)).toBeGreaterThan(followedFrom + 100);
    await expect.poll(() => distanceFromBottom(page)).toBeLessThan(80);
    await context.close();
  }, 180_000);

  it('centres the message that the location fragment names, on opening and after a fragment change', async () => {
    const centreOffset = (page: Page, id: string) =>
      page.evaluate((elementId) => {
        const viewport = document.querySelector('[data-slot="thread-viewport"]')?.getBoundingClientRect();
        const target = document.getElementById(elementId)?.getBoundingClientRect();
        if (!viewport || !target) return Number.NaN;
        return Math.abs(target.top + target.height / 2 - (viewport.top + viewport.height / 2));
      }, id);
    const probe = await openThread('turns=100');
    const ids = await probe.page.evaluate(() => window.threadDev?.messageIds() ?? []);
    await probe.context.close();
    const [middle, earlier] = [ids[99], ids[41]];
    expect(middle).toMatch(/^assistant-/);
    expect(earlier).toMatch(/^assistant-/);

    const context = await devPage.browser.newContext({ viewport: { width: 1440, height: 900 }, reducedMotion: 'reduce' });
    const page = await context.newPage();
    await page.goto(`${devPage.pageUrl}?turns=100#message-${middle ?? ''}`);
    await expect.poll(() => centreOffset(page, `message-${middle ?? ''}`)).toBeLessThan(40);
    await page.evaluate((id) => (window.location.hash = `message-${id}`), earlier ?? '');
    await expect.poll(() => centreOffset(page, `message-${earlier ?? ''}`)).toBeLessThan(40);
    await context.close();
  }, 60_000);

  it.each([
    { motion: 'no-preference', glides: true },
    { motion: 'reduce', glides: false },
  ] as const)('lets the composer glide when the first message appears: $glides with motion "$motion"', async ({ motion, glides }) => {
    const context = await devPage.browser.newContext({ viewport: { width: 1440, height: 900 }, reducedMotion: motion });
    const page = await context.newPage();
    // Counts the animations started on the composer area.
    await page.addInitScript(() => {
      const counted = window as unknown as { composerGlides: number };
      const { animate } = Element.prototype as { animate: (this: Element, ...args: Parameters<Element['animate']>) => Animation };
      counted.composerGlides = 0;
      Element.prototype.animate = function (this: Element, ...args: Parameters<Element['animate']>) {
        if (this.getAttribute('data-slot') === 'thread-composer-area') counted.composerGlides += 1;
        return animate.apply(this, args);
      };
    });
    await page.goto(`${devPage.pageUrl}?state=welcome`);
    const input = page.getByRole('textbox', { name: 'Message for the agent' });
    await input.fill('How do March and April compare?');
    await input.press('Enter');
    await page.getByText('How do March and April compare?').waitFor();
    // The input keeps the focus as the composer moves below the messages.
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-slot'))).toBe('composer-input');
    expect(await page.evaluate(() => (window as unknown as { composerGlides: number }).composerGlides)).toBe(glides ? 1 : 0);
    await context.close();
  }, 60_000);

  it('moves the focus from the floating composer to the pill and back to the input', async () => {
    const { context, page } = await openThread('turns=3&floating=1');
    await page.getByRole('textbox', { name: 'Message for the agent' }).fill('A draft for later');
    await page.getByRole('button', { name: 'Collapse chat composer' }).click();
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Open chat composer, draft ready');
    await page.keyboard.press('Enter');
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-slot'))).toBe('composer-input');
    expect(await page.evaluate(() => document.activeElement?.closest('[inert]') ?? null)).toBeNull();
    await context.close();
  }, 60_000);
});

const LOOKS = [
  { colorScheme: 'light', viewport: { width: 1440, height: 900 } },
  { colorScheme: 'light', viewport: { width: 1024, height: 640 } },
  { colorScheme: 'dark', viewport: { width: 1440, height: 900 } },
  { colorScheme: 'dark', viewport: { width: 1024, height: 640 } },
] as const;

/** Opens the page in one state; answers once it shows what the screenshot is of. */
const STATES: Record<string, { query: string; ready: (page: Page) => Promise<void> }> = {
  loading: { query: 'state=loading', ready: (page) => page.getByRole('status', { name: 'Loading conversation' }).waitFor() },
  welcome: { query: 'state=welcome', ready: (page) => page.getByRole('heading', { name: 'What do you want to build today?' }).waitFor() },
  streaming: {
    query: 'turns=6',
    async ready(page) {
      await page.getByRole('textbox', { name: 'Message for the agent' }).fill('How do March and April compare?');
      await page.keyboard.press('Enter');
      await page.getByText('The ledger and the bank statement agree on 412').waitFor();
      // The answer stops where it stands, mid-sentence, while the screenshot is taken.
      await page.evaluate(() => window.threadDev?.hold());
      await page.getByRole('button', { name: /^Working for \d+s$/ }).waitFor();
    },
  },
  floating: {
    query: 'turns=3&floating=1',
    ready: (page) => page.getByRole('textbox', { name: 'Message for the agent' }).fill('A draft for later'),
  },
  'floating-collapsed': {
    query: 'turns=3&floating=1',
    async ready(page) {
      await page.getByRole('textbox', { name: 'Message for the agent' }).fill('A draft for later');
      await page.getByRole('button', { name: 'Collapse chat composer' }).click();
      await page.getByRole('button', { name: 'Open chat composer, draft ready' }).waitFor();
    },
  },
};

describe('the thread page’s states', () => {
  const cases = LOOKS.flatMap((look) => Object.keys(STATES).map((state) => ({ ...look, state })));
  it.each(cases)('$state ($colorScheme, $viewport.width x $viewport.height)', async ({ colorScheme, viewport, state }) => {
    const { query, ready } = STATES[state] as (typeof STATES)[string];
    const { context, page } = await openThread(query, { viewport, colorScheme });
    await ready(page);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    await page.screenshot({ path: join(screenshotDir, `thread-${state}-${colorScheme}-${String(viewport.width)}x${String(viewport.height)}.png`) });
    await context.close();
  }, 60_000);
});
