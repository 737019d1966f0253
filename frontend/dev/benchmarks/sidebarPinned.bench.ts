// The expanded sidebar with 5,000 sessions that are not pinned (the Sessions section lists them
// all, drawing the rows in view) and 60 pinned items (40 sessions, 10 Apps, 10 projects) in Chromium: the client built as
// users get it, against the fake workspace server over HTTPS. Each round opens "/chat/new" with the
// sessions' answer held a moment, then prints the time from that answer's arrival in the page to
// the end of the frame that draws both lists whole; the cost of redrawing after one session's agent
// run starts (from the run statuses' answer to the end of the frame that shows its mark, less the
// wait for that frame); and the longest frame while a pinned row is dragged down the list (from
// the frame's first pointer move to the end of its drawing). Then the floor: the same drag over the
// same page moving a bare box with its own pointer listener, none of the app's code running, so
// that the figures say what the machine itself costs. With the machine's load average.
// Run from frontend/ (about two minutes):
//   npm run --silent bench:sidebar
// With QUARLENT_TRACE_DIR set, the client is built unminified and the first round's first render
// (from the held answer's release to the drawn sidebar) is recorded as a CPU profile there
// (sidebar-first-render.cpuprofile: open it in the browser's performance panel); profiling slows
// the page, so the figures of such a run are not the ones to compare.
// Goal: first render under 200 ms; a status change and each drag frame within 16 ms.
import { mkdir, writeFile } from 'node:fs/promises';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { withBuiltClient } from './builtClientBench';
import { percentile } from './developmentPageBench';

const ROUNDS = 3;
const SESSIONS = 5_000;
const PINNED_SESSIONS = 40;
const PINNED_APPS = 10;
const PINNED_PROJECTS = 10;
const PINNED = PINNED_SESSIONS + PINNED_APPS + PINNED_PROJECTS;
const STATUS_CHANGES = 4;
const DRAG_STEPS = 40;
const DRAG_ROWS = 12;
const HOLD_MS = 900;
const TRACE_DIR = process.env.QUARLENT_TRACE_DIR;

/** Runs `step`, its page's CPU recorded as TRACE_DIR/<name>.cpuprofile when a folder is given. */
async function profiled<T>(page: Page, name: string, step: () => Promise<T>): Promise<T> {
  if (TRACE_DIR === undefined) return step();
  await mkdir(TRACE_DIR, { recursive: true });
  const session = await page.context().newCDPSession(page);
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 100 });
  await session.send('Profiler.start');
  try {
    return await step();
  } finally {
    const { profile } = await session.send('Profiler.stop');
    await writeFile(join(TRACE_DIR, `${name}.cpuprofile`), JSON.stringify(profile));
    await session.detach();
  }
}

/**
 * In the page: a promise of the end of the current frame's drawing, and when the last answer from
 * an address that matches a pattern arrived, both as performance.now().
 */
const PAGE_HELPERS_SOURCE = `
  window.benchAnswerEnd = (pattern) =>
    performance.getEntriesByType('resource').filter((entry) => new RegExp(pattern).test(entry.name)).at(-1)?.responseEnd ?? NaN;
  window.benchFrameEnd = () => new Promise((resolve) => {
    requestAnimationFrame(() => {
      const drawnFrom = performance.now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve({ drawnFrom, drawn: performance.now() });
      channel.port2.postMessage(null);
    });
  });
`;

interface FrameEnd {
  /** When the frame's animation callbacks ran, just before its style, layout and paint. */
  drawnFrom: number;
  /** When the frame's drawing was done. */
  drawn: number;
}

interface PageHelpers {
  benchFrameEnd: () => Promise<FrameEnd>;
  benchAnswerEnd: (pattern: string) => number;
  benchRunMark?: Promise<number>;
  /** The drag's frame costs, gathered in the page. */
  benchFrames?: number[];
  benchWatchingFrames?: boolean;
}


async function firstRender(page: Page): Promise<number> {
  return page.evaluate(
    async ({ sessions, pinned, answers }) => {
      const page = window as unknown as PageHelpers;
      // The Sessions section draws only its rows in view, each naming the size of the whole list.
      const shown = () =>
        document.querySelector(`[data-testid="sidebar-recent-list"] > li[aria-setsize="${String(sessions)}"]`) !== null &&
        document.querySelectorAll('[data-testid="sidebar-pinned-list"] > li').length === pinned;
      while (!shown()) await new Promise((resolve) => requestAnimationFrame(resolve));
      const { drawn } = await page.benchFrameEnd();
      return drawn - page.benchAnswerEnd(answers);
    },
    { sessions: SESSIONS, pinned: PINNED, answers: '/api/chats(\\?|$)' },
  );
}

/** Starts watching for the run mark on the session's row; resolves with the redraw's cost. */
async function watchRunMark(page: Page, chatId: string): Promise<() => Promise<number>> {
  await page.evaluate(
    ({ id, answers }) => {
      const page = window as unknown as PageHelpers;
      const selector = `[data-testid="recent-session-${id}"] [data-testid="chat-run-working"]`;
      page.benchRunMark = new Promise<number>((resolve) => {
        const observer = new MutationObserver(() => {
          if (document.querySelector(selector) === null) return;
          const updated = performance.now();
          observer.disconnect();
          void page.benchFrameEnd().then(({ drawnFrom, drawn }) => {
            // The script's work from the answer to the updated row, then the frame's drawing.
            resolve(updated - page.benchAnswerEnd(answers) + (drawn - drawnFrom));
          });
        });
        observer.observe(document.body, { childList: true, subtree: true });
      });
    },
    { id: chatId, answers: '/api/agent-runs/chat-statuses' },
  );
  return () => page.evaluate(() => (window as unknown as PageHelpers).benchRunMark ?? Promise.resolve(NaN));
}

/** Scrolls the sidebar until the element is at its top, and waits for the frame that draws it there. */
async function scrollSidebarTo(page: Page, selector: string): Promise<void> {
  await page.evaluate(async (target) => {
    document.querySelector(target)?.scrollIntoView({ block: 'start' });
    await (window as unknown as PageHelpers).benchFrameEnd();
    await (window as unknown as PageHelpers).benchFrameEnd();
  }, selector);
}

/** From now on, the page gathers the cost of each frame that follows a pointer move (from the move to the frame's drawing). */
async function watchDragFrames(page: Page): Promise<void> {
  await page.evaluate(() => {
    const page = window as unknown as PageHelpers;
    page.benchFrames = [];
    if (page.benchWatchingFrames === true) return;
    page.benchWatchingFrames = true;
    let start: number | null = null;
    window.addEventListener(
      'pointermove',
      () => {
        if (start !== null) return;
        start = performance.now();
        void page.benchFrameEnd().then(({ drawn }) => {
          page.benchFrames?.push(drawn - (start ?? drawn));
          start = null;
        });
      },
      { capture: true },
    );
  });
}

interface DragPath {
  x: number;
  fromY: number;
  toY: number;
}

/** Presses at the path's start, moves down it in even steps and lets go; the frames' costs. */
async function dragAlong(page: Page, path: DragPath, ended: () => Promise<unknown>): Promise<number[]> {
  await watchDragFrames(page);
  await page.mouse.move(path.x, path.fromY);
  await page.mouse.down();
  for (let step = 1; step <= DRAG_STEPS; step += 1) {
    await page.mouse.move(path.x, path.fromY + ((path.toY - path.fromY) * step) / DRAG_STEPS);
  }
  await page.mouse.up();
  await ended();
  return page.evaluate(() => (window as unknown as PageHelpers).benchFrames ?? []);
}

/** The path from the middle of the second pinned row down to the middle of the row DRAG_ROWS below it. */
async function pinnedRowPath(page: Page): Promise<DragPath & { height: number; width: number; left: number }> {
  const rows = page.locator('[data-testid="sidebar-pinned-list"] > li');
  const from = await rows.nth(1).boundingBox();
  const to = await rows.nth(1 + DRAG_ROWS).boundingBox();
  if (from === null || to === null) throw new Error('The pinned rows have no boxes');
  return { x: from.x + from.width / 2, fromY: from.y + from.height / 2, toY: to.y + to.height / 2, height: from.height, width: from.width, left: from.x };
}

async function dragFrames(page: Page): Promise<number[]> {
  return dragAlong(page, await pinnedRowPath(page), () =>
    page.waitForFunction(() => document.querySelector('[data-testid="pinned-drag-ghost"]') === null),
  );
}

/**
 * The floor: the same drag over the same page, where a bare absolutely placed box over the row
 * moves itself by a transform from its own pointer listener, and nothing of the app's runs.
 */
async function bareDragFrames(page: Page): Promise<number[]> {
  const path = await pinnedRowPath(page);
  await page.evaluate((box) => {
    const bare = document.createElement('div');
    bare.dataset.testid = 'bench-bare-drag';
    Object.assign(bare.style, {
      position: 'absolute',
      left: `${String(box.left + window.scrollX)}px`,
      top: `${String(box.fromY - box.height / 2 + window.scrollY)}px`,
      width: `${String(box.width)}px`,
      height: `${String(box.height)}px`,
      zIndex: '1000',
      background: 'Canvas',
      boxShadow: '0 8px 24px rgb(0 0 0 / 0.18)',
      touchAction: 'none',
    });
    let pressY: number | null = null;
    bare.addEventListener('pointerdown', (event) => {
      pressY = event.clientY;
      bare.setPointerCapture(event.pointerId);
    });
    bare.addEventListener('pointermove', (event) => {
      if (pressY !== null) bare.style.transform = `translateY(${String(event.clientY - pressY)}px)`;
    });
    bare.addEventListener('pointerup', () => bare.remove());
    document.body.append(bare);
  }, path);
  return dragAlong(page, path, () => page.waitForFunction(() => document.querySelector('[data-testid="bench-bare-drag"]') === null));
}

await withBuiltClient('quarlent-bench-sidebar-', async ({ api, organizationId, pageOrigin, signedInContext }) => {
  const userId = api.auth.members.find((member) => member.organizationId === organizationId)?.userId ?? '';
  const now = Date.now();
  const projectPins = new Map<string, string>();
  for (let index = 0; index < PINNED_PROJECTS; index += 1) {
    const project = api.projects.add({ organizationId, name: `Entity ${String(index + 1)} close` });
    projectPins.set(project.id, new Date(now - index * 60_000).toISOString());
    if (index < PINNED_APPS) api.projectApps.pin(userId, api.projectApps.addApp(project.id, { name: `Cash dashboard ${String(index + 1)}`, createdBy: userId }).id);
  }
  api.projects.pins.set(userId, projectPins);
  for (let index = 0; index < PINNED_SESSIONS; index += 1) {
    api.chats.add({ organizationId, title: `Pinned review ${String(index + 1)}`, pinnedAt: new Date(now - index * 1_000).toISOString() });
  }
  for (let index = 0; index < SESSIONS; index += 1) {
    api.chats.add({ organizationId, title: `Reconciliation ${String(index)} for account ${String(4000 + (index % 97))}` });
  }

  const toFirstRender: number[] = [];
  const statusRedraws: number[] = [];
  const longestDragFrames: number[] = [];
  const longestBareFrames: number[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    const context = await signedInContext();
    await context.addInitScript(PAGE_HELPERS_SOURCE);
    const page = await context.newPage();
    const held = api.holdNext('GET', '/chats');
    await page.goto(`${pageOrigin}/chat/new`);
    await held.arrived;
    await page.waitForTimeout(HOLD_MS);
    const released = async () => {
      held.release();
      return firstRender(page);
    };
    toFirstRender.push(await (round === 0 ? profiled(page, 'sidebar-first-render', released) : released()));

    // Sessions at the top of the list, scrolled into view below the pinned rows, each once over the rounds.
    await scrollSidebarTo(page, '[data-testid="sidebar-recent"]');
    const topIds = await page
      .locator('[data-testid="sidebar-recent-list"] > li')
      .evaluateAll((rows, count) => rows.slice(0, count).map((row) => (row.getAttribute('data-testid') ?? '').replace('recent-session-', '')), ROUNDS * STATUS_CHANGES);
    for (let change = 0; change < STATUS_CHANGES; change += 1) {
      const chatId = topIds[round * STATUS_CHANGES + change] ?? '';
      const redraw = await watchRunMark(page, chatId);
      api.agentRuns.createRun(chatId);
      statusRedraws.push(await redraw());
    }

    await scrollSidebarTo(page, '[data-testid="sidebar-pinneds"]');
    const frames = await dragFrames(page);
    longestDragFrames.push(Math.max(...frames));
    longestBareFrames.push(Math.max(...(await bareDragFrames(page))));
    await context.close();
  }
  const figure = (values: number[]) =>
    `median ${percentile(values, 0.5).toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms (${values.map((value) => value.toFixed(1)).join(', ')})`;
  console.log(`sessions not pinned: ${String(SESSIONS)}, pinned items: ${String(PINNED)}, rounds: ${String(ROUNDS)}`);
  console.log(`sessions' answer to the drawn sidebar: ${figure(toFirstRender)} (goal 200 ms)`);
  console.log(`redraw after a session's run starts: ${figure(statusRedraws)} (goal 16 ms)`);
  console.log(`longest frame while dragging a pinned row, per round: ${figure(longestDragFrames)} (goal 16 ms)`);
  console.log(`the floor, a bare box dragged the same way over the same page, per round: ${figure(longestBareFrames)}`);
  console.log(
    `the drag over the floor: median ${(percentile(longestDragFrames, 0.5) - percentile(longestBareFrames, 0.5)).toFixed(1)} ms, ` +
      `worst ${(Math.max(...longestDragFrames) - Math.max(...longestBareFrames)).toFixed(1)} ms`,
  );
  console.log(`load average: ${loadavg().map((value) => value.toFixed(2)).join(' ')}`);
});
