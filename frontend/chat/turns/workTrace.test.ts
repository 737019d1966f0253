import { describe, expect, it } from 'vitest';
import type { StreamPart, TextDelta } from '../runs/streamParts';
import {
  applyPartToWorkTrace,
  finalReplyText,
  finishWorkTrace,
  latestWorkSteps,
  mergeTextDelta,
  normalizeActivityTarget,
  parseWorkSteps,
  startWorkTrace,
  type NarrativeBlock,
  type ReplyBlock,
  type ToolActivity,
  type WorkTrace,
} from './workTrace';

const T0 = '2026-03-01T10:00:00.000Z';
const T1 = '2026-03-01T10:00:05.000Z';

function emptyBlock(): NarrativeBlock {
  return { type: 'native-narrative', id: 'b', text: '', segments: [], status: 'running', source: 'anthropic-updates' };
}

function delta(offset: number, text: string, totalLength?: number): TextDelta {
  return totalLength === undefined ? { blockId: 'b', offset, delta: text } : { blockId: 'b', offset, delta: text, totalLength };
}

function mergeAll(deltas: TextDelta[]): NarrativeBlock {
  return deltas.reduce(mergeTextDelta, emptyBlock());
}

describe('mergeTextDelta', () => {
  const cases: { name: string; deltas: TextDelta[]; text: string; status: string; totalLength?: number }[] = [
    { name: 'deltas in order join', deltas: [delta(0, 'Hel'), delta(3, 'lo')], text: 'Hello', status: 'running' },
    { name: 'deltas out of order join', deltas: [delta(3, 'lo'), delta(0, 'Hel')], text: 'Hello', status: 'running' },
    { name: 'a delta after a gap shows nothing yet', deltas: [delta(3, 'lo')], text: '', status: 'running' },
    { name: 'a repeated delta adds nothing', deltas: [delta(0, 'Hello'), delta(0, 'Hello'), delta(2, 'll')], text: 'Hello', status: 'running' },
    { name: 'a conflicting overlap is refused whole', deltas: [delta(0, 'Hello'), delta(2, 'XY')], text: 'Hello', status: 'running' },
    { name: 'an overlap that agrees extends the text', deltas: [delta(0, 'Hello'), delta(3, 'lo world')], text: 'Hello world', status: 'running' },
    {
      name: 'reaching the total length completes the block',
      deltas: [delta(0, 'Hel', 5), delta(3, 'lo')],
      text: 'Hello',
      status: 'completed',
      totalLength: 5,
    },
    {
      name: 'a different total length is refused once one is known',
      deltas: [delta(0, 'Hello', 5), delta(5, '!', 6)],
      text: 'Hello',
      status: 'completed',
      totalLength: 5,
    },
    { name: 'text beyond the known total length is refused', deltas: [delta(0, 'Hi', 2), delta(2, '!')], text: 'Hi', status: 'completed', totalLength: 2 },
    {
      name: 'a total length shorter than the text received is refused',
      deltas: [delta(0, 'Hello'), delta(0, 'He', 3)],
      text: 'Hello',
      status: 'running',
    },
    {
      name: 'an empty delta can carry the total length alone',
      deltas: [delta(0, 'Hello'), delta(5, '', 5)],
      text: 'Hello',
      status: 'completed',
      totalLength: 5,
    },
    // "😀" is two UTF-16 code units: offsets after it count both.
    { name: 'offsets count code units after a surrogate pair', deltas: [delta(0, 'a😀'), delta(3, 'b')], text: 'a😀b', status: 'running' },
    {
      name: 'a surrogate pair split across two deltas is rejoined',
      deltas: [delta(2, '\uDE00!', 4), delta(0, 'a\uD83D')],
      text: 'a😀!',
      status: 'completed',
      totalLength: 4,
    },
    {
      name: 'an overlap that differs only in the second half of a pair is a conflict',
      deltas: [delta(0, 'a😀'), delta(1, '\uD83D\uDE01')],
      text: 'a😀',
      status: 'running',
    },
    { name: 'a delta longer than positioned text allows is refused', deltas: [delta(0, 'x'.repeat(4097))], text: '', status: 'running' },
  ];

  it.each(cases)('$name', ({ deltas, text, status, totalLength }) => {
    const block = mergeAll(deltas);
    expect(block.text).toBe(text);
    expect(block.status).toBe(status);
    expect(block.totalLength).toBe(totalLength);
  });

  it('returns the same block when it refuses a delta, and leaves its input untouched', () => {
    const block = mergeAll([delta(0, 'Hello')]);
    const segments = [...block.segments];
    expect(mergeTextDelta(block, delta(1, 'X'))).toBe(block);
    const grown = mergeTextDelta(block, delta(5, '!'));
    expect(grown).not.toBe(block);
    expect(block.segments).toEqual(segments);
    expect(block.text).toBe('Hello');
  });

  it('reassembles a text with surrogate pairs from overlapping deltas in any order', () => {
    const full = 'Totals 😀 match; 👍 rows 12–14 differ. '.repeat(40);
    const deltas: TextDelta[] = [];
    // Pieces of 7 code units every 5 units overlap their neighbours and split pairs.
    for (let offset = 0; offset < full.length; offset += 5) deltas.push(delta(offset, full.slice(offset, offset + 7), full.length));
    let seed = 7;
    const shuffled = [...deltas].sort(() => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed / 2147483648 - 0.5;
    });
    const block = mergeAll(shuffled);
    expect(block.text).toBe(full);
    expect(block.status).toBe('completed');
    expect(block.segments.map((segment) => segment.offset)).toEqual([...block.segments.map((segment) => segment.offset)].sort((a, b) => a - b));
  });

  it('completes an interrupted block when the missing text arrives', () => {
    const interrupted: NarrativeBlock = { ...mergeAll([delta(0, 'Hel', 5)]), status: 'interrupted' };
    expect(mergeTextDelta(interrupted, delta(3, 'lo')).status).toBe('completed');
    expect(mergeTextDelta(interrupted, delta(0, 'H')).status).toBe('interrupted');
  });
});

function reply(
  blockId: string,
  generationId: string,
  disposition: 'pending' | 'intermediate' | 'final',
  offset: number,
  text: string,
  totalLength?: number,
): StreamPart {
  const part: Record<string, unknown> = { type: 'assistant-message', turnKey: 'k', blockId, generationId, disposition, offset, delta: text };
  if (totalLength !== undefined) part.totalLength = totalLength;
  return part as unknown as StreamPart;
}

function applyAll(parts: StreamPart[], trace: WorkTrace = startWorkTrace(T0)): WorkTrace {
  return parts.reduce(applyPartToWorkTrace, trace);
}

function replyBlocks(trace: WorkTrace): Pick<ReplyBlock, 'id' | 'text' | 'status' | 'disposition'>[] {
  return trace.entries.flatMap((entry) =>
    entry.type === 'assistant-message' ? [{ id: entry.id, text: entry.text, status: entry.status, disposition: entry.disposition }] : [],
  );
}

describe('reply blocks in a work trace', () => {
  it('keeps a final block final and ignores a later pending delta', () => {
    const trace = applyAll([reply('r1', 'A', 'final', 0, 'Done'), reply('r1', 'A', 'pending', 4, ' more')]);
    expect(replyBlocks(trace)).toEqual([{ id: 'r1', text: 'Done', status: 'running', disposition: 'final' }]);
  });

  it('ignores a final delta on an intermediate block', () => {
    const trace = applyAll([reply('r1', 'A', 'intermediate', 0, 'Thinking'), reply('r1', 'A', 'final', 8, '!')]);
    expect(replyBlocks(trace)).toEqual([{ id: 'r1', text: 'Thinking', status: 'running', disposition: 'intermediate' }]);
  });

  it('keeps the disposition when the merge refuses the delta', () => {
    const trace = applyAll([reply('r1', 'A', 'pending', 0, 'Hello'), reply('r1', 'A', 'final', 0, 'Jello')]);
    expect(replyBlocks(trace)[0]?.disposition).toBe('pending');
  });

  it('ignores a delta of another generation on an existing block', () => {
    const trace = applyAll([reply('r1', 'A', 'pending', 0, 'Hi'), reply('r1', 'B', 'pending', 2, '!')]);
    expect(replyBlocks(trace).map((block) => block.text)).toEqual(['Hi']);
  });

  it('cuts off the pending blocks of an earlier generation, but not its final ones', () => {
    const trace = applyAll([
      reply('a1', 'A', 'final', 0, 'Answer A', 8),
      reply('a2', 'A', 'pending', 0, 'draft'),
      reply('b1', 'B', 'pending', 0, 'Answer B'),
    ]);
    expect(replyBlocks(trace).map((block) => [block.id, block.status])).toEqual([
      ['a1', 'completed'],
      ['a2', 'interrupted'],
      ['b1', 'running'],
    ]);
    expect(finalReplyText(trace.entries)).toBe('Answer B');
  });

  it('takes the final reply from the earlier generation when the newer one is only intermediate', () => {
    const trace = applyAll([reply('a1', 'A', 'final', 0, 'Answer A', 8), reply('b1', 'B', 'intermediate', 0, 'Let me check')]);
    expect(finalReplyText(trace.entries)).toBe('Answer A');
  });

  it('joins the standing blocks of the last generation in entry order', () => {
    const trace = applyAll([reply('a1', 'A', 'final', 0, 'First', 5), reply('a2', 'A', 'final', 0, 'Second', 6)]);
    expect(finalReplyText(trace.entries)).toBe('First\n\nSecond');
  });

  it('drops a final block without a total length from the final reply once the trace is finished', () => {
    const trace = applyAll([reply('a1', 'A', 'final', 0, 'Half an answ')]);
    expect(finalReplyText(trace.entries)).toBe('Half an answ');
    const finished = finishWorkTrace(trace, 'completed', T1);
    expect(replyBlocks(finished)[0]?.status).toBe('interrupted');
    expect(finalReplyText(finished.entries)).toBe('');
  });

  it('refuses delta parts that break their limits', () => {
    const tooLong = { ...(reply('r1', 'A', 'pending', 65530, 'abcdefgh') as object) } as StreamPart;
    const badDisposition = { ...(reply('r1', 'A', 'pending', 0, 'x') as object), disposition: 'later' } as unknown as StreamPart;
    const trace = startWorkTrace(T0);
    expect(applyPartToWorkTrace(trace, tooLong)).toBe(trace);
    expect(applyPartToWorkTrace(trace, badDisposition)).toBe(trace);
  });
});

function tool(type: 'tool-started' | 'tool-completed' | 'tool-failed', toolCallId: string, extra: Record<string, unknown> = {}): StreamPart {
  return { type, turnKey: 'k', toolCallId, toolName: 'read_file', label: `Read ${toolCallId}`, summary: 'ok', ...extra } as unknown as StreamPart;
}

function narrative(blockId: string, text: string): StreamPart {
  return { type: 'native-narrative', turnKey: 'k', blockId, offset: 0, delta: text, source: 'openai-commentary' } as unknown as StreamPart;
}

describe('activity groups in a work trace', () => {
  it('groups consecutive tool calls and opens a new group after text', () => {
    const trace = applyAll([tool('tool-started', 'c1'), tool('tool-started', 'c2'), tool('tool-started', 'c2'), narrative('n1', 'Now'), tool('tool-started', 'c3')]);
    expect(trace.entries.map((entry) => [entry.type, 'id' in entry ? entry.id : ''])).toEqual([
      ['activity-group', 'activity-1'],
      ['native-narrative', 'n1'],
      ['activity-group', 'activity-3'],
    ]);
    const first = trace.entries[0];
    expect(first?.type === 'activity-group' && first.activities.map((activity) => activity.toolCallId)).toEqual(['c1', 'c2']);
  });

  it('settles an activity with the fields of its outcome and cuts off the running narrative', () => {
    const trace = applyAll([
      narrative('n1', 'Reading'),
      tool('tool-started', 'c1', { target: { kind: 'file', name: 'a.csv' } }),
      tool('tool-completed', 'c1', { label: 'Read a.csv', summary: 'Read 3 rows', response: { type: 'table' }, workSteps: [], errorCode: 'E' }),
      tool('tool-started', 'c2'),
      tool('tool-failed', 'c2', { summary: 'No access', errorCode: 'DENIED', nextAction: 'retry', response: { ignored: true } }),
    ]);
    expect(trace.entries[0]).toMatchObject({ type: 'native-narrative', status: 'interrupted' });
    expect(trace.entries[1]).toEqual({
      type: 'activity-group',
      id: 'activity-2',
      activities: [
        {
          toolCallId: 'c1',
          toolName: 'read_file',
          label: 'Read a.csv',
          target: { kind: 'file', name: 'a.csv' },
          status: 'completed',
          summary: 'Read 3 rows',
          response: { type: 'table' },
          workSteps: [],
        },
        { toolCallId: 'c2', toolName: 'read_file', label: 'Read c2', status: 'failed', summary: 'No access', errorCode: 'DENIED', nextAction: 'retry' },
      ],
    });
  });

  it('adds an activity that completes without having started, in one step', () => {
    const trace = applyAll([tool('tool-completed', 'c9', { summary: 'Done' })]);
    expect(trace.entries).toEqual([
      { type: 'activity-group', id: 'activity-1', activities: [{ toolCallId: 'c9', toolName: 'read_file', label: 'Read c9', status: 'completed', summary: 'Done' }] },
    ]);
  });

  it('finishes a trace: running text is cut off and running activities fail', () => {
    const trace = applyAll([narrative('n1', 'Working'), tool('tool-started', 'c1')]);
    const finished = finishWorkTrace(trace, 'stopped', T1);
    expect(finished).toMatchObject({ status: 'stopped', completedAt: T1 });
    expect(finished.entries[0]).toMatchObject({ status: 'interrupted' });
    expect(finished.entries[1]).toMatchObject({ activities: [{ status: 'failed', summary: 'The action did not finish.' }] });
    expect(trace.status).toBe('running');
  });

  it('completes with the stop reason of the completing part', () => {
    const trace = applyAll([{ type: 'turn-completed', turnKey: 'k', occurredAt: T1, stopReason: 'budget_exhausted' }]);
    expect(trace).toEqual({ status: 'completed', startedAt: T0, completedAt: T1, stopReason: 'budget_exhausted', entries: [] });
  });
});

describe('normalizeActivityTarget', () => {
  const cases: { name: string; value: unknown; target: unknown }[] = [
    { name: 'a plain file name', value: { kind: 'file', name: 'report.pdf' }, target: { kind: 'file', name: 'report.pdf' } },
    { name: 'control characters are removed', value: { kind: 'file', name: 'a\u0007b\u0085c' }, target: { kind: 'file', name: 'abc' } },
    { name: 'a long name is cut to 120 code points', value: { kind: 'file', name: 'x'.repeat(200) }, target: { kind: 'file', name: 'x'.repeat(120) } },
    { name: 'code points, not code units, are counted', value: { kind: 'file', name: '😀'.repeat(130) }, target: { kind: 'file', name: '😀'.repeat(120) } },
    { name: 'a blank name drops the target', value: { kind: 'file', name: ' \u0001 ' }, target: undefined },
    { name: 'a count of files', value: { kind: 'files', count: 3 }, target: { kind: 'files', count: 3 } },
    { name: 'a count of zero drops the target', value: { kind: 'files', count: 0 }, target: undefined },
    { name: 'a fractional count drops the target', value: { kind: 'files', count: 1.5 }, target: undefined },
    { name: 'another kind drops the target', value: { kind: 'folder', name: 'x' }, target: undefined },
  ];
  it.each(cases)('$name', ({ value, target }) => {
    expect(normalizeActivityTarget(value)).toEqual(target);
  });
});

describe('parseWorkSteps', () => {
  const step = (title: string, status = 'pending') => ({ title, status });
  const cases: { name: string; value: unknown; valid: boolean }[] = [
    { name: 'one to twenty valid steps', value: [step('Load'), step('Check', 'in_progress'), step('Send', 'completed')], valid: true },
    { name: 'an empty list', value: [], valid: false },
    { name: 'twenty-one steps', value: Array.from({ length: 21 }, (_, index) => step(`Step ${index}`)), valid: false },
    { name: 'two steps in progress', value: [step('A', 'in_progress'), step('B', 'in_progress')], valid: false },
    { name: 'a blank title', value: [step('A'), step('   ')], valid: false },
    { name: 'a title of 301 characters', value: [step('x'.repeat(301))], valid: false },
    { name: 'an unknown status', value: [step('A', 'done')], valid: false },
    { name: 'not a list', value: { title: 'A', status: 'pending' }, valid: false },
  ];
  it.each(cases)('$name', ({ value, valid }) => {
    expect(parseWorkSteps(value) !== undefined).toBe(valid);
  });

  it('keeps titles trimmed', () => {
    expect(parseWorkSteps([step('  Load  ')])).toEqual([{ title: 'Load', status: 'pending' }]);
  });

  it('takes the last valid list of the successful work-step calls', () => {
    const call = (status: ToolActivity['status'], extra: Partial<ToolActivity>): ToolActivity => ({
      toolCallId: 'c',
      toolName: 'update_work_steps',
      label: 'Steps',
      status,
      ...extra,
    });
    const activities: ToolActivity[] = [
      call('completed', { workSteps: [step('First')] }),
      call('completed', { response: { structuredContent: { workSteps: [step('Second')] } } }),
      call('completed', { workSteps: [step('A', 'in_progress'), step('B', 'in_progress')] }),
      call('failed', { workSteps: [step('Failed call')] }),
    ];
    expect(latestWorkSteps(activities)).toEqual([{ title: 'Second', status: 'pending' }]);
  });
});
