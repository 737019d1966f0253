// Messages for the thread's tests, its development page and its benchmark: stored user and agent
// messages with tool activities and work traces, a conversation of many turns, and a scripted
// live turn that the stream reducers build part by part.
import type { ChatMessage } from '../../../chat/messages/chatMessage';
import type { StreamPart } from '../../../chat/runs/streamParts';
import { applyPartToLiveTurn, type LiveTurn } from '../../../chat/turns/liveTurn';
import { startWorkTrace, type ToolActivity, type WorkTrace } from '../../../chat/turns/workTrace';

export const FIXTURE_START = Date.parse('2026-03-14T14:30:00.000Z');

function at(offsetMs: number): string {
  return new Date(FIXTURE_START + offsetMs).toISOString();
}

let serial = 0;
function nextId(prefix: string): string {
  serial += 1;
  return `${prefix}-${String(serial)}`;
}

export function userMessage(content: string, extra: Partial<ChatMessage> = {}): ChatMessage {
  return { id: nextId('user'), role: 'user', content, createdAt: at(0), ...extra };
}

export function toolActivity(extra: Partial<ToolActivity> = {}): ToolActivity {
  return { toolCallId: nextId('call'), turnId: 'turn', toolName: 'read_document', label: 'Document pages read', status: 'completed', summary: 'Read 4 pages.', ...extra };
}

export function assistantMessage(content: string, extra: Partial<ChatMessage> = {}): ChatMessage {
  return { id: nextId('assistant'), role: 'assistant', content, createdAt: at(1000), ...extra };
}

/** A finished work trace of the given length with one narrative and one group of tools. */
export function finishedTrace(durationMs: number, status: WorkTrace['status'] = 'completed', tools = 2): WorkTrace {
  return {
    status,
    startedAt: at(0),
    completedAt: at(durationMs),
    entries: [
      { type: 'native-narrative', id: nextId('narrative'), source: 'agent', text: 'Checking the ledger against the bank statement.', segments: [], status: 'completed' },
      { type: 'activity-group', id: nextId('group'), activities: Array.from({ length: tools }, (_, index) => toolActivity({ label: `Step ${String(index + 1)}` })) },
    ],
  };
}

const PARAGRAPH =
  'The March ledger and the bank statement agree on 412 of 418 lines. Six lines differ: four are card settlements booked a day late, ' +
  'one is a duplicated vendor payment of 1,250.00 and one is a bank fee that the ledger does not carry yet.';

/** One turn: the user's question and the agent's answer, with a tool group and a long text. */
export function fixtureTurn(index: number): ChatMessage[] {
  const long = Array.from({ length: 1 + (index % 4) }, () => PARAGRAPH).join('\n\n');
  const user = userMessage(`Question ${String(index + 1)}: how do the ledger and the bank statement compare this month?`);
  const answer =
    index % 3 === 0
      ? assistantMessage(long, { workTrace: finishedTrace(42_000 + index * 1000) })
      : assistantMessage(long, { toolActivities: [toolActivity(), toolActivity({ toolName: 'search_document', label: 'Document searched' }), toolActivity({ toolName: 'inspect_attachment', label: 'File inspected' })] });
  return [user, answer];
}

/** A conversation of `turns` finished turns. */
export function fixtureConversation(turns: number): ChatMessage[] {
  return Array.from({ length: turns }, (_, index) => fixtureTurn(index)).flat();
}

/** Feeds stream parts to a live turn, as the run controller does; a completed turn is kept. */
export function applyParts(turn: LiveTurn, parts: readonly Record<string, unknown>[]): LiveTurn {
  return parts.reduce<LiveTurn>(
    (current, part) => applyPartToLiveTurn(current, { turnKey: 'live-key', occurredAt: new Date().toISOString(), ...part } as unknown as StreamPart, true) ?? current,
    turn,
  );
}

export function newLiveTurn(userText: string, startedAt = new Date().toISOString()): LiveTurn {
  return { workTrace: startWorkTrace(startedAt), timeline: [], userText };
}
