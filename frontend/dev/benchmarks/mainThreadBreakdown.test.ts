// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { frameWork, mainThreadBreakdown } from './mainThreadBreakdown';

const PID = 7;
const MAIN = 1;
const WORKER = 2;

/** A profile of one thread: `samples` are [function name, microseconds since the profile's start]. */
function profile(tid: number, id: string, samples: [string, number][]) {
  const names = [...new Set(samples.map(([name]) => name))];
  const nodes = [
    { id: 1, callFrame: { functionName: '(root)', url: '', lineNumber: -1 } },
    { id: 2, parent: 1, callFrame: { functionName: 'runTask', url: 'https://x/app.js', lineNumber: 0 } },
    // The profiler's own entries, "(idle)" and "(garbage collector)", hang from the root.
    ...names.map((name, index) =>
      name.startsWith('(')
        ? { id: 3 + index, parent: 1, callFrame: { functionName: name, url: '', lineNumber: -1 } }
        : { id: 3 + index, parent: 2, callFrame: { functionName: name, url: 'https://x/app.js', lineNumber: 9 } },
    ),
  ];
  const times = samples.map(([, at]) => at);
  return [
    { name: 'Profile', ph: 'P', ts: 0, pid: PID, tid, id, args: { data: { startTime: 1_000_000 } } },
    {
      name: 'ProfileChunk',
      ph: 'P',
      ts: 0,
      pid: PID,
      tid: 99,
      id,
      args: {
        data: {
          cpuProfile: { nodes, samples: samples.map(([name]) => 3 + names.indexOf(name)) },
          timeDeltas: times.map((at, index) => at - (times[index - 1] ?? 0)),
        },
      },
    },
  ];
}

// The send at 1,000,000 µs; one 80 ms task from +10 ms (a 60 ms function call holding a 20 ms
// collection), a 5 ms task at +200 ms; the worker busy all along.
const TRACE = [
  { name: 'thread_name', ph: 'M', ts: 0, pid: PID, tid: MAIN, args: { name: 'CrRendererMain' } },
  { name: 'thread_name', ph: 'M', ts: 0, pid: PID, tid: WORKER, args: { name: 'DedicatedWorker thread' } },
  { name: 'bench-send', ph: 'R', ts: 1_000_000, pid: PID, tid: MAIN },
  { name: 'RunTask', ph: 'X', ts: 1_010_000, dur: 80_000, pid: PID, tid: MAIN },
  { name: 'FunctionCall', ph: 'X', ts: 1_012_000, dur: 60_000, pid: PID, tid: MAIN },
  { name: 'MinorGC', ph: 'X', ts: 1_030_000, dur: 20_000, pid: PID, tid: MAIN },
  { name: 'RunTask', ph: 'X', ts: 1_200_000, dur: 5_000, pid: PID, tid: MAIN },
  { name: 'bench-end', ph: 'R', ts: 1_300_000, pid: PID, tid: MAIN },
  ...profile(MAIN, '0x1', [
    ['render', 12_000],
    ['(garbage collector)', 30_000],
    ['render', 50_000],
    ['(idle)', 72_000],
    ['(idle)', 300_000],
  ]),
  ...profile(WORKER, '0x2', [
    ['highlight', 0],
    ['highlight', 300_000],
  ]),
];

describe('main thread work from a trace', () => {
  it('says what a long frame held: its tasks, their events by self time and the main thread functions only', () => {
    const [frame, quiet] = frameWork(TRACE, 'bench-send', [
      { startMs: 0, endMs: 100 },
      { startMs: 100, endMs: 150 },
    ]);
    expect(frame?.busyMs).toBeCloseTo(80);
    expect(frame?.tasks).toHaveLength(1);
    const [task] = frame?.tasks ?? [];
    expect(task).toMatchObject({ startMs: 10, durationMs: 80 });
    expect(Object.fromEntries(task?.events ?? [])).toEqual({ RunTask: 20, FunctionCall: 40, MinorGC: 20 });
    expect(Object.fromEntries(task?.selfFunctions ?? [])).toEqual({ 'render app.js:10': 40, '(garbage collector) :0': 20 });
    expect(Object.fromEntries(task?.stackFunctions ?? [])).toEqual({ 'runTask app.js:1': 40, 'render app.js:10': 40, '(garbage collector) :0': 20 });
    expect(quiet).toEqual({ busyMs: 0, tasks: [] });
  });

  it('sums only the main thread in a window between two marks', () => {
    const breakdown = mainThreadBreakdown(TRACE, 'bench-send', 'bench-end');
    expect(breakdown.windowMs).toBe(300);
    expect(Object.fromEntries(breakdown.functions)).toEqual({ 'render app.js:10': 40, '(garbage collector) :0': 20 });
    expect(breakdown.tasks.map(({ startMs, durationMs }) => [startMs, durationMs])).toEqual([
      [10, 80],
      [200, 5],
    ]);
  });
});
