// A 10 MB artifact in Chromium: the client built as users get it, against the fake workspace server
// over HTTPS. Each round starts in a fresh browser and opens the artifact on its public page
// ("/d/<ref>") and in its chat's source viewer. Prints, with the machine's load average:
// - the time from the navigation (the public page) or the opening of its tab (the source viewer) to
//   the artifact's last line drawn in its frame;
// - from the public page's top bar (its answer is in) or the tab's opening, to that last line: the
//   longest main-thread task and the longest wait of a task queued every 100 ms (as a key press
//   would wait).
// Run from frontend/ (a few minutes):
//   npm run --silent bench:huge-artifact
// Goal: no task and no wait over 200 ms while the artifact is cleaned and shown.
import { loadavg } from 'node:os';
import type { Page } from 'playwright-core';
import { withBuiltClient } from './builtClientBench';
import { percentile } from './developmentPageBench';
import { ledgerReportHtml } from './ledgerReportHtml';

const ARTIFACT_BYTES = 10 * 1024 * 1024;
const ROUNDS = 3;
const WAIT_TIMEOUT_MS = 300_000;
const GOAL_MS = 200;
const PROBE_INTERVAL_MS = 100;
const ARTIFACT_ID = 'artifact-ledger';
const LAST_LINE = 'End of the ledger.';

const figure = (values: readonly number[]) => `median ${percentile(values, 0.5).toFixed(0)} ms, worst ${Math.max(...values).toFixed(0)} ms`;

interface PageRecord {
  /** Every long task of the main thread: its start and length, in ms. */
  tasks: { start: number; duration: number }[];
  /** How long each task queued every 100 ms waited for the main thread, with when it was queued. */
  waits: { sent: number; wait: number }[];
  /** When the shared artifact's top bar first showed: its answer is in and its preview starts. */
  topBarShown: number | null;
}

/** Runs before the page's own scripts: records long tasks, the waits of a task queued every 100 ms, and the top bar's first showing. */
function recordResponsiveness(interval: number): void {
  const record: PageRecord = { tasks: [], waits: [], topBarShown: null };
  (window as unknown as { benchRecord: PageRecord }).benchRecord = record;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) record.tasks.push({ start: entry.startTime, duration: entry.duration });
  }).observe({ type: 'longtask' });
  window.setInterval(() => {
    const sent = performance.now();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      record.waits.push({ sent, wait: performance.now() - sent });
      channel.port1.close();
    };
    channel.port2.postMessage(null);
  }, interval);
  new MutationObserver((_changes, observer) => {
    if (document.getElementById('shared-artifact-topbar') === null) return;
    record.topBarShown = performance.now();
    observer.disconnect();
  }).observe(document, { childList: true, subtree: true });
}

interface Figures {
  shown: number;
  longestTask: number;
  worstWait: number;
}

/**
 * Waits until the artifact's last line is in its frame and answers the time from `started` (or,
 * with null, from the top bar's showing) to two frames later, with the longest task and wait since.
 */
async function shownAndMeasured(page: Page, started: number | null): Promise<Figures> {
  const frame = page.frameLocator('[data-testid="plan-html-preview"]');
  await frame.locator('#last-line').waitFor({ timeout: WAIT_TIMEOUT_MS });
  const painted = await page.evaluate(() => new Promise<number>((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())))));
  const record = await page.evaluate(() => (window as unknown as { benchRecord: PageRecord }).benchRecord);
  const from = started ?? record.topBarShown ?? 0;
  return {
    shown: painted - (started ?? 0),
    longestTask: Math.max(0, ...record.tasks.filter((task) => task.start + task.duration > from).map((task) => task.duration)),
    worstWait: Math.max(0, ...record.waits.filter((entry) => entry.sent + entry.wait > from).map((entry) => entry.wait)),
  };
}

await withBuiltClient('quarlent-bench-huge-artifact-', async ({ api, organizationId, signedInContext, pageOrigin }) => {
  const chat = api.chats.add({
    organizationId,
    title: 'November ledger',
    messages: [
      { role: 'user', content: 'Publish the November ledger as a report.' },
      { role: 'assistant', content: 'The report is among the sources.' },
    ],
  });
  const html = ledgerReportHtml(ARTIFACT_BYTES, [`<p id="last-line">${LAST_LINE}</p>`]);
  const artifact = api.artifacts.add({ id: ARTIFACT_ID, chatId: chat.id, organizationId, authorId: 'author', title: 'Ledger report', html });
  const ref = api.artifacts.share(artifact.id, 'public');
  const opened = { chatId: chat.id, source: { id: `artifact:${ARTIFACT_ID}`, name: artifact.title, bytes: 0, contentType: 'text/html', viewerKind: 'html', createdAt: '', artifactVersion: 1 } };

  const results: Record<'public' | 'viewer', Figures[]> = { public: [], viewer: [] };
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const where of ['public', 'viewer'] as const) {
      const context = await signedInContext();
      await context.addInitScript(recordResponsiveness, PROBE_INTERVAL_MS);
      const page = await context.newPage();
      page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
      if (where === 'public') {
        await page.goto(`${pageOrigin}/d/${ref}`, { waitUntil: 'commit' });
        results.public.push(await shownAndMeasured(page, null));
      } else {
        await page.goto(`${pageOrigin}/chats/${chat.id}`);
        await page.getByTestId('chat-thread-title').waitFor({ timeout: 60_000 });
        // The band's panel, which listens for sources to open, arrives on demand with its session info.
        await page.getByTestId('session-information-button').first().waitFor({ timeout: 60_000 });
        const started = await page.evaluate((detail) => {
          dispatchEvent(new CustomEvent('qnt:session-source-opened', { detail }));
          return performance.now();
        }, opened);
        results.viewer.push(await shownAndMeasured(page, started));
      }
      await context.close();
    }
  }

  const line = (name: string, figures: Figures[]) =>
    `${name}: shown ${figure(figures.map((entry) => entry.shown))}; longest task ${figure(figures.map((entry) => entry.longestTask))}; worst wait of a queued task ${figure(figures.map((entry) => entry.worstWait))}`;
  console.log(`artifact: ${(html.length / 1024 / 1024).toFixed(1)} MB of HTML; rounds: ${String(ROUNDS)}, each in a fresh browser (goal: no task or wait over ${String(GOAL_MS)} ms)`);
  console.log(line('public page, shown from the navigation, tasks from its top bar', results.public));
  console.log(line('source viewer, from the opening of its tab', results.viewer));
  console.log(`load average: ${loadavg().map((value) => value.toFixed(2)).join(' ')}`);
});
