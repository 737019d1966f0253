// The sidebar's project trees in Chromium: the client built as users get it, against the fake
// workspace server over HTTPS, with 300 projects in the Projects section and 20 of them holding
// 100 documents in 40 folders, 50 automations, 40 parameter tables and 200 sessions each. The 20
// are unfolded once, so their lists are in the cache; then each round folds one of them and prints
// the time from the click that unfolds it again to the end of the frame that draws its settled
// tree, and, after a window focus within the lists' 30 s of freshness (each round first reloads
// every tree's lists through their change events), the focus listeners' own
// task, the longest gap between tasks in the following second, the long tasks the browser reported
// and the requests the focus sent, the trees' lists apart from the rest. With the load average.
// Run from frontend/ (about two minutes):
//   npm run --silent bench:project-tree
// Goal: the tree drawn within 100 ms of the click; a focus sends no request and runs no task over 50 ms.
import { loadavg } from 'node:os';
import { AUTOMATIONS_CHANGED_EVENT, PARAMETER_TABLES_CHANGED_EVENT, PROJECT_APPS_CHANGED_EVENT, PROJECT_DOCUMENTS_CHANGED_EVENT } from '../../platform/events/windowEvents';
import { withBuiltClient } from './builtClientBench';
import { percentile } from './developmentPageBench';

const PROJECTS = 300;
const UNFOLDED = 20;
const DOCUMENTS = 100;
const ROOT_FOLDERS = 8;
const SUBFOLDERS = 4;
const ROOT_DOCUMENTS = 4;
const AUTOMATIONS = 50;
const TABLES = 40;
const DRAFT_TABLES = 10;
const SESSIONS = 200;
const ROUNDS = 10;
const FOCUS_WATCH_MS = 1_000;

/**
 * In the page: a watch for a project's tree, which resolves with the click's time, when the tree
 * was whole and settled, and the end of the frame that drew it; and a window focus followed by a
 * second of back-to-back tasks, whose gaps show the longest task the focus caused.
 */
const PAGE_HELPERS_SOURCE = `
  const afterNextPaint = () => new Promise((resolve) => {
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(null);
    });
  });
  window.benchWatchTree = (treeId) => {
    let clickedAt = NaN;
    window.addEventListener('click', (event) => { clickedAt = event.timeStamp; }, { capture: true, once: true });
    const settled = () => {
      const tree = document.getElementById(treeId);
      return tree !== null && !tree.hasAttribute('aria-busy') && tree.querySelector('[data-testid="sidebar-tree-automations"]') !== null;
    };
    window.benchTree = new Promise((resolve) => {
      const observer = new MutationObserver(() => {
        if (!settled()) return;
        observer.disconnect();
        const builtAt = performance.now();
        void afterNextPaint().then((paintedAt) => resolve({ clickedAt, builtAt, paintedAt }));
      });
      observer.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['aria-busy'] });
    });
  };
  window.benchFocus = (watchMs) => new Promise((resolve) => {
    const longTasks = [];
    const observer = new PerformanceObserver((list) => { for (const entry of list.getEntries()) longTasks.push(entry.duration); });
    observer.observe({ type: 'longtask' });
    const channel = new MessageChannel();
    const started = performance.now();
    window.dispatchEvent(new Event('focus'));
    const listeners = performance.now() - started;
    let last = performance.now();
    let longestGap = 0;
    const end = last + watchMs;
    channel.port1.onmessage = () => {
      const now = performance.now();
      longestGap = Math.max(longestGap, now - last);
      last = now;
      if (now < end) {
        channel.port2.postMessage(null);
        return;
      }
      for (const entry of observer.takeRecords()) longTasks.push(entry.duration);
      observer.disconnect();
      resolve({ listeners, longestGap, longTasks });
    };
    channel.port2.postMessage(null);
  });
`;

interface TreeTimes {
  clickedAt: number;
  builtAt: number;
  paintedAt: number;
}

interface FocusCosts {
  listeners: number;
  longestGap: number;
  longTasks: number[];
}

interface PageHelpers {
  benchWatchTree: (treeId: string) => void;
  benchTree?: Promise<TreeTimes>;
  benchFocus: (watchMs: number) => Promise<FocusCosts>;
}

await withBuiltClient('quarlent-bench-project-tree-', async ({ api, organizationId, pageOrigin, signedInContext }) => {
  const userId = api.auth.members.find((member) => member.organizationId === organizationId)?.userId ?? '';
  const filled: string[] = [];
  for (let index = 0; index < PROJECTS; index += 1) {
    const project = api.projects.add({ organizationId, ownerId: userId, name: `Entity ${String(index + 1).padStart(3, '0')} close` });
    if (index >= UNFOLDED) continue;
    filled.push(project.id);
    for (let area = 0; area < ROOT_FOLDERS; area += 1) {
      api.documents.addFolder(project.id, `Area ${String(area)}`);
      for (let period = 0; period < SUBFOLDERS; period += 1) api.documents.addFolder(project.id, `Area ${String(area)}/Period ${String(period)}`);
    }
    for (let document = 0; document < DOCUMENTS; document += 1) {
      const folder = document % (ROOT_FOLDERS * SUBFOLDERS);
      const path =
        document < ROOT_DOCUMENTS
          ? `summary-${String(document)}.csv`
          : `Area ${String(Math.floor(folder / SUBFOLDERS))}/Period ${String(folder % SUBFOLDERS)}/ledger-${String(document)}.csv`;
      api.documents.add({ projectId: project.id, path });
    }
    for (let automation = 0; automation < AUTOMATIONS; automation += 1) api.projectAutomations.addAutomation(project.id, { name: `Reconciliation ${String(automation)}` });
    for (let table = 0; table < TABLES; table += 1) api.projectApps.addParameterTable(project.id, { name: `Rates ${String(table)}`, draft: table < DRAFT_TABLES });
    for (let session = 0; session < SESSIONS; session += 1) api.chats.add({ organizationId, title: `Close review ${String(session)}`, projectId: project.id });
  }
  const measured = filled[0] ?? '';
  const treeId = `sidebar-project-sessions-${measured}`;

  const context = await signedInContext();
  await context.addInitScript(PAGE_HELPERS_SOURCE);
  const page = await context.newPage();
  await page.goto(`${pageOrigin}/chat/new`);
  await page.waitForFunction((count) => document.querySelectorAll('[data-testid="sidebar-projects-list"] > li').length === count, PROJECTS, { timeout: 60_000 });

  // Every filled project unfolds once, which fills the cache with its lists.
  await page.evaluate((ids) => {
    for (const id of ids) document.querySelector<HTMLButtonElement>(`[data-testid="sidebar-project-toggle-${id}"]`)?.click();
  }, filled);
  await page.waitForFunction(
    (count) => {
      const trees = [...document.querySelectorAll('[data-testid="sidebar-project-tree"]')];
      return trees.length === count && trees.every((tree) => !tree.hasAttribute('aria-busy'));
    },
    filled.length,
    { timeout: 60_000 },
  );

  /** Waits until no request has reached the server for a while. */
  const quiet = async () => {
    let seen = -1;
    while (seen !== api.requests.length) {
      seen = api.requests.length;
      await page.waitForTimeout(400);
    }
  };
  await quiet();

  const toTree: number[] = [];
  const toBuiltTree: number[] = [];
  const toggleRequests: string[] = [];
  const focusListeners: number[] = [];
  const focusGaps: number[] = [];
  const focusLongTasks: number[] = [];
  const focusTreeRequests: string[] = [];
  const focusOtherRequests: string[] = [];
  const toggle = page.getByTestId(`sidebar-project-toggle-${measured}`);
  for (let round = 0; round < ROUNDS; round += 1) {
    // Every tree's lists are reloaded through their change events before the round, so that the
    // round's focus finds them fresh (a focus alone leaves a list of 29 s, stale by the round's focus).
    await page.evaluate(
      ({ ids, events }) => {
        for (const projectId of ids) for (const name of events) window.dispatchEvent(new CustomEvent(name, { detail: { projectId } }));
      },
      { ids: filled, events: [AUTOMATIONS_CHANGED_EVENT, PARAMETER_TABLES_CHANGED_EVENT, PROJECT_APPS_CHANGED_EVENT, PROJECT_DOCUMENTS_CHANGED_EVENT] },
    );
    await quiet();

    await toggle.click();
    await page.waitForFunction((id) => document.getElementById(id) === null, treeId);
    await quiet();
    const beforeToggle = api.requests.length;
    await page.evaluate((id) => (window as unknown as PageHelpers).benchWatchTree(id), treeId);
    await toggle.click();
    const times = await page.evaluate(() => (window as unknown as PageHelpers).benchTree ?? Promise.reject(new Error('No watch')));
    toTree.push(times.paintedAt - times.clickedAt);
    toBuiltTree.push(times.builtAt - times.clickedAt);
    await quiet();
    toggleRequests.push(...api.requests.slice(beforeToggle).map((request) => `${request.method} ${request.path}`));

    const beforeFocus = api.requests.length;
    const costs = await page.evaluate((watchMs) => (window as unknown as PageHelpers).benchFocus(watchMs), FOCUS_WATCH_MS);
    focusListeners.push(costs.listeners);
    focusGaps.push(costs.longestGap);
    focusLongTasks.push(...costs.longTasks);
    await quiet();
    for (const request of api.requests.slice(beforeFocus)) {
      const sent = `${request.method} ${request.path}`;
      if (/^\/projects\/[^/]+\/(?:apps|automations|documents|parameter-tables)/.test(request.path)) focusTreeRequests.push(sent);
      else focusOtherRequests.push(sent);
    }
  }
  await context.close();

  const figure = (values: number[]) =>
    `median ${percentile(values, 0.5).toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms (${values.map((value) => value.toFixed(1)).join(', ')})`;
  const requests = (sent: string[]) => {
    if (sent.length === 0) return 'none';
    if (new Set(sent).size > 10) return `${String(sent.length)}, to ${String(new Set(sent).size)} addresses`;
    const counts = new Map<string, number>();
    for (const request of sent) counts.set(request, (counts.get(request) ?? 0) + 1);
    return [...counts].map(([request, count]) => `${request} x${String(count)}`).join(', ');
  };
  console.log(
    `projects: ${String(PROJECTS)}, unfolded: ${String(UNFOLDED)}, each holding ${String(DOCUMENTS)} documents in ${String(ROOT_FOLDERS * (SUBFOLDERS + 1))} folders, ${String(AUTOMATIONS)} automations, ${String(TABLES)} parameter tables, ${String(SESSIONS)} sessions; rounds: ${String(ROUNDS)}`,
  );
  console.log(`click on a toggle to the drawn tree: ${figure(toTree)} (goal 100 ms)`);
  console.log(`  of which to the settled tree in the page, before its frame: ${figure(toBuiltTree)}`);
  console.log(`  requests sent by the unfolds: ${requests(toggleRequests)}`);
  console.log(`window focus, its listeners' task: ${figure(focusListeners)}`);
  console.log(`window focus, longest task in the second after it: ${figure(focusGaps)} (goal 50 ms)`);
  console.log(`  long tasks the browser reported: ${focusLongTasks.length === 0 ? 'none' : focusLongTasks.map((value) => value.toFixed(0)).join(', ')}`);
  console.log(`  requests for the trees' lists sent by the focuses: ${requests(focusTreeRequests)} (goal none)`);
  console.log(`  other requests sent by the focuses: ${requests(focusOtherRequests)}`);
  console.log(`load average: ${loadavg().map((value) => value.toFixed(2)).join(' ')}`);
});
