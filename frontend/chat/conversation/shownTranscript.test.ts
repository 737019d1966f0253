import { describe, expect, it } from 'vitest';
import type { ChatMessage } from '../messages/chatMessage';
import { transcriptForChat, type ShownTranscript } from './shownTranscript';

const messagesOfA: ChatMessage[] = [{ id: 'm1', role: 'user', content: 'Close March', createdAt: '2026-03-01T10:00:00.000Z' }];
const aShown: ShownTranscript = { chatId: 'A', transcript: messagesOfA };

/** Walks the view through the chats, a load landing only where the step says so. */
function walk(start: ShownTranscript, steps: { chat: string | null; loaded?: readonly ChatMessage[] }[]) {
  let shown = start;
  return steps.map(({ chat, loaded }) => {
    const next = transcriptForChat(shown, chat);
    shown = { chatId: next.chatId, transcript: next.transcript };
    if (loaded && chat !== null) shown = { chatId: chat, transcript: loaded };
    return { transcript: next.transcript, load: next.load };
  });
}

describe('the transcript as the active chat changes', () => {
  it.each([
    {
      name: 'A → B → A while B loads: A is loaded again, not left loading',
      steps: [{ chat: 'B' }, { chat: 'A' }],
      expected: [
        { transcript: 'loading', load: true },
        { transcript: 'loading', load: true },
      ],
    },
    {
      name: 'the chat already shown is not loaded again',
      steps: [{ chat: 'A' }],
      expected: [{ transcript: messagesOfA, load: false }],
    },
    {
      name: 'no chat shows an empty list and loads nothing',
      steps: [{ chat: null }, { chat: 'A' }],
      expected: [
        { transcript: [], load: false },
        { transcript: 'loading', load: true },
      ],
    },
    {
      name: 'A → B once B has loaded → A: A loads, B\'s messages do not stay',
      steps: [{ chat: 'B', loaded: [] }, { chat: 'A' }],
      expected: [
        { transcript: 'loading', load: true },
        { transcript: 'loading', load: true },
      ],
    },
  ])('$name', ({ steps, expected }) => {
    expect(walk(aShown, steps)).toEqual(expected);
  });

  it('a chat whose load failed is loaded again when the view comes back to it', () => {
    expect(transcriptForChat({ chatId: 'A', transcript: 'error' }, 'A')).toEqual({ chatId: null, transcript: 'loading', load: true });
  });
});
