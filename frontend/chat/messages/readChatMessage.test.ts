import { describe, expect, it } from 'vitest';
import { messageToDisplay } from './displayMessage';
import { readChatMessage, readChatMessages } from './readChatMessage';

const T0 = '2026-03-01T10:00:00.000Z';

describe('readChatMessages', () => {
  it('keeps readable messages and drops those without id, role, content or time', () => {
    const answer = [
      { id: 'u1', role: 'user', content: 'Hi', createdAt: T0 },
      { id: 'x1', role: 'system', content: 'Hidden', createdAt: T0 },
      { role: 'assistant', content: 'No id', createdAt: T0 },
      { id: 'a1', role: 'assistant', content: null, createdAt: T0 },
      { id: 'a2', role: 'assistant', content: 'Hello', createdAt: T0, extra: 'ignored' },
      'not a message',
    ];
    expect(readChatMessages(answer).map((message) => message.id)).toEqual(['u1', 'a2']);
    expect(readChatMessages(answer)[1]).toEqual({ id: 'a2', role: 'assistant', content: 'Hello', createdAt: T0 });
    expect(readChatMessages({ messages: [] })).toEqual([]);
  });

  it('leaves out optional fields of the wrong shape and entries that do not read', () => {
    const message = readChatMessage({
      id: 'a1',
      role: 'assistant',
      content: 'Done',
      createdAt: T0,
      stopped: 'yes',
      failure: 42,
      userFeedback: 'meh',
      attachments: [{ name: 'a.csv', uploadId: 'ABC' }, { size: 3 }],
      workTrace: {
        status: 'completed',
        startedAt: T0,
        entries: [
          { type: 'native-narrative', id: 'n1', text: 'Checked', status: 'completed', source: 'openai-commentary', segments: 'bad' },
          { type: 'activity-group', id: 'g', activities: [{ toolName: 'read', status: 'done' }, { toolName: 'read', status: 'completed', label: 7, target: { kind: 'files', count: 0 } }] },
          { type: 'mystery' },
          null,
        ],
      },
      toolActivities: 'none',
    });
    expect(message).toEqual({
      id: 'a1',
      role: 'assistant',
      content: 'Done',
      createdAt: T0,
      attachments: [{ name: 'a.csv', contentType: 'application/octet-stream', uploadId: 'abc' }],
      workTrace: {
        status: 'completed',
        startedAt: T0,
        entries: [
          { type: 'native-narrative', id: 'n1', text: 'Checked', status: 'completed', source: 'openai-commentary', segments: [] },
          { type: 'activity-group', id: 'g', activities: [{ toolCallId: '', toolName: 'read', label: '', status: 'completed' }] },
        ],
      },
    });
  });

  it('reads an empty attachment list as none, so the files come from the markers', () => {
    const message = readChatMessage({
      id: 'u1',
      role: 'user',
      content: 'See the file\n\n[File adjunto: ledger.csv; 12 bytes; text/csv]',
      createdAt: T0,
      attachments: [],
    });
    expect(message?.attachments).toBeUndefined();
    const shown = messageToDisplay(message ?? { id: '', role: 'user', content: '', createdAt: T0 });
    expect(shown.attachments?.map((file) => file.name)).toEqual(['ledger.csv']);
  });

  it('drops a work trace that does not read, so the message still displays', () => {
    const message = readChatMessage({ id: 'a1', role: 'assistant', content: 'Text', createdAt: T0, workTrace: { status: 'completed', entries: {} } });
    expect(message?.workTrace).toBeUndefined();
    expect(messageToDisplay(message ?? { id: '', role: 'assistant', content: '', createdAt: T0 }).content).toEqual([{ type: 'text', text: 'Text' }]);
  });
});
