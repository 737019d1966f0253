// The members page of a large organization in Chromium: the client built as users get it, against
// the fake workspace server over HTTPS, with 1,500 members of whom some sign in with a password,
// some with Google and some with both. Each round opens the general settings page as the owner in a
// fresh browser context, clicks "Members" in the settings navigation, goes to "Teams" and
// clicks "Members" again, and prints, with the machine's load average, for the second visit (the
// page's code loaded, so the figures are the page's own):
// - the time from the click to the painted directory (its rows in view);
// - the time from the click to the painted sign-in methods of those rows;
// - the longest main-thread task from the click until half a second after the methods are painted;
// and the first visit's, which add the loading of the page's code that every settings page has on
// its first visit.
// Run from frontend/ (a few minutes, most of it the build):
//   npm run --silent bench:members
// Goal: the directory painted within 200 ms of the click, and no task over 50 ms.
import { loadavg } from 'node:os';
import type { Page } from 'playwright-core';
import { PAINTED_WHEN_SOURCE, withBuiltClient, type PaintedWhen } from './builtClientBench';
import { percentile } from './developmentPageBench';

const MEMBERS = 1_500;
const ROUNDS = 3;
const SETTLE_MS = 500;

/** In the page from its start: every long task the browser reports, kept for the measure. */
const LONG_TASKS_SOURCE = `
  window.benchLongTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.benchLongTasks.push({ start: entry.startTime, duration: entry.duration });
  }).observe({ type: 'longtask', buffered: true });
`;

interface MembersTimes {
  listMs: number;
  methodsMs: number;
  longestTaskMs: number;
}

/** Clicks "Members" in the settings navigation and times the page in the page itself. */
async function visitMembers(page: Page): Promise<MembersTimes> {
  const watch = page.evaluate(
    async ({ count, settleMs }) => {
      const clickedAt = await new Promise<number>((resolve) => {
        window.addEventListener('click', (event) => resolve(event.timeStamp), { capture: true, once: true });
      });
      const painted = (window as unknown as PaintedWhen).benchPainted;
      const rows = () => [...document.querySelectorAll('[data-slot="settings-content"] tbody tr[data-member-id]')];
      const counted = () => document.querySelector('[data-slot="settings-content"]')?.textContent.includes(`${String(count)} organization members`) === true;
      const listAt = await painted(() => counted() && rows().length > 0);
      const methodsAt = await painted(() => rows().length > 0 && rows().every((row) => !row.textContent.includes('Loading…')));
      await new Promise((resolve) => setTimeout(resolve, settleMs));
      const tasks = (window as unknown as { benchLongTasks: { start: number; duration: number }[] }).benchLongTasks;
      const longest = Math.max(0, ...tasks.filter((task) => task.start + task.duration > clickedAt).map((task) => task.duration));
      return { listMs: listAt - clickedAt, methodsMs: methodsAt - clickedAt, longestTaskMs: longest };
    },
    { count: MEMBERS, settleMs: SETTLE_MS },
  );
  // The watch is listening before the click.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  await page.getByRole('link', { name: 'Members', exact: true }).click();
  return watch;
}

const figure = (values: readonly number[]) =>
  `median ${percentile(values, 0.5).toFixed(0)} ms, worst ${Math.max(...values).toFixed(0)} ms (${values.map((value) => value.toFixed(0)).join(', ')})`;

await withBuiltClient('quarlent-bench-members-', async ({ api, organizationId, pageOrigin, signedInContext }) => {
  // The owner is the first member; the others are added beside.
  for (let index = 1; index < MEMBERS; index += 1) {
    const number = String(index).padStart(4, '0');
    const user = api.addUser({ name: `Member ${number} Accounts`, email: `member-${number}@northwind.example` });
    api.auth.addMember(organizationId, user.id, index % 25 === 0 ? 'admin' : 'member');
    if (index % 2 === 0) api.auth.passwords.set(user.id, 'a password of the bench');
    if (index % 3 === 0) api.signInMethods.googleAccounts.set(user.id, user.email);
  }

  const firstVisits: MembersTimes[] = [];
  const times: MembersTimes[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    const context = await signedInContext();
    await context.addInitScript(LONG_TASKS_SOURCE);
    await context.addInitScript(PAINTED_WHEN_SOURCE);
    const page = await context.newPage();
    await page.goto(`${pageOrigin}/settings`);
    await page.getByRole('link', { name: 'Members', exact: true }).waitFor({ timeout: 60_000 });
    firstVisits.push(await visitMembers(page));
    await page.getByRole('link', { name: 'Teams', exact: true }).click();
    await page.getByRole('heading', { name: 'Teams', level: 1 }).waitFor();
    times.push(await visitMembers(page));
    await context.close();
  }
  console.log(`members: ${String(MEMBERS)}, rounds: ${String(ROUNDS)}`);
  console.log('the page’s code already loaded (a later visit):');
  console.log(`  click to painted directory (rows in view): ${figure(times.map((time) => time.listMs))} (goal 200 ms)`);
  console.log(`  click to painted sign-in methods: ${figure(times.map((time) => time.methodsMs))}`);
  console.log(`  longest main-thread task: ${figure(times.map((time) => time.longestTaskMs))} (goal 50 ms)`);
  console.log('the first visit, which loads the page’s code (as every settings page’s first visit does):');
  console.log(`  click to painted directory (rows in view): ${figure(firstVisits.map((time) => time.listMs))}`);
  console.log(`  longest main-thread task: ${figure(firstVisits.map((time) => time.longestTaskMs))}`);
  console.log(`load average: ${loadavg().map((value) => value.toFixed(2)).join(' ')}`);
});
