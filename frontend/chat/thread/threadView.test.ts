import { beforeAll, describe, expect, it } from 'vitest';
import type { ChatMessage } from '../messages/chatMessage';
import { messageToDisplay, type DisplayStatus, type ToolCallPart } from '../messages/displayMessage';
import type { ThreadMessage } from '../runtime/agentChatRuntime';
import type { WorkTrace } from '../turns/workTrace';
import {
  closesAssistantRun,
  firstAssistantsOfTurns,
  formatElapsed,
  groupParts,
  sendTimeText,
  userBubble,
  workingFooter,
  workTraceLabel,
} from './threadView';
import { toolGroupTitle } from './toolActivity';
import { loadEveryUiLanguage } from '../../testing/uiLanguages';

beforeAll(loadEveryUiLanguage);

const T0 = '2026-03-14T14:30:00.000Z';

function record(id: string, role: ChatMessage['role'], extra: Partial<ChatMessage> = {}): ChatMessage {
  return { id, role, content: role === 'user' ? 'hello' : 'answer', createdAt: T0, ...extra };
}

function thread(...records: ChatMessage[]): ThreadMessage[] {
  return records.map((source) => ({ display: messageToDisplay(source), sources: [source] }));
}

const running: WorkTrace = { status: 'running', startedAt: T0, entries: [] };
const narrated: WorkTrace = {
  status: 'running',
  startedAt: T0,
  entries: [{ type: 'native-narrative', id: 'n', source: 'agent', text: 'Reading the ledger', segments: [], status: 'running' }],
};

describe('the working footer', () => {
  const cases: { name: string; messages: ThreadMessage[]; isRunning: boolean; reconnecting?: boolean; expected: ReturnType<typeof workingFooter> }[] = [
    {
      name: 'absent in an empty thread, even while running',
      messages: [],
      isRunning: true,
      expected: { visible: false, text: 'preparing', label: 'preparing' },
    },
    {
      name: 'absent when nothing runs',
      messages: thread(record('u', 'user'), record('a', 'assistant')),
      isRunning: false,
      expected: { visible: false, text: 'preparing', label: 'preparing' },
    },
    {
      name: '"Thinking…" while the thread runs and no trace shows yet',
      messages: thread(record('u', 'user'), record('__agent-turn-live__', 'assistant', { content: '', workTrace: running })),
      isRunning: true,
      expected: { visible: true, text: 'preparing', label: 'preparing' },
    },
    {
      name: 'only the dot, labelled "Working…", once the run shows a work trace',
      messages: thread(record('u', 'user'), record('__agent-turn-live__', 'assistant', { content: '', workTrace: narrated })),
      isRunning: true,
      expected: { visible: true, text: null, label: 'working' },
    },
    {
      name: '"Reconnecting…" while the page reconnects',
      messages: thread(record('u', 'user'), record('__agent-turn-live__', 'assistant', { content: '', workTrace: running })),
      isRunning: true,
      reconnecting: true,
      expected: { visible: true, text: 'reconnecting', label: 'reconnecting' },
    },
    {
      name: 'visible for a running last message although the page no longer runs',
      messages: thread(record('u', 'user'), record('__agent-turn-live__', 'assistant', { content: '', workTrace: running })),
      isRunning: false,
      expected: { visible: true, text: 'preparing', label: 'preparing' },
    },
    {
      name: 'absent when the last message is incomplete (stopped)',
      messages: thread(record('u', 'user'), record('a', 'assistant', { stopped: true })),
      isRunning: true,
      expected: { visible: false, text: 'preparing', label: 'preparing' },
    },
    {
      name: 'a trace of an earlier run does not count',
      messages: thread(record('a0', 'assistant', { workTrace: narrated }), record('u', 'user')),
      isRunning: true,
      expected: { visible: true, text: 'preparing', label: 'preparing' },
    },
  ];
  it.each(cases)('$name', ({ messages, isRunning, reconnecting = false, expected }) => {
    expect(workingFooter(messages, isRunning, reconnecting)).toEqual(expected);
  });
});

describe('the work trace label and duration', () => {
  const start = Date.parse(T0);
  const trace = (extra: Partial<WorkTrace>): WorkTrace => ({ status: 'completed', startedAt: T0, entries: [], ...extra });
  const cases: { name: string; trace: WorkTrace; now?: number; reconnecting?: boolean; expected: ReturnType<typeof workTraceLabel> }[] = [
    { name: 'worked 42 seconds', trace: trace({ completedAt: '2026-03-14T14:30:42.900Z' }), expected: { kind: 'status', status: 'completed', elapsed: '42s', failed: false } },
    { name: '10:00:00 to 10:03:05 reads 3m 05s', trace: trace({ startedAt: '2026-03-14T10:00:00.000Z', completedAt: '2026-03-14T10:03:05.000Z' }), expected: { kind: 'status', status: 'completed', elapsed: '3m 05s', failed: false } },
    { name: 'failed, marked red', trace: trace({ status: 'failed', completedAt: '2026-03-14T14:31:00.000Z' }), expected: { kind: 'status', status: 'failed', elapsed: '1m 00s', failed: true } },
    { name: 'stopped', trace: trace({ status: 'stopped', completedAt: '2026-03-14T14:30:05.000Z' }), expected: { kind: 'status', status: 'stopped', elapsed: '5s', failed: false } },
    { name: 'no completion time counts 0', trace: trace({}), expected: { kind: 'status', status: 'completed', elapsed: '0s', failed: false } },
    { name: 'running: the time since the start', trace: trace({ status: 'running' }), now: start + 61_000, expected: { kind: 'status', status: 'running', elapsed: '1m 01s', failed: false } },
    { name: 'running while reconnecting', trace: trace({ status: 'running' }), reconnecting: true, expected: { kind: 'reconnecting' } },
    { name: 'a finished trace ignores reconnecting', trace: trace({ completedAt: '2026-03-14T14:30:01.000Z' }), reconnecting: true, expected: { kind: 'status', status: 'completed', elapsed: '1s', failed: false } },
  ];
  it.each(cases)('$name', ({ trace: given, now = start, reconnecting = false, expected }) => {
    expect(workTraceLabel(given, now, reconnecting)).toEqual(expected);
  });

  it.each([
    [0, '0s'],
    [59_999, '59s'],
    [60_000, '1m 00s'],
    [3_599_000, '59m 59s'],
    [-5, '0s'],
    [Number.NaN, '0s'],
  ])('writes %d ms as %s', (milliseconds, text) => {
    expect(formatElapsed(milliseconds)).toBe(text);
  });
});

function tool(id: string, label: string, finished = true, extra: Partial<ToolCallPart> = {}): ToolCallPart {
  const part: ToolCallPart = { type: 'tool-call', toolCallId: id, toolName: `tool_${id}`, args: { label }, argsText: '', isError: false, ...extra };
  if (finished) part.result = { label };
  return part;
}

describe('the tool group headline', () => {
  const runningStatus: DisplayStatus = { type: 'running' };
  const cases: { name: string; parts: ToolCallPart[]; status?: DisplayStatus; language?: string; expected: string }[] = [
    { name: 'three finished tools: their count', parts: [tool('a', 'Read'), tool('b', 'Search'), tool('c', 'Count')], expected: '3 agent actions' },
    { name: 'the last one runs: the running tool’s label', parts: [tool('a', 'Read'), tool('b', 'Search'), tool('c', 'Count', false)], status: runningStatus, expected: 'Count' },
    { name: 'two running: the last running one', parts: [tool('a', 'Read', false), tool('b', 'Search', false), tool('c', 'Count')], status: runningStatus, expected: 'Search' },
    { name: 'a single finished tool: its label', parts: [tool('a', 'Read')], expected: 'Read' },
    { name: 'a stopped turn’s unfinished tool does not run', parts: [tool('a', 'Read'), tool('b', 'Search', false)], status: { type: 'incomplete', reason: 'cancelled' }, expected: '2 agent actions' },
    {
      name: 'a known tool in Spanish: its table text',
      parts: [tool('a', 'Reading', false, { toolName: 'describe_automation' })],
      status: runningStatus,
      language: 'es',
      expected: 'Leyendo el grafo de la automatización',
    },
  ];
  it.each(cases)('$name', ({ parts, status, language = 'en', expected }) => {
    expect(toolGroupTitle(parts, status, language)).toBe(expected);
  });

  it('groups consecutive reasoning and tool parts, text apart', () => {
    const groups = groupParts([
      { type: 'reasoning', text: 'first' },
      { type: 'reasoning', text: 'second' },
      tool('a', 'Read'),
      tool('b', 'Search'),
      { type: 'text', text: 'between' },
      tool('c', 'Count'),
    ]);
    expect(groups.map((group) => `${group.kind}:${group.kind === 'narrative' ? 1 : group.parts.length}${group.last ? ' last' : ''}`)).toEqual([
      'reasoning:2',
      'tools:2',
      'tools:1 last',
    ]);
  });
});

describe('where the action bar goes', () => {
  const receipt = (id: string) => record(id, 'user', { decisionReceiptSummary: { items: [] } });
  const cases: { name: string; records: ChatMessage[]; expected: string[] }[] = [
    { name: 'three assistant messages of one turn: only the third', records: [record('u', 'user'), record('a1', 'assistant'), record('a2', 'assistant'), record('a3', 'assistant')], expected: ['a3'] },
    { name: 'each turn’s last one', records: [record('u1', 'user'), record('a1', 'assistant'), record('u2', 'user'), record('a2', 'assistant')], expected: ['a1', 'a2'] },
    { name: 'a receipt between two answers is skipped', records: [record('u', 'user'), record('a1', 'assistant'), receipt('r'), record('a2', 'assistant')], expected: ['a2'] },
    { name: 'a receipt before the next question does not hide the bar', records: [record('u', 'user'), record('a1', 'assistant'), receipt('r'), record('u2', 'user')], expected: ['a1'] },
  ];
  it.each(cases)('$name', ({ records, expected }) => {
    const displays = thread(...records).map((message) => message.display);
    expect(displays.filter((_, index) => closesAssistantRun(displays, index)).map((message) => message.id)).toEqual(expected);
  });

  it('finds the first assistant message of each turn across receipts, a user message starting the next turn', () => {
    const displays = thread(record('u', 'user'), record('a1', 'assistant'), record('r', 'user', { decisionReceiptSummary: {} }), record('a2', 'assistant'), record('a3', 'assistant')).map(
      (message) => message.display,
    );
    const firsts = firstAssistantsOfTurns([...displays, ...thread(record('u2', 'user'), record('b1', 'assistant')).map((message) => message.display)]);
    expect(['a1', 'a2', 'a3', 'b1'].map((id) => firsts.get(id))).toEqual(['a1', 'a1', 'a1', 'b1']);
    expect(firsts.get('nowhere')).toBeUndefined();
  });
});

describe('under and in a user message', () => {
  it.each([
    ['en', 'Mar 14 at 9:30 AM'],
    ['es', '14 mar, 9:30'],
  ])('shows the send time in %s in Bogotá time', (language, expected) => {
    expect(sendTimeText(new Date(T0), language)).toBe(expected);
  });

  it('shows no time for a creation time that is not valid', () => {
    expect(sendTimeText(new Date('not a time'), 'en')).toBeNull();
  });

  it.each([
    { name: 'only "/" and the skill: the chip alone', text: '/reconcile', skill: { id: 's1', name: 'reconcile' }, expected: { skill: { id: 's1', name: 'reconcile' }, showText: false } },
    { name: 'the skill with arguments: chip and text', text: 'march ledger', skill: { id: 's1', name: 'reconcile' }, expected: { skill: { id: 's1', name: 'reconcile' }, showText: true } },
    { name: 'no skill: the text', text: 'hello', skill: undefined, expected: { skill: null, showText: true } },
    { name: 'no skill and no text: no bubble', text: '', skill: undefined, expected: { skill: null, showText: false } },
  ])('$name', ({ text, skill, expected }) => {
    expect(userBubble(text, skill)).toEqual(expected);
  });
});
