// The usage and activity pages in Chromium: the client built as users get it, against the fake
// workspace server over HTTPS, seeded with a year of hourly usage for two members and 10,000
// activity events. Prints, with the machine's load average:
// - the time from a usage filter change (each member in turn, then all) to the drawn chart, counted
//   from the answer's arrival in the page, so the answer's own time is left out;
// - while "Load more" brings all 10,000 events 50 at a time, each append's time from its answer's
//   arrival to the painted rows, at 1,000, 5,000 and 10,000 rows, and the worst one, split into the
//   time until the rows are in the page and the layout of the grown table;
// - opening one event's detail at 10,000 rows: from the click to the detail laid out (script,
//   style and layout), and to the next frame for comparison.
// Run from frontend/ (a few minutes):
//   npm run --silent bench:insights
// Goal: the chart under 50 ms, an append of 50 rows under 50 ms at 10,000, a detail under 16 ms.
import { loadavg } from 'node:os';
import { withBuiltClient } from './builtClientBench';
import { percentile } from './developmentPageBench';

const EVENTS = 10_000;
const PAGE_SIZE = 50;
const REPORTED_ROWS = [1_000, 5_000, 10_000];
const USAGE_ROUNDS = 3;
const HOLD_MS = 300;

const figure = (values: readonly number[]) => `median ${percentile(values, 0.5).toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms`;

await withBuiltClient('quarlent-bench-insights-', async ({ api, organizationId, signedInContext, pageOrigin }) => {
  const bob = api.addUser({ name: 'Bob Stone', email: 'bob@example.com' });
  api.auth.addMember(organizationId, bob.id, 'member');
  const owner = api.auth.members.find((member) => member.organizationId === organizationId && member.role === 'owner');
  const ownerEmail = owner === undefined ? undefined : api.users.get(owner.userId)?.email;
  if (owner === undefined || ownerEmail === undefined) throw new Error('the organization has no owner');
  api.inferenceUsage.seedYear(organizationId, [
    { userId: owner.userId, email: ownerEmail },
    { userId: bob.id, email: bob.email },
  ]);
  api.organizationActivity.seed(organizationId, EVENTS, { actorEmail: ownerEmail, actorUserId: owner.userId });

  const context = await signedInContext();
  const page = await context.newPage();

  // Usage: each filter change is held at the server until the page shows its skeleton, then
  // released; the figure runs from the answer's end to the painted chart.
  await page.goto(`${pageOrigin}/settings/usage`);
  await page.getByRole('group', { name: 'Inference tokens by day' }).waitFor({ timeout: 60_000 });
  const toChart: number[] = [];
  for (let round = 0; round < USAGE_ROUNDS; round += 1) {
    for (const member of [ownerEmail, bob.email, 'All members']) {
      const held = api.holdNext('GET', '/organizations/inference-usage');
      await page.evaluate(() => performance.clearResourceTimings());
      await page.getByRole('combobox', { name: 'Member' }).click();
      await page.getByRole('option', { name: member, exact: true }).click();
      await held.arrived;
      await page.waitForTimeout(HOLD_MS);
      held.release();
      toChart.push(
        await page.evaluate(async () => {
          const painted = await new Promise<number>((resolve) => {
            const check = () => {
              if (document.querySelector('svg[aria-label="Inference tokens by day"]') !== null) {
                requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
              } else requestAnimationFrame(check);
            };
            check();
          });
          const answer = performance
            .getEntriesByType('resource')
            .filter((entry) => entry.name.includes('/api/organizations/inference-usage'))
            .at(-1) as PerformanceResourceTiming | undefined;
          return painted - (answer?.responseEnd ?? painted);
        }),
      );
    }
  }

  // Activity: "Load more" until every event is shown, each append timed in the page.
  await page.goto(`${pageOrigin}/settings/activity`);
  const table = page.getByRole('table', { name: 'Organization activity' });
  await table.waitFor({ timeout: 60_000 });
  const appends = await page.evaluate(
    async ({ total, pageSize }) => {
      // The table draws only the rows in view and names the whole count, its header's row included.
      const table = document.querySelector('table[aria-label="Organization activity"]');
      if (table === null) throw new Error('no table');
      const rows = () => Number(table.getAttribute('aria-rowcount')) - 1;
      const loadMore = () => Array.from(document.querySelectorAll('button')).find((button) => button.textContent.trim() === 'Load more');
      const figures: { rows: number; ms: number; committed: number; layout: number }[] = [];
      while (rows() < total) {
        const target = rows() + pageSize;
        performance.clearResourceTimings();
        const button = loadMore();
        if (button === undefined || button.disabled) {
          await new Promise((resolve) => requestAnimationFrame(resolve));
          continue;
        }
        // When the new rows are in the page, the layout they need is forced at once and timed:
        // the split between the page's script and the browser's layout of the grown table.
        let committedAt = Number.NaN;
        let layoutMs = Number.NaN;
        const observer = new MutationObserver(() => {
          if (!Number.isNaN(committedAt) || rows() < target) return;
          committedAt = performance.now();
          document.body.getBoundingClientRect();
          layoutMs = performance.now() - committedAt;
        });
        observer.observe(table, { attributes: true, attributeFilter: ['aria-rowcount'] });
        button.click();
        const painted = await new Promise<number>((resolve) => {
          const check = () => {
            if (rows() >= target) requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
            else requestAnimationFrame(check);
          };
          check();
        });
        const answer = performance
          .getEntriesByType('resource')
          .filter((entry) => entry.name.includes('/api/organizations/activity'))
          .at(-1) as PerformanceResourceTiming | undefined;
        observer.disconnect();
        const answeredAt = answer?.responseEnd ?? painted;
        figures.push({ rows: rows(), ms: painted - answeredAt, committed: committedAt - answeredAt, layout: layoutMs });
      }
      return figures;
    },
    { total: EVENTS, pageSize: PAGE_SIZE },
  );

  // A detail in the middle of the full table: the click's update is committed before the next
  // task, so the first check after a microtask finds it; layout is forced to count it too.
  const details: { committed: number; laidOut: number; nextFrame: number }[] = [];
  for (let round = 0; round < 5; round += 1) {
    details.push(
      await page.evaluate(async (fraction) => {
        // Scrolled to that far down the log first: the table draws the rows in view.
        const scroller = document.querySelector<HTMLElement>('[data-slot="settings-content"]');
        if (scroller === null) throw new Error('no scrolling area');
        scroller.scrollTop = scroller.scrollHeight * fraction;
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        const buttons = document.querySelectorAll<HTMLButtonElement>('table[aria-label="Organization activity"] button[aria-label="Show details"]');
        const button = buttons[Math.floor(buttons.length / 2)];
        if (button === undefined) throw new Error('no detail button');
        const start = performance.now();
        button.click();
        const list = await new Promise<Element>((resolve) => {
          // Microtasks first, where the click's update lands; tasks after a while, so that an
          // update that waits for a task cannot starve the page.
          let looks = 0;
          const look = () => {
            const found = document.querySelector('dl[id^="activity-detail-"]');
            looks += 1;
            if (found !== null) resolve(found);
            else if (looks < 1_000) void Promise.resolve().then(look);
            else setTimeout(look, 0);
          };
          look();
        });
        const committed = performance.now() - start;
        list.getBoundingClientRect();
        const laidOut = performance.now() - start;
        const nextFrame = await new Promise<number>((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0)));
        // Closed again, so the next round opens one anew.
        document.querySelector<HTMLButtonElement>('button[aria-label="Hide details"]')?.click();
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        return { committed, laidOut, nextFrame };
      }, 0.4 + round * 0.1),
    );
  }
  await context.close();

  const appendAt = (rows: number) => appends.find((append) => append.rows >= rows);
  const atRows = (rows: number) => appendAt(rows)?.ms ?? Number.NaN;
  console.log(`usage: a year of hourly records for 2 members; activity: ${String(EVENTS)} events`);
  console.log(`usage filter change, answer to drawn chart (${String(toChart.length)} changes): ${figure(toChart)} (goal 50 ms)`);
  console.log(
    `append of ${String(PAGE_SIZE)} rows, answer to painted rows: ${REPORTED_ROWS.map((rows) => `${rows.toLocaleString('en')} rows ${atRows(rows).toFixed(1)} ms`).join(', ')}` +
      ` (goal 50 ms at 10,000)`,
  );
  console.log(
    `  of which the answer to the rows in the page, then the layout of the table: ${REPORTED_ROWS.map((rows) => {
      const append = appendAt(rows);
      return `${rows.toLocaleString('en')} rows ${(append?.committed ?? Number.NaN).toFixed(1)} + ${(append?.layout ?? Number.NaN).toFixed(1)} ms`;
    }).join(', ')}`,
  );
  const lastTen = appends.slice(-10).map((append) => append.ms);
  console.log(`appends: ${String(appends.length)}, the last ten ${figure(lastTen)}, the worst of all ${Math.max(...appends.map((append) => append.ms)).toFixed(1)} ms`);
  console.log(
    `detail at ${EVENTS.toLocaleString('en')} rows, click to laid out: ${figure(details.map((detail) => detail.laidOut))} (goal 16 ms); ` +
      `of which in the page before layout: ${figure(details.map((detail) => detail.committed))}; ` +
      `to the next frame: ${figure(details.map((detail) => detail.nextFrame))}`,
  );
  console.log(`load average: ${loadavg().map((value) => value.toFixed(2)).join(' ')}`);
});
