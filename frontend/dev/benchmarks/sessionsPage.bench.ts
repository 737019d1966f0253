// The sessions page with 5,000 sessions in Chromium: the client built as users get it, against the
// fake workspace server over HTTPS. Each round opens "/sessions" with the list's answer held past
// the page's minimum loading time, then prints the time from the answer's arrival in the page to
// the painted list (its rows in view), and from the end of the search's 500 ms pause to the painted filtered list,
// with the machine's load average. Run from frontend/ (about a minute):
//   npm run --silent bench:sessions
// Goal: at most 200 ms to the painted list and 50 ms to the filtered list.
import { loadavg } from 'node:os';
import { withBuiltClient } from './builtClientBench';
import { percentile } from './developmentPageBench';

const ROUNDS = 3;
const SESSIONS = 5_000;
const SEARCH_PAUSE_MS = 500;
const HOLD_MS = 900;

await withBuiltClient('quarlent-bench-sessions-', async ({ api, organizationId, pageOrigin, signedInContext }) => {
  for (let index = 0; index < SESSIONS; index += 1) {
    api.chats.add({ organizationId, title: `Reconciliation ${String(index)} for account ${String(4000 + (index % 97))}` });
  }
  const toList: number[] = [];
  const toFiltered: number[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    const context = await signedInContext();
    const page = await context.newPage();
    const held = api.holdNext('GET', '/chats');
    await page.goto(`${pageOrigin}/sessions`);
    await held.arrived;
    await page.waitForTimeout(HOLD_MS);
    held.release();
    const listMs = await page.evaluate(async (count) => {
      const painted = await new Promise<number>((resolve) => {
        const check = () => {
          // The list draws the rows in view; each names the size of the whole list.
          if (document.querySelector(`li[data-testid^="session-row-"][aria-setsize="${String(count)}"]`) !== null) {
            requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
          } else requestAnimationFrame(check);
        };
        check();
      });
      const answer = performance.getEntriesByType('resource').filter((entry) => /\/api\/chats(\?|$)/.test(entry.name)).at(-1) as PerformanceResourceTiming | undefined;
      return painted - (answer?.responseEnd ?? painted);
    }, SESSIONS);
    toList.push(listMs);

    await page.getByTestId('sessions-search').getByRole('button', { name: 'Search sessions', exact: true }).click();
    const field = page.getByRole('searchbox', { name: 'Search sessions' });
    await field.fill('account 4011');
    const filteredMs = await page.evaluate(async (pause) => {
      const typedAt = performance.now();
      const painted = await new Promise<number>((resolve) => {
        const check = () => {
          const rows = document.querySelectorAll('li[data-testid^="session-row-"]').length;
          if (rows > 0 && rows < 100 && document.querySelector('[data-testid="sessions-loading-skeleton"]') === null) {
            requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
          } else requestAnimationFrame(check);
        };
        check();
      });
      return painted - (typedAt + pause);
    }, SEARCH_PAUSE_MS);
    toFiltered.push(filteredMs);
    await context.close();
  }
  const figure = (values: number[]) =>
    `median ${percentile(values, 0.5).toFixed(0)} ms, worst ${Math.max(...values).toFixed(0)} ms (${values.map((value) => value.toFixed(0)).join(', ')})`;
  console.log(`sessions: ${String(SESSIONS)}, rounds: ${String(ROUNDS)}`);
  console.log(`answer to painted list: ${figure(toList)} (goal 200 ms)`);
  console.log(`end of the search pause to painted filtered list: ${figure(toFiltered)} (goal 50 ms)`);
  console.log(`load average: ${loadavg().map((value) => value.toFixed(2)).join(' ')}`);
});
