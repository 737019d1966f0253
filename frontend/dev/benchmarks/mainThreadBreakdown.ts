// Reads a Chromium performance trace and sums the renderer main thread's work in a window of time:
// the self time of each kind of trace event (script, style, layout, paint, ...), and of the script
// functions the sampling profiler saw. Used by benchmarks that record a trace of one round.

interface TraceEvent {
  name: string;
  ph: string;
  ts: number;
  dur?: number;
  pid: number;
  tid: number;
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
  const { pid, ts: end } = findMark(events, toMark);
  const start = findMark(events, fromMark).ts;
  const main = events.find((event) => event.ph === 'M' && event.name === 'thread_name' && event.pid === pid && event.args?.name === 'CrRendererMain');
  const tid = main?.tid ?? findMark(events, toMark).tid;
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

  // The sampling profiler's chunks: nodes by id, and samples with the time since the one before.
  const nodes = new Map<number, ProfileNode>();
  const samples: { node: number; ts: number }[] = [];
  let sampleTs = 0;
  for (const event of events) {
    if (event.pid !== pid) continue;
    if (event.name === 'Profile') sampleTs = (event.args?.data as { startTime?: number } | undefined)?.startTime ?? 0;
    if (event.name !== 'ProfileChunk') continue;
    const data = (event.args?.data ?? {}) as { cpuProfile?: { nodes?: ProfileNode[]; samples?: number[] }; timeDeltas?: number[] };
    for (const node of data.cpuProfile?.nodes ?? []) nodes.set(node.id, node);
    const ids = data.cpuProfile?.samples ?? [];
    const deltas = data.timeDeltas ?? [];
    ids.forEach((id, index) => {
      sampleTs += deltas[index] ?? 0;
      samples.push({ node: id, ts: sampleTs });
    });
  }
  samples.sort((a, b) => a.ts - b.ts);
  const functionTotals = new Map<string, number>();
  samples.forEach((sample, index) => {
    const next = samples[index + 1];
    if (next === undefined) return;
    const own = clip(sample.ts, next.ts);
    const frame = nodes.get(sample.node)?.callFrame;
    if (own === 0 || frame === undefined || frame.functionName === '(idle)' || frame.functionName === '(program)') return;
    const file = (frame.url ?? '').split('/').at(-1) ?? '';
    const name = `${frame.functionName || '(anonymous)'} ${file}:${String(frame.lineNumber + 1)}`;
    functionTotals.set(name, (functionTotals.get(name) ?? 0) + own);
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
