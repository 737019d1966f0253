import { describe, expect, it } from 'vitest';
import { seededRandom } from '../../testing/seededRandom';
import type { StreamPart } from '../runs/streamParts';
import {
  applyPartToLiveTurn,
  applyPartToTimeline,
  applyWorkspaceLiveTurnEvent,
  discardOptimisticTurn,
  freezeLiveTurnText,
  liveTurnHasReply,
  markLiveTurnStopped,
  type LiveTurn,
} from './liveTurn';
import { stripAgentControlBlocks } from './agentText';
import { startWorkTrace } from './workTrace';

const T0 = '2026-03-01T10:00:00.000Z';
const T1 = '2026-03-01T10:00:01.000Z';
const T2 = '2026-03-01T10:00:02.000Z';
const T3 = '2026-03-01T10:00:03.000Z';
const EARLIER = '2026-03-01T09:00:00.000Z';

type Fields = Record<string, unknown>;

function part(type: string, fields: Fields = {}): StreamPart {
  return { type, turnKey: 'k1', occurredAt: T1, ...fields } as unknown as StreamPart;
}

const started = (fields: Fields = {}) => part('turn-started', { chatId: 'c1', acceptedAt: T0, occurredAt: T0, ...fields });
const text = (delta: string, fields: Fields = {}) => part('text-delta', { delta, ...fields });
const progress = (status: string) => part('public-progress', { status });
const toolStarted = (toolCallId: string, fields: Fields = {}) =>
  part('tool-started', { toolCallId, toolName: 'read_file', label: `Read ${toolCallId}`, ...fields });
const toolDone = (toolCallId: string, fields: Fields = {}) =>
  part('tool-completed', { toolCallId, toolName: 'read_file', label: `Read ${toolCallId}`, summary: 'Done', ...fields });
const failed = (message: string, fields: Fields = {}) => part('turn-failed', { message, occurredAt: T2, ...fields });

function run(parts: StreamPart[], keep = false, from: LiveTurn | null = null): LiveTurn | null {
  return parts.reduce<LiveTurn | null>((turn, next) => applyPartToLiveTurn(turn, next, keep), from);
}

/** What a test compares: the turn's own fields and a line per timeline item. */
function summary(turn: LiveTurn | null) {
  if (turn === null) return null;
  return {
    turnKey: turn.turnKey,
    attempt: turn.attempt,
    acceptedAt: turn.acceptedAt,
    publicProgress: turn.publicProgress,
    failure: turn.failure,
    stopped: turn.stopped,
    trace: turn.workTrace.status,
    timeline: turn.timeline.map((item) =>
      item.type === 'text'
        ? `text@${item.attempt ?? '-'}: ${item.text}`
        : `tool@${item.attempt ?? '-'}: ${item.activity.toolCallId} ${item.activity.status} (${item.activity.summary ?? ''})`,
    ),
  };
}

const base = { turnKey: 'k1', attempt: undefined, acceptedAt: T0, publicProgress: undefined, failure: undefined, stopped: undefined, trace: 'running' as const };

describe('applyPartToLiveTurn: stream-part sequences', () => {
  const cases: { name: string; parts: StreamPart[]; keep?: boolean; expected: ReturnType<typeof summary> }[] = [
    {
      name: 'text deltas grow one text item and clear the status line',
      parts: [started(), progress('Reading files'), text('Hel'), text('lo')],
      expected: { ...base, timeline: ['text@-: Hello'] },
    },
    {
      name: 'the status line stays until text, a tool start or a failure',
      parts: [started(), progress('Reading files'), part('reasoning-delta'), part('plan-updated')],
      expected: { ...base, publicProgress: 'Reading files', timeline: [] },
    },
    {
      name: 'a tool call starts running and settles in place',
      parts: [started(), toolStarted('c1', { target: { kind: 'file', name: 'a.csv' } }), toolDone('c1', { summary: 'Read 3 rows' })],
      expected: { ...base, timeline: ['tool@-: c1 completed (Read 3 rows)'] },
    },
    {
      name: 'a repeated tool start adds nothing',
      parts: [started(), toolStarted('c1'), toolStarted('c1')],
      expected: { ...base, timeline: ['tool@-: c1 running (Running an authorized MCP function…)'] },
    },
    {
      name: 'a completion that arrives before its start is added settled, and the late start adds nothing',
      parts: [started(), toolDone('c1'), toolStarted('c1'), toolDone('c1', { summary: 'Again' })],
      expected: { ...base, timeline: ['tool@-: c1 completed (Done)'] },
    },
    {
      name: 'text after a tool call opens a new text item',
      parts: [started(), text('Let me look. '), toolStarted('c1'), text('Found it.')],
      expected: {
        ...base,
        timeline: ['text@-: Let me look.', 'tool@-: c1 running (Running an authorized MCP function…)', 'text@-: Found it.'],
      },
    },
    {
      name: 'a failed turn fails its running tools with the failure text',
      parts: [started(), toolStarted('c1'), toolStarted('c2'), toolDone('c2'), failed('The model stopped responding')],
      expected: {
        ...base,
        failure: 'The model stopped responding',
        trace: 'failed',
        timeline: ['tool@-: c1 failed (The model stopped responding)', 'tool@-: c2 completed (Done)'],
      },
    },
    {
      name: 'a new attempt drops the old text and running tools and keeps finished tools',
      parts: [
        started({ attempt: 1 }),
        text('Partial', { attempt: 1 }),
        toolStarted('c1', { attempt: 1 }),
        toolStarted('c2', { attempt: 1 }),
        toolDone('c2', { attempt: 1 }),
        progress('Retrying'),
        text('Fresh', { attempt: 2, occurredAt: T3 }),
      ],
      expected: { ...base, attempt: 2, timeline: ['tool@1: c2 completed (Done)', 'text@2: Fresh'] },
    },
    {
      name: 'a new attempt after a failed one clears the failure and runs again',
      parts: [
        started({ attempt: 1 }),
        toolStarted('c1', { attempt: 1 }),
        failed('Provider error', { attempt: 1 }),
        toolStarted('c2', { attempt: 2, occurredAt: T3 }),
      ],
      expected: {
        ...base,
        attempt: 2,
        timeline: ['tool@1: c1 failed (Provider error)', 'tool@2: c2 running (Running an authorized MCP function…)'],
      },
    },
    {
      name: 'a part of an older attempt changes nothing',
      parts: [started({ attempt: 2 }), text('Current', { attempt: 2 }), text(' stale', { attempt: 1 }), toolStarted('c1', { attempt: 1 })],
      expected: { ...base, attempt: 2, timeline: ['text@2: Current'] },
    },
    {
      name: 'a part of another turn that is not a start is ignored',
      parts: [started(), text('Mine'), text('Theirs', { turnKey: 'k2' })],
      expected: { ...base, timeline: ['text@-: Mine'] },
    },
    {
      name: 'a start of another turn begins a fresh turn',
      parts: [started(), text('Old'), started({ turnKey: 'k2', acceptedAt: T3, occurredAt: T3 }), text('New', { turnKey: 'k2' })],
      expected: { ...base, turnKey: 'k2', acceptedAt: T3, timeline: ['text@-: New'] },
    },
    {
      name: 'a start of another turn older than the one on screen is a replay and is ignored',
      parts: [started(), text('Current'), started({ turnKey: 'k0', acceptedAt: EARLIER, occurredAt: EARLIER })],
      expected: { ...base, timeline: ['text@-: Current'] },
    },
    {
      name: 'a completed turn ends the live turn in a view that does not keep it',
      parts: [started(), text('Done'), part('turn-completed', { occurredAt: T3 })],
      expected: null,
    },
    {
      name: 'a completed turn is kept with its trace closed in a view that keeps it',
      parts: [started(), text('Done'), part('turn-completed', { occurredAt: T3 })],
      keep: true,
      expected: { ...base, trace: 'completed', timeline: ['text@-: Done'] },
    },
    {
      name: 'control blocks in streamed text are not shown',
      parts: [started(), text('Pick one.\n[AskUserQuestion]\n{"questions":'), text('[]}')],
      expected: { ...base, timeline: ['text@-: Pick one.'] },
    },
  ];

  it.each(cases)('$name', ({ parts, keep, expected }) => {
    expect(summary(run(parts, keep))).toEqual(expected);
  });

  it('keeps the received text raw beside the text it shows', () => {
    const turn = run([started(), text('Hi <tools>x</tools>'), text(' there')]);
    expect(turn?.timeline).toEqual([{ type: 'text', rawText: 'Hi <tools>x</tools> there', text: 'Hi  there' }]);
  });

  it('shows a text growing delta by delta as the whole text stripped, whatever the deltas hold', () => {
    // Pieces that change what shows: markers (whole, split, in another case), tools tags, blank
    // line runs, white space of several kinds at either end.
    const pieces = ['word ', 'ledger', '\n', '\n\n\n', '   ', '\t', '\u00a0', '[AskUserQuestion]', '[Ask', 'UserQuestion]', '[askuserquestion]', ' [PlanReview controls]', '<tools>', '</tools>', '<too', 'ls>', '<TOOLS id="1">'];
    const random = seededRandom(11);
    for (let round = 0; round < 300; round += 1) {
      let timeline = applyPartToTimeline([], started());
      let received = '';
      // Mostly plain pieces, so that long stretches go the short way before a marker or tag comes.
      for (let step = 0; step < 30; step += 1) {
        const index = random(4) === 0 ? random(pieces.length) : random(7);
        const delta = pieces[index] ?? '';
        received += delta;
        timeline = applyPartToTimeline(timeline, text(delta));
        const [item] = timeline;
        expect(item?.type === 'text' ? item.text : null).toBe(stripAgentControlBlocks(received));
      }
    }
  });

  it('continues a text item that carries only its shown text', () => {
    const timeline = applyPartToTimeline([{ type: 'text', text: 'Checking the ledger' }], {
      type: 'text-delta',
      turnKey: 'turn-1',
      delta: ' now',
    });
    expect(timeline).toEqual([{ type: 'text', rawText: 'Checking the ledger now', text: 'Checking the ledger now' }]);
  });

  it('starts the trace at the acceptance time and keeps the first acceptance', () => {
    const turn = run([part('mode-selected', { occurredAt: T1 }), started({ acceptedAt: T0 }), started({ acceptedAt: T2, occurredAt: T2 })]);
    expect(turn?.acceptedAt).toBe(T0);
    expect(turn?.workTrace.startedAt).toBe(T0);
    const unreadable = run([started({ acceptedAt: 'yesterday', occurredAt: T1 })]);
    expect(unreadable?.acceptedAt).toBeUndefined();
    expect(unreadable?.workTrace.startedAt).toBe(T1);
  });

  it('closes the old attempt as stopped and runs on: its running narrative is cut off', () => {
    const narrative = part('native-narrative', { blockId: 'n1', offset: 0, delta: 'Working', source: 'openai-commentary', attempt: 1 });
    const turn = run([started({ attempt: 1 }), narrative, text('Retry', { attempt: 2, occurredAt: T3 })]);
    expect(turn?.workTrace.status).toBe('running');
    expect(turn?.workTrace.completedAt).toBeUndefined();
    expect(turn?.workTrace.entries[0]).toMatchObject({ type: 'native-narrative', status: 'interrupted' });
  });

  it('a new attempt clears a stop and its external-effects flag', () => {
    const stopped = markLiveTurnStopped(run([started({ attempt: 1 }), text('A', { attempt: 1 })]) as LiveTurn, true, T2);
    const resumed = applyPartToLiveTurn(stopped, text('B', { attempt: 2, occurredAt: T3 }));
    expect(resumed?.stopped).toBeUndefined();
    expect(resumed?.hasExternalEffects).toBeUndefined();
  });

  it('returns the very same turn for an ignored part and leaves its input untouched', () => {
    const turn = run([started({ attempt: 2 }), text('Hello', { attempt: 2 })]) as LiveTurn;
    const snapshot = structuredClone(turn);
    expect(applyPartToLiveTurn(turn, text('x', { attempt: 1 }))).toBe(turn);
    expect(applyPartToLiveTurn(turn, text('x', { turnKey: 'other' }))).toBe(turn);
    // A part of this turn that changes nothing of it.
    expect(applyPartToLiveTurn(turn, part('context-usage', { attempt: 2, usedTokens: 1200 }))).toBe(turn);
    applyPartToLiveTurn(turn, text(' world', { attempt: 2 }));
    applyPartToLiveTurn(turn, failed('boom', { attempt: 2 }));
    expect(turn).toEqual(snapshot);
  });

  it('a turn opened by the page is adopted by the first part and keeps the page fields', () => {
    const opened: LiveTurn = { chatId: 'c1', userText: 'Summarise the file', workTrace: startWorkTrace(T0), timeline: [] };
    const turn = applyPartToLiveTurn(opened, started({ acceptedAt: T1, occurredAt: T1 }));
    expect(turn).toMatchObject({ turnKey: 'k1', chatId: 'c1', userText: 'Summarise the file', acceptedAt: T1 });
    const next = applyPartToLiveTurn(turn, started({ turnKey: 'k2', acceptedAt: T2, occurredAt: T2 }));
    expect(next?.userText).toBeUndefined();
  });
});

describe('applyWorkspaceLiveTurnEvent', () => {
  it('keeps completed turns and names the chat and user text', () => {
    const first = applyWorkspaceLiveTurnEvent(null, started({ chatId: 'chat-9' }));
    expect(first).toMatchObject({ chatId: 'chat-9', userText: '' });
    const completed = applyWorkspaceLiveTurnEvent(first, part('turn-completed', { occurredAt: T3 }));
    expect(completed?.workTrace.status).toBe('completed');
    expect(completed?.chatId).toBe('chat-9');
  });

  it('returns the same object when the part is ignored and null stays null', () => {
    const turn = applyWorkspaceLiveTurnEvent(null, started()) as LiveTurn;
    expect(applyWorkspaceLiveTurnEvent(turn, text('x', { turnKey: 'k2' }))).toBe(turn);
    expect(applyWorkspaceLiveTurnEvent(null, part('turn-completed'))).toBeNull();
  });
});

describe('applyPartToTimeline', () => {
  it('a start without an attempt empties the timeline; with one it keeps finished tools', () => {
    const timeline = [toolStarted('c1', { attempt: 1 }), toolDone('c1', { attempt: 1 }), text('Hi', { attempt: 1 })].reduce(
      applyPartToTimeline,
      [],
    );
    expect(applyPartToTimeline(timeline, started())).toEqual([]);
    expect(applyPartToTimeline(timeline, started({ attempt: 2 })).map((item) => item.type)).toEqual(['tool']);
  });

  it('settles a running tool that has no call id by its tool name', () => {
    const timeline = applyPartToTimeline([], toolStarted('', { toolName: 'search' }));
    const settled = applyPartToTimeline(timeline, toolDone('c5', { toolName: 'search', summary: 'Found 2' }));
    expect(settled).toHaveLength(1);
    expect(settled[0]).toMatchObject({ type: 'tool', activity: { toolCallId: 'c5', status: 'completed', summary: 'Found 2', turnId: 'live' } });
  });

  it('builds a settled activity from the part alone', () => {
    const timeline = applyPartToTimeline(
      [],
      part('tool-failed', {
        toolCallId: 'c1',
        toolName: 'send_mail',
        label: 'Send',
        target: { kind: 'files', count: 2 },
        summary: 'Refused',
        errorCode: 'SMTP',
        nextAction: 'contact-support',
        supportReference: 'ref-1',
      }),
    );
    expect(timeline).toEqual([
      {
        type: 'tool',
        activity: {
          turnId: 'live',
          toolCallId: 'c1',
          toolName: 'send_mail',
          label: 'Send',
          target: { kind: 'files', count: 2 },
          status: 'failed',
          summary: 'Refused',
          errorCode: 'SMTP',
          nextAction: 'contact-support',
          supportReference: 'ref-1',
          affectedNodeIds: [],
        },
      },
    ]);
  });
});

describe('turn helpers', () => {
  it('liveTurnHasReply: streamed text that is not blank, or a final reply in the trace', () => {
    expect(liveTurnHasReply(run([started(), text('  ')]) as LiveTurn)).toBe(false);
    expect(liveTurnHasReply(run([started(), text('Hi')]) as LiveTurn)).toBe(true);
    const finalReply = part('assistant-message', { blockId: 'r', generationId: 'g', disposition: 'final', offset: 0, delta: 'Answer' });
    const intermediate = part('assistant-message', { blockId: 'r', generationId: 'g', disposition: 'intermediate', offset: 0, delta: 'Hmm' });
    expect(liveTurnHasReply(run([started(), finalReply]) as LiveTurn)).toBe(true);
    expect(liveTurnHasReply(run([started(), intermediate]) as LiveTurn)).toBe(false);
  });

  it('markLiveTurnStopped marks the stop, clears the status line and failure, and closes the trace', () => {
    const turn = run([started(), progress('Writing'), toolStarted('c1')]) as LiveTurn;
    const stopped = markLiveTurnStopped({ ...turn, publicProgress: 'Writing' }, true, T3);
    expect(stopped).toMatchObject({ stopped: true, hasExternalEffects: true });
    expect(stopped.publicProgress).toBeUndefined();
    expect(stopped.workTrace).toMatchObject({ status: 'stopped', completedAt: T3 });
    expect(markLiveTurnStopped(turn).hasExternalEffects).toBe(false);
  });

  it('freezeLiveTurnText keeps the text received before the Stop: later text is not added, a tool and the next turn are', () => {
    const frozen = freezeLiveTurnText(run([started(), text('Six open ')])) as LiveTurn;
    expect(freezeLiveTurnText(frozen)).toBe(frozen);
    expect(applyPartToLiveTurn(frozen, text('items'))).toBe(frozen);
    const withTool = applyPartToLiveTurn(frozen, toolStarted('c1')) as LiveTurn;
    expect(withTool.timeline.map((item) => item.type)).toEqual(['text', 'tool']);
    expect(markLiveTurnStopped(withTool).textFrozen).toBe(true);
    const next = applyPartToLiveTurn(frozen, started({ turnKey: 'k2', occurredAt: T2 })) as LiveTurn;
    expect(applyPartToLiveTurn(next, text('New', { turnKey: 'k2' }))?.timeline).toEqual([expect.objectContaining({ type: 'text', text: 'New' })]);
    expect(freezeLiveTurnText(null)).toBeNull();
  });

  it('discardOptimisticTurn discards only the untouched turn opened for that send', () => {
    const trace = startWorkTrace(T0);
    const opened: LiveTurn = { userText: 'Hi', workTrace: trace, timeline: [] };
    expect(discardOptimisticTurn(opened, trace)).toBeNull();
    expect(discardOptimisticTurn(opened, startWorkTrace(T0))).toBe(opened);
    const adopted = applyPartToLiveTurn(opened, progress('Queued run started')) as LiveTurn;
    expect(discardOptimisticTurn(adopted, trace)).toBe(adopted);
    expect(discardOptimisticTurn(null, trace)).toBeNull();
  });
});
