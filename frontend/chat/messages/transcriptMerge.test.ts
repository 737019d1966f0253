import { describe, expect, it } from 'vitest';
import type { AttachmentDescriptor } from '../runs/agentRunTypes';
import type { StreamPart } from '../runs/streamParts';
import { applyPartToLiveTurn, type LiveTurn } from '../turns/liveTurn';
import { startWorkTrace } from '../turns/workTrace';
import type { ChatMessage } from './chatMessage';
import {
  appendLiveUserMessage,
  isSameUserMessage,
  liveAssistantMessage,
  mergeTranscriptWithLiveTurn,
} from './transcriptMerge';

const T0 = '2026-03-01T10:00:00.000Z';
const T0_OTHER_FORM = '2026-03-01T10:00:00Z';
const EARLIER = '2026-03-01T09:00:00.000Z';
const UPLOAD_A = '3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b';
const UPLOAD_B = '9e8d7c6b-5a4f-4e3d-8c2b-1a0f9e8d7c6b';

function user(id: string, content: string, createdAt = EARLIER, extra: Partial<ChatMessage> = {}): ChatMessage {
  return { id, role: 'user', content, createdAt, ...extra };
}

function assistant(id: string, content: string, extra: Partial<ChatMessage> = {}): ChatMessage {
  return { id, role: 'assistant', content, createdAt: EARLIER, ...extra };
}

/** A live turn accepted at T0 that has streamed the given parts. */
function liveTurn(fields: Partial<LiveTurn>, parts: Record<string, unknown>[] = [{ type: 'text-delta', delta: 'Here is the summary.' }]): LiveTurn {
  const opened: LiveTurn = { workTrace: startWorkTrace(T0), timeline: [], ...fields };
  const all = [{ type: 'turn-started', chatId: 'c1', acceptedAt: T0, occurredAt: T0 }, ...parts];
  return all.reduce<LiveTurn>(
    (turn, part) => applyPartToLiveTurn(turn, { turnKey: 'k1', occurredAt: T0, ...part } as unknown as StreamPart) as LiveTurn,
    opened,
  );
}

/** What the thread shows: the merged transcript, the live user entry and the live assistant entry. */
function shown(messages: ChatMessage[], turn: LiveTurn): string[] {
  const list = [...appendLiveUserMessage(mergeTranscriptWithLiveTurn(messages, turn), turn), liveAssistantMessage(turn)];
  return list.map((message) => `${message.id}: ${message.content}`);
}

describe('mergeTranscriptWithLiveTurn with appendLiveUserMessage', () => {
  const cases: { name: string; messages: ChatMessage[]; turn: LiveTurn; expected: string[] }[] = [
    {
      name: 'a turn already stored under the same acceptance time shows once',
      messages: [user('u1', 'Summarise the file'), assistant('a1', 'Here is the summary.', { acceptedAt: T0_OTHER_FORM })],
      turn: liveTurn({ userText: 'Summarise the file' }),
      expected: ['u1: Summarise the file', '__agent-turn-live__: '],
    },
    {
      name: 'the stored reply of an earlier turn stays, and the new user message is appended',
      messages: [user('u1', 'First question'), assistant('a1', 'First answer', { acceptedAt: EARLIER })],
      turn: liveTurn({ userText: 'Second question' }),
      expected: ['u1: First question', 'a1: First answer', '__live-user__: Second question', '__agent-turn-live__: '],
    },
    {
      name: 'the acceptance time may come from the stored work trace',
      messages: [user('u1', 'Go'), assistant('a1', 'Done', { workTrace: { ...startWorkTrace(T0), status: 'completed' } })],
      turn: liveTurn({ userText: 'Go' }),
      expected: ['u1: Go', '__agent-turn-live__: '],
    },
    {
      name: 'without a stored time the reply is matched through the user message before it',
      messages: [user('u1', 'Summarise the file'), assistant('a1', 'Here is the summary.')],
      turn: liveTurn({ userText: 'Summarise the file' }),
      expected: ['u1: Summarise the file', '__agent-turn-live__: '],
    },
    {
      name: 'without a stored time and without reply text nothing is dropped',
      messages: [user('u1', 'Summarise the file'), assistant('a1', 'Earlier reply')],
      turn: liveTurn({ userText: 'Summarise the file' }, [{ type: 'tool-started', toolCallId: 't1', toolName: 'read', label: 'Read' }]),
      expected: ['u1: Summarise the file', 'a1: Earlier reply', '__live-user__: Summarise the file', '__agent-turn-live__: '],
    },
    {
      name: 'a live turn with only tool activity still hides its stored copy',
      messages: [user('u1', 'Check'), assistant('a1', '', { acceptedAt: T0 })],
      turn: liveTurn({ userText: 'Check' }, [{ type: 'tool-started', toolCallId: 't1', toolName: 'read', label: 'Read' }]),
      expected: ['u1: Check', '__agent-turn-live__: '],
    },
    {
      name: 'a reload in the middle of a turn: the stream rebuilds the turn without its user text',
      messages: [user('u1', 'Build the report', T0)],
      turn: liveTurn({}),
      expected: ['u1: Build the report', '__agent-turn-live__: '],
    },
    {
      name: 'the same text sent again is appended unless the stored copy was made at the live start',
      messages: [user('u1', 'Continue'), assistant('a1', 'Step one done', { acceptedAt: EARLIER })],
      turn: liveTurn({ userText: 'Continue' }),
      expected: ['u1: Continue', 'a1: Step one done', '__live-user__: Continue', '__agent-turn-live__: '],
    },
    {
      name: 'a stored user message made at the live start is the live one',
      messages: [user('u1', 'Continue', T0_OTHER_FORM), assistant('a1', 'Step one done', { acceptedAt: EARLIER })],
      turn: liveTurn({ userText: 'Continue' }),
      expected: ['u1: Continue', 'a1: Step one done', '__agent-turn-live__: '],
    },
    {
      name: 'a Retry shows in place of the failed attempt it repeats: the question once, without the failed reply',
      messages: [
        user('u1', 'Compare the bank'),
        assistant('a1', 'Comparing', { acceptedAt: EARLIER, failure: 'The ledger service timed out' }),
      ],
      turn: { userText: 'Compare the bank', replacesFailedTurn: true, workTrace: startWorkTrace(T0), timeline: [] },
      expected: ['u1: Compare the bank', '__agent-turn-live__: '],
    },
    {
      name: 'a Retry that has started streaming still hides the failed attempt',
      messages: [
        user('u1', 'Compare the bank'),
        assistant('a1', 'Comparing', { acceptedAt: EARLIER, failure: 'The ledger service timed out' }),
      ],
      turn: liveTurn({ userText: 'Compare the bank', replacesFailedTurn: true }),
      expected: ['u1: Compare the bank', '__agent-turn-live__: '],
    },
    {
      name: 'a send of the same text that is no Retry leaves the failed attempt where it is',
      messages: [
        user('u1', 'Compare the bank'),
        assistant('a1', 'Comparing', { acceptedAt: EARLIER, failure: 'The ledger service timed out' }),
      ],
      turn: { userText: 'Compare the bank', workTrace: startWorkTrace(T0), timeline: [] },
      expected: ['u1: Compare the bank', 'a1: Comparing', '__live-user__: Compare the bank', '__agent-turn-live__: '],
    },
    {
      name: 'a Retry leaves a reply that did not fail, and a failed reply to another message',
      messages: [
        user('u1', 'Compare the bank'),
        assistant('a1', 'Comparing', { acceptedAt: EARLIER, failure: 'The ledger service timed out' }),
        user('u2', 'Continue'),
        assistant('a2', 'Step one done', { acceptedAt: EARLIER, stopped: true }),
      ],
      turn: { userText: 'Continue', replacesFailedTurn: true, workTrace: startWorkTrace(T0), timeline: [] },
      expected: ['u1: Compare the bank', 'a1: Comparing', 'u2: Continue', 'a2: Step one done', '__live-user__: Continue', '__agent-turn-live__: '],
    },
    {
      name: 'internal turns are never shown, and no live entry is appended for one',
      messages: [user('u1', 'Deploy'), assistant('a1', 'Needs approval', { acceptedAt: EARLIER }), user('u2', '  Continue the approved action ')],
      turn: liveTurn({ userText: '[Agent internal: resume approved action]' }),
      expected: ['u1: Deploy', 'a1: Needs approval', '__agent-turn-live__: '],
    },
  ];

  it.each(cases)('$name', ({ messages, turn, expected }) => {
    expect(shown(messages, turn)).toEqual(expected);
  });

  it('removes internal turns without a live turn and keeps the other messages as they are', () => {
    const question = user('u1', 'Hello');
    const messages = [question, user('u2', '[Agent internal: start approved task]'), assistant('a1', 'Hi')];
    const merged = mergeTranscriptWithLiveTurn(messages, null);
    expect(merged.map((message) => message.id)).toEqual(['u1', 'a1']);
    expect(merged[0]).toBe(question);
    expect(messages).toHaveLength(3);
  });
});

describe('a user turn with attachments', () => {
  const csv: AttachmentDescriptor = { name: 'data.csv', size: 12, contentType: 'text/csv', uploadId: UPLOAD_A };
  const pdf: AttachmentDescriptor = { name: 'notes.pdf', size: 300, contentType: 'application/pdf', uploadId: UPLOAD_B };
  const marker = (file: AttachmentDescriptor, uploadId = file.uploadId ?? '') =>
    `[File adjunto: ${file.name}; ${String(file.size)} bytes; ${file.contentType}; uploadId=${uploadId}]`;
  const stored = user('u1', `Compare these\n\n${marker(csv, UPLOAD_A.toUpperCase())}\n${marker(pdf)}`);

  const cases: { name: string; files: AttachmentDescriptor[]; appended: boolean }[] = [
    { name: 'recognised by upload ids in any letter case', files: [csv, pdf], appended: false },
    { name: 'recognised by name and size without upload ids', files: [{ ...csv, uploadId: undefined }, { ...pdf, uploadId: undefined }], appended: false },
    { name: 'not recognised when the order differs', files: [pdf, csv], appended: true },
    { name: 'not recognised when a file is missing', files: [csv], appended: true },
    { name: 'not recognised when an upload differs', files: [csv, { ...pdf, uploadId: UPLOAD_A }], appended: true },
  ];
  it.each(cases)('$name', ({ files, appended }) => {
    const turn = liveTurn({ userText: '  Compare these ', attachments: files });
    const list = appendLiveUserMessage([stored], turn);
    expect(list.length === 2).toBe(appended);
  });

  it('appends a turn made only of files', () => {
    const turn = liveTurn({ userText: '', attachments: [csv] });
    expect(appendLiveUserMessage([], turn)).toEqual([
      { id: '__live-user__', role: 'user', content: '', createdAt: T0, attachments: [csv] },
    ]);
  });
});

describe('isSameUserMessage', () => {
  const receipt = (requestId: string) =>
    `Decision response\n\n[DecisionReceipt]\n{"version":1,"decisionRequestId":"${requestId}","status":"answered","answers":[]}`;
  const cases: { name: string; content: string; text: string; same: boolean }[] = [
    { name: 'the same text', content: 'Hello', text: 'Hello', same: true },
    { name: 'the text followed by attachment markers', content: 'Hello\n\n[File adjunto: a.txt; 1 bytes; text/plain]', text: 'Hello', same: true },
    { name: 'a longer text that only starts the same', content: 'Hello there', text: 'Hello', same: false },
    { name: 'internal turns compare trimmed', content: ' [Agent internal: resume approved action] ', text: '[Agent internal: resume approved action]', same: true },
    { name: 'the same decision receipt', content: receipt('req-1'), text: receipt('req-1'), same: true },
    { name: 'a receipt for another request', content: receipt('req-2'), text: receipt('req-1'), same: false },
    { name: 'a text compared with the text of a receipt message', content: 'Yes\n\n[DecisionReceipt]\n{"version":1}', text: 'Yes', same: true },
  ];
  it.each(cases)('$name', ({ content, text, same }) => {
    expect(isSameUserMessage(user('u', content), text)).toBe(same);
  });

  it('never matches an assistant message', () => {
    expect(isSameUserMessage(assistant('a', 'Hello'), 'Hello')).toBe(false);
  });
});
