// Reads a Chromium performance trace and sums the renderer main thread's work in a window of time:
// the self time of each kind of trace event (script, style, layout, paint, ...), and of the script
// functions the sampling profiler saw. Used by benchmarks that record a trace of one round.

/** The trace categories that give the main thread's events, user timing marks and the sampling profiler. */
export const TRACE_CATEGORIES = [
  'devtools.timeline',
  'disabled-by-default-devtools.timeline',
  'disabled-by-default-devtools.timeline.frame',
  'blink.user_timing',
  'v8.execute',
  'disabled-by-default-v8.cpu_profiler',
];

interface TraceEvent {
  name: string;
  ph: string;
  ts: number;
  dur?: number;
  pid: number;
  tid: number;
  /** The profile a sampling profiler's chunk belongs to. */
  id?: string;
  args?: Record<string, unknown>;
}

interface ProfileNode {
  id: number;
  parent?: number;
  callFrame: { functionName: string; url?: string; lineNumber: number };
}

export interface MainThreadBreakdown {
  /** The window's length, in milliseconds. */
  windowMs: number;
  /** Milliseconds of self time by trace event name, largest first. */
  events: [string, number][];
  /** Milliseconds of self time by script function ("name file:line"), largest first. */
  functions: [string, number][];
  /** The top-level tasks that overlap the window: their start from the window's start, their length, in milliseconds, and their largest direct parts. */
  tasks: { startMs: number; durationMs: number; parts: string }[];
}

const byLargest = (totals: Map<string, number>): [string, number][] => [...totals].sort((a, b) => b[1] - a[1]);

/** The time stamp (microseconds) of the user timing mark `markName`, and the renderer that made it. */
function findMark(events: readonly TraceEvent[], markName: string): TraceEvent {
  const mark = events.find((event) => event.name === markName && event.ph !== 'M');
  if (mark === undefined) throw new Error(`the trace holds no mark ${markName}`);
  return mark;
}

/** Sums the main thread's work between the user timing marks `fromMark` and `toMark`. */
export function mainThreadBreakdown(events: readonly TraceEvent[], fromMark: string, toMark: string): MainThreadBreakdown {
  const toEvent = findMark(events, toMark);
  const { pid, ts: end } = toEvent;
  const start = findMark(events, fromMark).ts;
  const tid = mainThreadOf(events, toEvent);
  const clip = (from: number, to: number) => Math.max(0, Math.min(to, end) - Math.max(from, start));

  // Complete events of the thread, nested by time: each one's self time is its length less its children's.
  const spans = events
    .filter((event) => event.pid === pid && event.tid === tid && event.ph === 'X' && event.dur !== undefined)
    .sort((a, b) => a.ts - b.ts || (b.dur ?? 0) - (a.dur ?? 0));
  const selfTotals = new Map<string, number>();
  const tasks: (MainThreadBreakdown['tasks'][number] & { children: Map<string, number> })[] = [];
  const open: { event: TraceEvent; end: number; childTime: number }[] = [];
  const close = (until: number) => {
    while (open.length > 0 && (open.at(-1)?.end ?? 0) <= until) {
      const done = open.pop();
      if (done === undefined) break;
      const own = clip(done.event.ts, done.end) - done.childTime;
      selfTotals.set(done.event.name, (selfTotals.get(done.event.name) ?? 0) + own);
      const parent = open.at(-1);
      if (parent !== undefined) parent.childTime += clip(done.event.ts, done.end);
    }
  };
  for (const event of spans) {
    close(event.ts);
    const eventEnd = event.ts + (event.dur ?? 0);
    if (open.length === 0 && clip(event.ts, eventEnd) > 0) {
      tasks.push({ startMs: (event.ts - start) / 1000, durationMs: (event.dur ?? 0) / 1000, parts: event.name, children: new Map() });
    } else if (open.length === 1) {
      const task = tasks.at(-1);
      task?.children.set(event.name, (task.children.get(event.name) ?? 0) + (event.dur ?? 0) / 1000);
    }
    open.push({ event, end: eventEnd, childTime: 0 });
  }
  close(Number.POSITIVE_INFINITY);

  // The sampling profiler's samples of this thread: each one's function until the next sample.
  const samples = profileSamples(events, pid, tid);
  const functionTotals = new Map<string, number>();
  samples.forEach((sample, index) => {
    const next = samples[index + 1];
    const [top] = sample.stack;
    const own = next === undefined ? 0 : clip(sample.ts, next.ts);
    if (own > 0 && top !== undefined) functionTotals.set(top, (functionTotals.get(top) ?? 0) + own);
  });

  const toMs = (totals: [string, number][]): [string, number][] => totals.map(([name, micro]) => [name, micro / 1000]);
  return {
    windowMs: (end - start) / 1000,
    events: toMs(byLargest(selfTotals)),
    functions: toMs(byLargest(functionTotals)),
    tasks: tasks.map(({ startMs, durationMs, children }) => ({
      startMs,
      durationMs,
      parts: byLargest(children)
        .slice(0, 3)
        .map(([name, milliseconds]) => `${name} ${milliseconds.toFixed(1)} ms`)
        .join(', '),
    })),
  };
}


/** A window of the page's time, in milliseconds from a user timing mark. */
export interface FrameWindow {
  startMs: number;
  endMs: number;
}

export interface FrameWork {
  /** The main thread's busy time inside the window, in milliseconds. */
  busyMs: number;
  /** The main thread's top-level tasks that overlap the window, longest first. */
  tasks: {
    /** The task's start, in milliseconds from the mark. */
    startMs: number;
    durationMs: number;
    /** Trace events by self time inside the task, with milliseconds, largest first. */
    events: [string, number][];
    /** Script functions by self time inside the task, largest first. */
    selfFunctions: [string, number][];
    /** Script functions by time on the stack inside the task (each counted once a sample), largest first. */
    stackFunctions: [string, number][];
  }[];
}

/** The renderer main thread of the renderer that made `mark`. */
function mainThreadOf(events: readonly TraceEvent[], mark: TraceEvent): number {
  const main = events.find((event) => event.ph === 'M' && event.name === 'thread_name' && event.pid === mark.pid && event.args?.name === 'CrRendererMain');
  return main?.tid ?? mark.tid;
}

/**
 * The sampling profiler's samples of one thread, by time, each with its stack of function labels
 * (innermost first). A renderer's workers are sampled too, each in a profile of its own: only the
 * chunks of the profile that the thread itself opened are its own.
 */
function profileSamples(events: readonly TraceEvent[], pid: number, tid: number): { ts: number; stack: string[] }[] {
  const profile = events.find((event) => event.name === 'Profile' && event.pid === pid && event.tid === tid);
  if (profile === undefined) return [];
  const nodes = new Map<number, ProfileNode>();
  const raw: { node: number; ts: number }[] = [];
  let sampleTs = (profile.args?.data as { startTime?: number } | undefined)?.startTime ?? 0;
  for (const event of events) {
    if (event.pid !== pid || event.name !== 'ProfileChunk' || event.id !== profile.id) continue;
    const data = (event.args?.data ?? {}) as { cpuProfile?: { nodes?: ProfileNode[]; samples?: number[] }; timeDeltas?: number[] };
    for (const node of data.cpuProfile?.nodes ?? []) nodes.set(node.id, node);
    const ids = data.cpuProfile?.samples ?? [];
    const deltas = data.timeDeltas ?? [];
    ids.forEach((id, index) => {
      sampleTs += deltas[index] ?? 0;
      raw.push({ node: id, ts: sampleTs });
    });
  }
  const label = ({ callFrame }: ProfileNode) => `${callFrame.functionName || '(anonymous)'} ${(callFrame.url ?? '').split('/').at(-1) ?? ''}:${String(callFrame.lineNumber + 1)}`;
  return raw
    .sort((a, b) => a.ts - b.ts)
    .map(({ node, ts }) => {
      const stack: string[] = [];
      for (let current = nodes.get(node); current !== undefined; current = current.parent === undefined ? undefined : nodes.get(current.parent)) {
        const name = current.callFrame.functionName;
        if (name !== '(root)' && name !== '(idle)' && name !== '(program)') stack.push(label(current));
      }
      return { ts, stack };
    });
}

/**
 * The renderer main thread's work in each window (times from the user timing mark `markName`):
 * its busy time and its top-level tasks, each with its trace events and the script functions the
 * sampling profiler saw in it. Says what a long frame held.
 */
export function frameWork(events: readonly TraceEvent[], markName: string, windows: readonly FrameWindow[]): FrameWork[] {
  const mark = findMark(events, markName);
  const tid = mainThreadOf(events, mark);
  const spans = events
    .filter((event) => event.pid === mark.pid && event.tid === tid && event.ph === 'X' && event.dur !== undefined)
    .sort((a, b) => a.ts - b.ts || (b.dur ?? 0) - (a.dur ?? 0));
  // Top-level tasks, each with the self time (its length less its children's) of every event in it.
  const tasks: { ts: number; end: number; selfTimes: Map<string, number> }[] = [];
  const open: { name: string; end: number; own: number }[] = [];
  const closeUntil = (until: number) => {
    for (let done = open.at(-1); done !== undefined && done.end <= until; done = open.at(-1)) {
      open.pop();
      const times = tasks.at(-1)?.selfTimes;
      times?.set(done.name, (times.get(done.name) ?? 0) + done.own / 1000);
    }
  };
  for (const event of spans) {
    closeUntil(event.ts);
    const duration = event.dur ?? 0;
    const parent = open.at(-1);
    if (parent === undefined) tasks.push({ ts: event.ts, end: event.ts + duration, selfTimes: new Map() });
    else parent.own -= duration;
    open.push({ name: event.name, end: event.ts + duration, own: duration });
  }
  closeUntil(Number.POSITIVE_INFINITY);

  const samples = profileSamples(events, mark.pid, tid);
  return windows.map((window) => {
    const from = mark.ts + window.startMs * 1000;
    const to = mark.ts + window.endMs * 1000;
    const overlapping = tasks.filter((task) => task.end > from && task.ts < to);
    const busyMs = overlapping.reduce((sum, task) => sum + (Math.min(task.end, to) - Math.max(task.ts, from)) / 1000, 0);
    return {
      busyMs,
      tasks: overlapping
        .sort((a, b) => b.end - b.ts - (a.end - a.ts))
        .map((task) => {
          const self = new Map<string, number>();
          const stacked = new Map<string, number>();
          samples.forEach((sample, index) => {
            const next = samples[index + 1];
            if (next === undefined || sample.ts < task.ts || sample.ts >= task.end) return;
            const own = (Math.min(next.ts, task.end) - sample.ts) / 1000;
            const [top] = sample.stack;
            if (top !== undefined) self.set(top, (self.get(top) ?? 0) + own);
            for (const name of new Set(sample.stack)) stacked.set(name, (stacked.get(name) ?? 0) + own);
          });
          return {
            startMs: (task.ts - mark.ts) / 1000,
            durationMs: (task.end - task.ts) / 1000,
            events: byLargest(task.selfTimes),
            selfFunctions: byLargest(self),
            stackFunctions: byLargest(stacked),
          };
        }),
    };
  });
}
