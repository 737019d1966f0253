import { describe, expect, it, vi } from 'vitest';
import type { ChatMessage } from '../messages/chatMessage';
import {
  chatTranscriptFileName,
  closeUnbalancedFence,
  downloadConversation,
  escapeMarkdownInline,
  renderChatTranscript,
  transcriptSlug,
  truncateText,
  type ChatTranscriptLabels,
} from './chatTranscript';

const labels: ChatTranscriptLabels = {
  user: 'You',
  agent: 'Agent',
  toolsUsed: 'Tools used',
  toolCompleted: 'completed',
  toolFailed: 'failed',
  attachments: 'Attachments',
  exportedOn: (date) => `Exported on ${date}`,
  untitled: 'Untitled conversation',
};
const clock = { language: 'en' as const, timeZone: 'UTC' };
const exportedAt = new Date('2026-03-05T10:00:00Z');

function message(role: 'user' | 'assistant', content: string, extra: Partial<ChatMessage> = {}): ChatMessage {
  return { id: `${role}-${content.length}`, role, content, createdAt: '2026-03-05T09:00:00Z', ...extra };
}

describe('the transcript file name', () => {
  it.each([
    ['Cierre de Año', 'cierre-de-ano-2026-03-05.md'],
    ['Análisis Q3: cierre', 'analisis-q3-cierre-2026-03-05.md'],
    ['   ', 'untitled-conversation-2026-03-05.md'],
    [undefined, 'untitled-conversation-2026-03-05.md'],
    ['🎉🎉', 'untitled-conversation-2026-03-05.md'],
  ])('%j gives %s', (title, expected) => {
    expect(chatTranscriptFileName(title, exportedAt, labels.untitled, 'UTC')).toBe(expected);
  });

  it('falls back to "chat" when the untitled label has no slug either', () => {
    expect(chatTranscriptFileName('🎉', exportedAt, '¿?', 'UTC')).toBe('chat-2026-03-05.md');
  });

  it('cuts the slug to 60 characters and drops a "-" left at the cut', () => {
    expect(transcriptSlug('a'.repeat(100))).toHaveLength(60);
    expect(transcriptSlug(`${'a'.repeat(59)} b`)).toBe('a'.repeat(59));
  });
});

describe('escapeMarkdownInline', () => {
  it.each([
    ['  a\n  b  ', 'a b'],
    ['a*b_c`d[e]<f>|g\\h', 'a\\*b\\_c\\`d\\[e\\]\\<f\\>\\|g\\\\h'],
    ['1. Read', '1\\. Read'],
    ['12) Read', '12\\) Read'],
    ['# Title', '\\# Title'],
    ['###### Six', '\\###### Six'],
    ['- item', '\\- item'],
    ['+ item', '\\+ item'],
    ['#hash', '#hash'],
  ])('%j becomes %j', (text, expected) => {
    expect(escapeMarkdownInline(text)).toBe(expected);
  });
});

describe('fences and cuts', () => {
  it.each([
    ['```js\ncode', '```js\ncode\n```'],
    ['```js\ncode\n```', '```js\ncode\n```'],
    ['   ~~~\nx', '   ~~~\nx\n```'],
    ['    ```\nindented four is code', '    ```\nindented four is code'],
  ])('closes %j', (text, expected) => {
    expect(closeUnbalancedFence(text)).toBe(expected);
  });

  it('cuts a long text to max − 1 characters without trailing blanks, and "…"', () => {
    expect(truncateText('abc', 3)).toBe('abc');
    const cut = truncateText(`${'x'.repeat(198)} ${'y'.repeat(101)}`, 200);
    expect(cut).toBe(`${'x'.repeat(198)}…`);
    expect(Array.from(truncateText('z'.repeat(300), 200))).toHaveLength(200);
    // Counted in characters, not code units: 150 emoji are 300 units and stay whole.
    expect(truncateText('\u{1F600}'.repeat(150), 200)).toBe('\u{1F600}'.repeat(150));
    expect(Array.from(truncateText('\u{1F600}'.repeat(250), 200))).toHaveLength(200);
  });
});

describe('renderChatTranscript', () => {
  it('writes headings, texts, attachments and each tool once', () => {
    const activity = { toolCallId: 'c1', toolName: 'read_file', label: '1. Read', status: 'completed' as const, summary: 's'.repeat(300) };
    const messages: ChatMessage[] = [
      message('user', '[File adjunto: a_b.csv; 12 bytes; text/csv]'),
      message('user', 'Continue the approved action'),
      message('assistant', 'Here:\n```sql\nselect 1', {
        toolActivities: [activity, { toolCallId: '', toolName: 'search', label: '', status: 'failed', turnId: 't1' }],
        workTrace: { status: 'completed', startedAt: '2026-03-05T09:00:00Z', entries: [{ type: 'activity-group', id: 'g', activities: [activity, { toolCallId: 'c2', toolName: 'write', label: '# Write', status: 'completed' }] }] },
      }),
    ];
    const text = renderChatTranscript('  *Q1* close ', messages, exportedAt, labels, clock);
    const blocks = text.split('\n\n## ');
    expect(blocks[0]).toMatch(/^# \\\*Q1\\\* close\n\n_Exported on .+_$/);
    expect(blocks).toHaveLength(3);
    expect(blocks[1]).toMatch(/^You · .+\n\n\*\*Attachments\*\*\n\n- a\\_b\.csv$/);
    expect(blocks[2]).toContain('Here:\n```sql\nselect 1\n```\n\n**Tools used**\n\n');
    expect(blocks[2]).toContain(`- **1\\. Read** (completed): ${'s'.repeat(199)}…`);
    expect(blocks[2]).toContain('- **search** (failed)');
    expect(blocks[2]).toContain('- **\\# Write** (completed)');
    expect(blocks[2]?.match(/1\\\. Read/g)).toHaveLength(1);
    expect(text.endsWith('\n')).toBe(true);
    expect(text.endsWith('\n\n')).toBe(false);
  });
});

describe('downloadConversation', () => {
  const answer = (status: number, body: unknown) => Promise.resolve(new Response(JSON.stringify(body), { status }));

  it('loads the project chat, saves the file and answers the save', async () => {
    const request = vi.fn<(url: string, init: RequestInit) => Promise<Response>>(() => answer(200, [message('user', 'Hi')]));
    const save = vi.fn(() => Promise.resolve('cancelled' as const));
    const result = await downloadConversation({ chatId: 'c 1', projectId: 'p1', title: 'Cierre de Año', locale: 'en', labels, request, save, now: () => exportedAt, timeZone: 'UTC' });
    expect(result).toBe('cancelled');
    expect(request.mock.calls[0]?.[0]).toMatch(/projects\/p1\/chats\/c%201\/messages$/);
    expect(save).toHaveBeenCalledWith('cierre-de-ano-2026-03-05.md', expect.stringContaining('## You · '));
  });

  it.each([
    [() => answer(500, {}), 'messages request failed: 500'],
    [() => answer(200, { messages: [] }), 'invalid messages response'],
    [() => Promise.reject(new TypeError('offline')), 'messages request failed: no answer'],
  ])('fails on a bad answer', async (request, text) => {
    const save = vi.fn();
    await expect(downloadConversation({ chatId: 'c', projectId: null, title: 't', locale: 'en', labels, request, save })).rejects.toThrow(text);
    expect(save).not.toHaveBeenCalled();
  });
});
