// Replies as Markdown in Chromium, on the thread's development page built for production and served
// by the fake workspace server (which answers the cited fragments): a rich reply that streams in
// word by word with a table, highlighted code, mathematics and a diagram; tool lines of every
// outcome; a citation that loads its fragment once and announces its opening; diagrams drawn once
// their fence is closed, leaving nothing outside the thread; a reply too long to show in full;
// attacks in a reply that run nothing; the plain text when a part of the renderer cannot load; and
// screenshots of the rich reply and of the long one. Screenshots go to QUARLENT_SCREENSHOT_DIR, or
// to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Browser, type BrowserContext, type BrowserContextOptions, type Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer } from '../testing/fakeWorkspaceServer';
import { SESSION_COOKIE } from '../testing/fakeWorkspaceServer/fakeServerKit';
import { startFakeHttpServer, type RunningFakeHttpServer } from '../testing/fakeWorkspaceServer/httpServer';
import { RICH_EVIDENCE, RICH_EVIDENCE_ID, RICH_UPLOAD_ID } from '../testing/richReply';
import { seriousAccessibilityViolations } from './support/accessibility';
import { developmentPagesDir } from './support/developmentPages';
import { CHROMIUM_PATH } from './support/webClient';

const PAGE_PATH = '/dev/chat/threadPage/index.html';

/** The screenshots' sizes and colour schemes. */
const SCREENSHOT_VARIANTS: BrowserContextOptions[] = [
  { colorScheme: 'light', viewport: { width: 1440, height: 900 } },
  { colorScheme: 'light', viewport: { width: 1024, height: 640 } },
  { colorScheme: 'dark', viewport: { width: 1440, height: 900 } },
  { colorScheme: 'dark', viewport: { width: 1024, height: 640 } },
];

let api: FakeWorkspaceServer;
let http: RunningFakeHttpServer;
let browser: Browser;
let token: string;
let screenshotDir: string;

beforeAll(async () => {
  api = new FakeWorkspaceServer();
  const user = api.addUser({ email: 'ada@quarlent.test' });
  token = api.startSession(user.id);
  api.documentEvidence.add(RICH_UPLOAD_ID, RICH_EVIDENCE_ID, RICH_EVIDENCE);
  http = await startFakeHttpServer({ api, staticRoot: developmentPagesDir() });
  browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-background-networking'] });
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-reply-markdown-shots-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`reply screenshots: ${screenshotDir}`);
}, 240_000);
afterAll(async () => {
  await browser.close();
  await http.close();
});

async function openThread(options: BrowserContextOptions = {}): Promise<{ context: BrowserContext; page: Page }> {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, ...options });
  await context.addCookies([{ name: SESSION_COOKIE, value: token, url: http.origin }]);
  const page = await context.newPage();
  await page.goto(`${http.origin}${PAGE_PATH}?turns=1&apiBase=${encodeURIComponent(`${http.origin}/api`)}`);
  await page.waitForFunction(() => window.threadDev !== undefined);
  return { context, page };
}

const reply = (page: Page) => page.locator('[data-slot="assistant-markdown"]').last();

/** Opens the last turn's work trace and its tool group. */
async function openToolLines(page: Page): Promise<void> {
  await page.locator('[data-slot="work-trace"] > button').last().click();
  await page.locator('[data-slot="tool-group"] > button').last().click();
  await page.locator('[data-slot="tool-line"]').first().waitFor();
}

/**
 * Whether the diagram's whole drawing lies inside its image's view box, at the image's size:
 * nothing of it cut at an edge. Measured in a copy of the drawing put into the page.
 */
function diagramFitsItsImage(page: Page): Promise<boolean> {
  return page.locator('[data-slot="diagram"] img').evaluate(async (image: HTMLImageElement) => {
    const text = await (await fetch(image.src)).text();
    const parsed = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
    const drawing = document.importNode(parsed, true) as unknown as SVGSVGElement;
    document.body.append(drawing);
    try {
      const box = drawing.getBBox();
      const view = drawing.viewBox.baseVal;
      const inside = box.x >= view.x && box.y >= view.y && box.x + box.width <= view.x + view.width && box.y + box.height <= view.y + view.height;
      return inside && image.naturalWidth >= Math.floor(view.width) && image.naturalHeight >= Math.floor(view.height);
    } finally {
      drawing.remove();
    }
  });
}

describe('a rich reply in a browser', () => {
  it('streams in word by word with a table, highlighted code, mathematics, a diagram and tool lines of every outcome', async () => {
    const { context, page } = await openThread();
    const done = page.evaluate(() => window.threadDev?.sendRich());
    // While it streams, new words slide in and what shows ends between words.
    await page.locator('.qnt-word').first().waitFor();
    const partial = await reply(page).innerText();
    expect(partial.length).toBeGreaterThan(0);
    await page.getByRole('table').waitFor();
    await page.locator('[data-slot="code-block"][data-language="ts"] [data-highlighted] .shiki').waitFor();
    await page.locator('.katex-display').waitFor();
    await page.locator('[data-slot="diagram"] img[src^="blob:"]').waitFor();
    expect(await diagramFitsItsImage(page)).toBe(true);
    await done;
    await page.waitForFunction(() => document.querySelectorAll('.qnt-word').length === 0);
    await openToolLines(page);
    const lines = page.locator('[data-slot="tool-line"]');
    expect(await lines.allInnerTexts()).toEqual([
      'Automations listed',
      'Skill resources read · ledger-close · checklist.md',
      'Connection data read',
      'Earlier result read',
      'Could not complete the action on “Bank statement March.pdf”.\nThe file could not be opened.\nRetry this action',
      'Checking the automation\nA step refers to a column that does not exist.\nReview the request and try again.',
      'Publishing the app\nThe publication service failed.\nContact support · Reference: QL-7F3A',
    ]);
    await lines.getByRole('button', { name: 'Retry this action' }).click();
    expect(await page.evaluate(() => document.body.dataset.retries)).toBe('1');
    await lines.getByRole('button', { name: 'Automations listed' }).click();
    await page.getByText('Showing 2 of 5.').waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await context.close();
  }, 90_000);

  it('loads a citation’s fragment once on hover and focus with the session, and opening it announces the page', async () => {
    const { context, page } = await openThread();
    await page.evaluate(() => window.threadDev?.sendReply(`Revenue rose [Annual report, p. 4](#source/3f2b8c1e-9a4d-4e6b-8f10-2c7d5e9a1b44/page/4/evidence/ev-q1.revenue).`));
    const chip = page.getByRole('button', { name: 'Open Annual report at page 4' });
    await page.evaluate(() => {
      window.addEventListener('qnt:source-citation-opened', (event) => {
        document.body.dataset.citation = JSON.stringify((event as CustomEvent).detail);
      });
    });
    const before = api.documentEvidence.requests.length;
    await chip.hover();
    await page.getByText('Revenue for the first quarter rose 12% to 4.2 million.').waitFor();
    await chip.focus();
    await page.mouse.move(0, 0);
    await chip.hover();
    expect(api.documentEvidence.requests.length - before).toBe(1);
    const request = api.documentEvidence.requests.at(-1);
    expect(request).toMatchObject({ uploadId: RICH_UPLOAD_ID, evidenceId: RICH_EVIDENCE_ID });
    expect(request?.cookie).toContain(`${SESSION_COOKIE}=`);
    await chip.click();
    await page.waitForFunction(() => document.body.dataset.citation !== undefined);
    const detail = JSON.parse((await page.evaluate(() => document.body.dataset.citation)) ?? '{}') as Record<string, unknown>;
    expect(detail).toMatchObject({ uploadId: RICH_UPLOAD_ID, page: 4, name: 'Annual report 2025.pdf', evidenceId: RICH_EVIDENCE_ID });
    await context.close();
  }, 60_000);
});

/** The elements directly in the page's body, as tag and id: the page's root and what the page put there itself. */
function bodyElements(page: Page): Promise<string[]> {
  return page.evaluate(() => [...document.body.children].map((element) => `${element.tagName.toLowerCase()}#${element.id}`));
}

const DIAGRAM_SOURCE = [
  'flowchart TD',
  ...Array.from({ length: 38 }, (_unused, index) => `  S${String(index)}[Statement line ${String(index)}] --> S${String(index + 1)}`),
  '  S38 --> Done[Matched]',
].join('\n');

describe('diagrams in a reply', () => {
  it('draws a streamed diagram once its fence is closed and leaves nothing outside the thread', async () => {
    const { context, page } = await openThread();
    const before = await bodyElements(page);
    // Every element the page adds to its body while the diagram streams in, even for a moment.
    await page.evaluate(() => {
      const added: string[] = [];
      (window as unknown as { bodyAdded: string[] }).bodyAdded = added;
      new MutationObserver((records) => {
        for (const record of records) for (const node of record.addedNodes) if (node instanceof Element) added.push(node.id);
      }).observe(document.body, { childList: true });
    });
    await page.evaluate((source) => window.threadDev?.sendReply(`The matching runs like this:\n\n\`\`\`mermaid\n${source}\n\`\`\`\n\nAll lines are matched.`), DIAGRAM_SOURCE);
    const image = page.locator('[data-slot="diagram"] img[src^="blob:"]');
    await image.waitFor();
    await reply(page).getByText('All lines are matched.').waitFor();
    expect(await image.evaluate((element: HTMLImageElement) => element.naturalWidth > 0)).toBe(true);
    expect(await bodyElements(page)).toEqual(before);
    // The renderer draws in a working element of the body for a moment: once, for the whole
    // source, not once for every part of it that arrived.
    const added = await page.evaluate(() => (window as unknown as { bodyAdded: string[] }).bodyAdded);
    expect(added.filter((id) => id.startsWith('dreply-diagram-'))).toHaveLength(1);
    await context.close();
  }, 90_000);

  it('draws a diagram with a link directive as an image without the link', async () => {
    const { context, page } = await openThread();
    const before = await bodyElements(page);
    await page.evaluate(() =>
      window.threadDev?.sendReply('See the flow:\n\n```mermaid\nflowchart LR\n  A[Ledger] --> C[Report]\n  click C "https://example.org/report?period=2026-03&view=full"\n```\n\ndone'),
    );
    const image = page.locator('[data-slot="diagram"] img[src^="blob:"]');
    await image.waitFor();
    // A broken image has no natural size.
    await page.waitForFunction(() => {
      const shown = document.querySelector<HTMLImageElement>('[data-slot="diagram"] img');
      return shown !== null && shown.complete && shown.naturalWidth > 0;
    });
    const drawing = await image.evaluate(async (element: HTMLImageElement) => (await fetch(element.src)).text());
    expect(drawing).toContain('Report');
    expect(drawing).not.toContain('example.org');
    expect(await bodyElements(page)).toEqual(before);
    await context.close();
  }, 60_000);
});

/** A reply of `length` characters in numbered paragraphs of one line each. */
function longReply(length: number): string {
  let text = '';
  for (let line = 1; text.length < length; line += 1) text += `Ledger line ${String(line)}: the statement and the ledger agree on this line.\n\n`;
  return text.slice(0, length);
}

describe('a reply too long to show in full', () => {
  it.each(SCREENSHOT_VARIANTS)('shows its beginning with "Show more" and a download ($colorScheme $viewport.width)', async (options) => {
    const { context, page } = await openThread({ ...options, reducedMotion: 'reduce' });
    // In parts of 10,000 characters: word by word it would take minutes.
    await page.evaluate((text) => window.threadDev?.streamInParts(text, 10_000, 50), longReply(250_000));
    const notice = page.locator('[data-slot="long-reply-notice"]');
    const showMore = notice.getByRole('button', { name: 'Show more' });
    await showMore.waitFor();
    await notice.getByRole('button', { name: 'Download the full reply' }).waitFor();
    // The keyboard reaches the notice's buttons, and the focus on them shows.
    await showMore.focus();
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Tab');
    expect(await showMore.evaluate((button) => button === document.activeElement && button.matches(':focus-visible'))).toBe(true);
    await notice.scrollIntoViewIfNeeded();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    const name = `long-reply-${String(options.colorScheme)}-${String(options.viewport?.width)}x${String(options.viewport?.height)}.png`;
    await page.screenshot({ path: join(screenshotDir, name) });
    await context.close();
  }, 90_000);
});

describe('attacks in a reply', () => {
  const attacks = [
    { name: 'an image with an error handler', text: 'Look <img src=x onerror="window.pwned=1"> here, done' },
    { name: 'a script element', text: '<script>window.pwned=1</script> done' },
    { name: 'a javascript: link', text: '[Open me](javascript:window.pwned=1) done' },
    { name: 'a diagram with an HTML label and a click directive', text: '```mermaid\nflowchart LR\n  A["<img src=x onerror=window.pwned=1>"] --> B\n  click A call pwnedCall()\n  click B "javascript:window.pwned=1"\n```\n\ndone' },
    { name: 'TeX that asks for a link', text: 'See $\\href{javascript:window.pwned=1}{here}$ done' },
  ];

  it.each(attacks)('$name runs nothing and attaches no handler', async ({ text }) => {
    const { context, page } = await openThread();
    await page.evaluate(() => {
      (window as unknown as { pwnedCall: () => void }).pwnedCall = () => {
        (window as unknown as { pwned: number }).pwned = 2;
      };
    });
    await page.evaluate((reply) => window.threadDev?.sendReply(reply), text);
    await reply(page).getByText('done', { exact: false }).first().waitFor();
    // Once a diagram is drawn, click everything the reply shows.
    if (text.includes('mermaid')) await page.locator('[data-slot="diagram"] img').waitFor();
    for (const element of await reply(page).locator('a, img, span, svg').all()) await element.click({ force: true, timeout: 2000 }).catch(() => undefined);
    const found = await page.evaluate(() => {
      const root = [...document.querySelectorAll('[data-slot="assistant-markdown"]')].at(-1);
      const handlers = root ? [...root.querySelectorAll('*')].filter((element) => [...element.attributes].some((attribute) => attribute.name.startsWith('on'))).length : -1;
      return {
        pwned: (window as unknown as { pwned?: number }).pwned ?? null,
        scripts: root?.querySelectorAll('script').length ?? -1,
        handlers,
        javascriptLinks: root?.querySelectorAll('a[href^="javascript" i]').length ?? -1,
      };
    });
    expect(found).toEqual({ pwned: null, scripts: 0, handlers: 0, javascriptLinks: 0 });
    await context.close();
  }, 60_000);
});

describe('a part of the renderer that cannot load', () => {
  it('shows the reply as plain text', async () => {
    const { context, page } = await openThread();
    // From now on no script file loads: the mathematics renderer fails as after an update.
    await page.route('**/*.js', (route) => route.abort());
    await page.evaluate(() => window.threadDev?.sendReply('The rate is $r = 0.05$ and **rising**'));
    await page.locator('[data-slot="markdown-plain-text"]').getByText('The rate is $r = 0.05$ and **rising**').waitFor();
    await context.close();
  }, 60_000);
});

describe('screenshots of a rich reply', () => {
  it.each(SCREENSHOT_VARIANTS)('$colorScheme $viewport.width', async (options) => {
    const { context, page } = await openThread({ ...options, reducedMotion: 'reduce' });
    await page.evaluate(() => window.threadDev?.sendRich());
    await page.locator('[data-slot="diagram"] img').waitFor();
    // Shown all at once, the diagram is drawn while the rest of the reply is laid out.
    expect(await diagramFitsItsImage(page)).toBe(true);
    await openToolLines(page);
    await page.locator('[data-slot="tool-line"] button[aria-expanded]').first().click();
    await page.locator('[data-slot="tool-line"]').last().scrollIntoViewIfNeeded();
    const name = `reply-${String(options.colorScheme)}-${String(options.viewport?.width)}x${String(options.viewport?.height)}.png`;
    await page.screenshot({ path: join(screenshotDir, name) });
    await page.locator('[data-slot="diagram"]').scrollIntoViewIfNeeded();
    await page.screenshot({ path: join(screenshotDir, `code-${name}`) });
    await context.close();
  }, 90_000);
});
