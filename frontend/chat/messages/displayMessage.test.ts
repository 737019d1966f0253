import { beforeAll, describe, expect, it } from 'vitest';
import type { StreamPart } from '../runs/streamParts';
import { applyPartToLiveTurn, markLiveTurnStopped, type LiveTurn } from '../turns/liveTurn';
import { startWorkTrace, type ToolActivity } from '../turns/workTrace';
import type { ChatMessage } from './chatMessage';
import {
  messageToDisplay,
  messageToolActivities,
  previousUserUploadIds,
  uploadIdFromAttachmentId,
  type DisplayPart,
} from './displayMessage';
import { liveAssistantMessage } from './transcriptMerge';
import { loadEveryUiLanguage } from '../../testing/uiLanguages';

beforeAll(loadEveryUiLanguage);

const T0 = '2026-03-01T10:00:00.000Z';
const UPLOAD = '3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b';

function message(role: ChatMessage['role'], content: string, extra: Partial<ChatMessage> = {}): ChatMessage {
  return { id: 'm1', role, content, createdAt: T0, ...extra };
}

function activity(extra: Partial<ToolActivity> = {}): ToolActivity {
  return { toolCallId: '', turnId: 'turn-7', toolName: 'read_file', label: 'Read file', status: 'completed', summary: 'Read it', ...extra };
}

function live(parts: Record<string, unknown>[]): LiveTurn {
  return parts.reduce<LiveTurn>(
    (turn, part) => applyPartToLiveTurn(turn, { turnKey: 'k1', occurredAt: T0, ...part } as unknown as StreamPart) as LiveTurn,
    { workTrace: startWorkTrace(T0), timeline: [] },
  );
}

/** A part in one line, so that a whole message reads as a list. */
function line(part: DisplayPart): string {
  switch (part.type) {
    case 'text':
    case 'reasoning':
      return `${part.type}: ${part.text}`;
    case 'data':
      return `data ${part.name} (${part.data.status}): ${part.data.text}`;
    case 'tool-call':
      return `tool ${part.toolCallId}: ${part.args.label}${part.result ? ` -> ${part.result.summary ?? ''}` : ' (running)'}`;
  }
}

function lines(source: ChatMessage, language?: string): string[] {
  return messageToDisplay(source, language).content.map(line);
}

describe('messageToDisplay: parts', () => {
  const cases: { name: string; source: ChatMessage; expected: string[] }[] = [
    {
      name: 'a stored reply with reasoning, text and activities numbered from 0',
      source: message('assistant', 'The file has 3 rows.', {
        reasoning: 'Look at the file first.',
        toolActivities: [activity(), activity({ toolName: 'count_rows', label: 'Count', summary: '3' })],
      }),
      expected: [
        'reasoning: Look at the file first.',
        'text: The file has 3 rows.',
        'tool turn-7-read_file-0: Read file -> Read it',
        'tool turn-7-count_rows-1: Count -> 3',
      ],
    },
    {
      name: 'a message with nothing to show has one empty text part',
      source: message('assistant', '   [AskUserQuestion] {"questions":[]}'),
      expected: ['text: '],
    },
    {
      name: 'a control block at the end of a reply is not shown',
      source: message('assistant', 'Which sheet?\n\n[AskUserQuestion]\n{"version":1}'),
      expected: ['text: Which sheet?'],
    },
    {
      name: 'a completed activity refused by policy is labelled as blocked',
      source: message('assistant', '', { toolActivities: [activity({ toolCallId: 'c1', summary: 'Action refused by the autonomy policy.' })] }),
      expected: ['tool c1: Action blocked -> Action refused by the autonomy policy.'],
    },
    {
      name: 'a summary that names a property of every object is no label',
      source: message('assistant', '', {
        toolActivities: [activity({ toolCallId: 'c1', summary: '__proto__' }), activity({ toolCallId: 'c2', summary: 'constructor' })],
      }),
      expected: ['tool c1: Read file -> __proto__', 'tool c2: Read file -> constructor'],
    },
    {
      name: 'a single older activity that writes the map comes after the map read',
      source: message('assistant', '', { toolActivity: activity({ toolCallId: 'c1', toolName: 'create_data_node', label: 'Add node' }) }),
      expected: ['tool c1:map-read: Map read -> The agent read the current map before modifying it.', 'tool c1: Add node -> Read it'],
    },
    {
      name: 'the task plan is the last text part',
      source: message('assistant', 'Plan below.', { taskPlanMarkdown: '1. Load\n2. Check' }),
      expected: ['text: Plan below.', 'text: 1. Load\n2. Check'],
    },
    {
      name: 'a user answer to an agent question shows its text without the receipt',
      source: message('user', 'Use the March file\n\n[DecisionReceipt]\n{"version":1,"decisionRequestId":"r1"}'),
      expected: ['text: Use the March file'],
    },
    {
      name: 'the approved-plan turn with only spaces after the prefix is shown as it stands',
      source: message('user', 'Execute the approved plan:    '),
      expected: ['text: Execute the approved plan:'],
    },
  ];
  it.each(cases)('$name', ({ source, expected }) => {
    expect(lines(source)).toEqual(expected);
  });

  it('shows the approved-plan turn in the interface language', () => {
    const source = message('user', 'Execute the approved plan: reconcile March');
    expect(lines(source, 'es')).toEqual(['text: Ejecutar el plan aprobado: reconcile March']);
    expect(lines(source, 'en')).toEqual(['text: Execute the approved plan: reconcile March']);
  });

  it('a live turn with only activities in its trace shows the timeline tool calls and text', () => {
    const turn = live([
      { type: 'turn-started', acceptedAt: T0, attempt: 1 },
      { type: 'tool-started', toolCallId: 'c1', toolName: 'read_file', label: 'Read', attempt: 1 },
      { type: 'tool-completed', toolCallId: 'c1', toolName: 'read_file', label: 'Read', summary: 'Read 3 rows', attempt: 1 },
      { type: 'text-delta', delta: 'The file has 3 rows.', attempt: 1 },
    ]);
    const display = messageToDisplay(liveAssistantMessage(turn));
    expect(display.content.map(line)).toEqual(['tool ["timeline",1,"c1"]: Read -> Read 3 rows', 'text: The file has 3 rows.']);
    expect(display.content[0]).toMatchObject({ result: { live: true }, isError: false, argsText: '' });
  });

  it('a turn whose only text is a final reply block shows it once, as text', () => {
    const turn = live([
      { type: 'turn-started', acceptedAt: T0 },
      { type: 'native-narrative', blockId: 'n1', offset: 0, delta: 'Checking the totals', source: 'openai-commentary' },
      { type: 'assistant-message', blockId: 'r1', generationId: 'g1', disposition: 'final', offset: 0, delta: 'Totals match.', totalLength: 13 },
    ]);
    expect(lines(liveAssistantMessage(turn))).toEqual(['data native-narrative (running): Checking the totals', 'text: Totals match.']);
  });

  it('a trace with text blocks shows the streamed text after the trace parts', () => {
    const turn = live([
      { type: 'turn-started', acceptedAt: T0 },
      { type: 'assistant-message', blockId: 'r1', generationId: 'g1', disposition: 'intermediate', offset: 0, delta: 'Let me look' },
      { type: 'tool-started', toolCallId: 'c1', toolName: 'read_file', label: 'Read' },
      { type: 'text-delta', delta: 'Found it.' },
    ]);
    expect(lines(liveAssistantMessage(turn))).toEqual([
      'data assistant-message (running): Let me look',
      'tool c1: Read (running)',
      'text: Found it.',
    ]);
  });
});

describe('messageToDisplay: attachments, status and metadata', () => {
  it('turns the attachment markers of a user message into display attachments', () => {
    const source = message('user', `Hello\n\n[File adjunto: data.csv; 12 bytes; text/csv; uploadId=${UPLOAD.toUpperCase()}]`);
    const display = messageToDisplay(source);
    expect(display.content).toEqual([{ type: 'text', text: 'Hello' }]);
    expect(display.attachments).toEqual([
      {
        id: `m1-upload-${UPLOAD}`,
        type: 'document',
        name: 'data.csv',
        contentType: 'text/csv',
        status: { type: 'complete' },
        content: [{ type: 'file', filename: 'data.csv', mimeType: 'text/csv', data: '' }],
      },
    ]);
    expect(uploadIdFromAttachmentId(`m1-upload-${UPLOAD.toUpperCase()}`)).toBe(UPLOAD);
    expect(uploadIdFromAttachmentId('m1-att-0')).toBeUndefined();
  });

  it('prefers the message’s own attachments and numbers those without an upload id', () => {
    const source = message('user', 'Photo', { attachments: [{ name: 'a.png', contentType: 'image/png' }] });
    expect(messageToDisplay(source).attachments).toMatchObject([{ id: 'm1-att-0', type: 'image' }]);
    expect(messageToDisplay(message('user', 'No files')).attachments).toBeUndefined();
  });

  it('gives the files of the user message before a reply', () => {
    const asked = messageToDisplay({ ...message('user', `See\n\n[File adjunto: a.csv; 1 bytes; text/csv; uploadId=${UPLOAD}]`), id: 'u1' });
    const answered = messageToDisplay({ ...message('assistant', 'Done'), id: 'a1' });
    const list = [asked, answered];
    expect(previousUserUploadIds(list, 'a1')).toEqual([UPLOAD]);
    expect(previousUserUploadIds(list, 'u1')).toEqual([]);
  });

  it('sets the status by how the turn ended or whether it still runs', () => {
    const running = live([{ type: 'turn-started', acceptedAt: T0 }, { type: 'text-delta', delta: 'Working' }]);
    const failed = applyPartToLiveTurn(running, { type: 'turn-failed', turnKey: 'k1', message: 'Provider error' }) as LiveTurn;
    const failedSilently = applyPartToLiveTurn(running, { type: 'turn-failed', turnKey: 'k1' } as unknown as StreamPart) as LiveTurn;
    expect(messageToDisplay(liveAssistantMessage(running)).status).toEqual({ type: 'running' });
    expect(messageToDisplay(liveAssistantMessage(markLiveTurnStopped(running))).status).toEqual({ type: 'incomplete', reason: 'cancelled' });
    expect(messageToDisplay(liveAssistantMessage(failed)).status).toEqual({ type: 'incomplete', reason: 'error', error: 'Provider error' });
    expect(messageToDisplay(liveAssistantMessage(failedSilently)).status).toEqual({ type: 'incomplete', reason: 'error', error: '' });
    const stored = message('assistant', 'Partial', { toolActivities: [activity({ status: 'running' })] });
    expect(messageToDisplay(stored).status).toEqual({ type: 'running' });
    expect(messageToDisplay(message('assistant', 'Done')).status).toBeUndefined();
  });

  it.each([
    { name: 'a run that ended without a cause', failure: 'The agent run could not be completed', language: 'en', shown: 'The agent stopped before completing your request. The service did not provide a specific cause. Retry; if it happens again, report the issue.' },
    { name: 'a dropped connection', failure: 'TypeError: Failed to fetch', language: 'en', shown: 'Communication with the server was interrupted. The agent may still be running. Retry to check its status and reconnect.' },
    { name: 'a failure with its own text', failure: 'Provider error', language: 'es', shown: 'Provider error' },
  ])('tells $name in the words of the error banner', ({ failure, language, shown }) => {
    expect(messageToDisplay(message('assistant', '', { failure }), language).status).toEqual({ type: 'incomplete', reason: 'error', error: shown });
  });

  it('carries the metadata the thread reads', () => {
    const answer = messageToDisplay(message('user', 'Yes\n\n[DecisionReceipt]\n{}', { origin: 'dock', annotations: { version: 1, items: [] } }));
    expect(answer.metadata.custom).toEqual({ origin: 'dock', decisionReceipt: true, annotations: { version: 1, items: [] } });
    const reply = messageToDisplay(message('assistant', 'Hi', { userFeedback: 'down', publicProgress: 'Done', origin: 'ignored' }));
    expect(reply.metadata).toEqual({ custom: { publicProgress: 'Done' }, submittedFeedback: { type: 'negative' } });
    expect(reply.createdAt).toEqual(new Date(T0));
  });
});

describe('messageToolActivities', () => {
  it('prefers the list, then the single activity, else none', () => {
    const listed = activity({ toolCallId: 'a' });
    expect(messageToolActivities(message('assistant', '', { toolActivities: [listed], toolActivity: activity() }))).toEqual([listed]);
    expect(messageToolActivities(message('assistant', '', { toolActivities: [], toolActivity: listed }))).toEqual([listed]);
    expect(messageToolActivities(message('assistant', ''))).toEqual([]);
  });
});
