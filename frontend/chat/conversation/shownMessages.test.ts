import { describe, expect, it } from 'vitest';
import type { ChatMessage } from '../messages/chatMessage';
import type { LiveTurn } from '../turns/liveTurn';
import { projectShownMessages, standaloneShownMessages } from './shownMessages';

const NOW = '2026-03-01T10:00:05.000Z';
const ACCEPTED = '2026-03-01T10:00:01.000Z';
const stored: ChatMessage[] = [
  { id: 'm1', role: 'user', content: 'Compare', createdAt: ACCEPTED },
  { id: 'm2', role: 'assistant', content: 'Three entries differ.', createdAt: '2026-03-01T10:00:03.000Z', acceptedAt: ACCEPTED },
];
const liveTurn: LiveTurn = {
  turnKey: 't1',
  acceptedAt: ACCEPTED,
  userText: 'Compare',
  workTrace: { status: 'completed', startedAt: ACCEPTED, entries: [] },
  timeline: [{ type: 'text', text: 'Three entries differ.' }],
};
const file = new File(['a'], 'bank.csv', { type: 'text/csv' });
const ids = (messages: ChatMessage[]) => messages.map((message) => message.id);

describe('the standalone view\'s messages', () => {
  it('shows the first turn with its files while nothing is stored', () => {
    const shown = standaloneShownMessages({
      chatId: 'c1',
      transcript: 'loading',
      liveTurn: null,
      firstSend: { content: 'Compare', files: [file], key: 'k1' },
      running: false,
      now: NOW,
    });
    expect(shown).toEqual([{ id: 'pending:c1', role: 'user', content: 'Compare\n\n[File adjunto: bank.csv; 1 bytes; text/csv]', createdAt: NOW }]);
  });

  it('keeps the live reply and drops its stored copy', () => {
    const shown = standaloneShownMessages({ chatId: 'c1', transcript: stored, liveTurn, firstSend: null, running: false, now: NOW });
    expect(ids(shown)).toEqual(['m1', '__agent-turn-live__']);
  });

  it('shows an empty live entry while the first turn starts', () => {
    const shown = standaloneShownMessages({
      chatId: 'c1',
      transcript: [],
      liveTurn: null,
      firstSend: { content: 'Compare', files: [], key: 'k1' },
      running: true,
      now: NOW,
    });
    expect(ids(shown)).toEqual(['pending:c1', '__agent-turn-live__']);
  });
});

const notSent: ChatMessage = { id: 'pending:k9', role: 'user', content: 'Reconcile', createdAt: ACCEPTED };
const failedTurn: LiveTurn = { turnKey: 'pending', userText: 'Reconcile', workTrace: { status: 'failed', startedAt: ACCEPTED, entries: [] }, timeline: [], failure: 'x' };

describe('a message that was not sent', () => {
  it.each([
    { name: 'standalone: after the stored messages', shown: () => standaloneShownMessages({ chatId: 'c1', transcript: stored, liveTurn: null, firstSend: null, notSent, running: false, now: NOW }), ids: ['m1', 'm2', 'pending:k9'] },
    { name: 'standalone: alone after a reload', shown: () => standaloneShownMessages({ chatId: 'c1', transcript: [], liveTurn: null, firstSend: null, notSent, running: false, now: NOW }), ids: ['pending:k9'] },
    { name: 'standalone: once beside the failed live turn of the same message', shown: () => standaloneShownMessages({ chatId: 'c1', transcript: stored, liveTurn: failedTurn, firstSend: null, notSent, running: false, now: NOW }), ids: ['m1', 'm2', 'pending:k9', '__agent-turn-live__'] },
    { name: 'project: after the stored messages', shown: () => projectShownMessages({ chatId: 'c1', transcript: stored, liveTurn: null, pendingSend: null, notSent, now: NOW }), ids: ['m1', 'm2', 'pending:k9'] },
    { name: 'project: once beside the live turn of its Retry', shown: () => projectShownMessages({ chatId: 'c1', transcript: stored, liveTurn: { ...failedTurn, chatId: 'c1' }, pendingSend: null, notSent, now: NOW }), ids: ['m1', 'm2', 'pending:k9', '__agent-turn-live__'] },
    { name: 'project: once while its Retry is the pending send', shown: () => projectShownMessages({ chatId: 'c1', transcript: [], liveTurn: null, pendingSend: { content: 'Reconcile', files: [], key: 'k9' }, notSent, now: NOW }), ids: ['pending:k9'] },
    { name: 'project: before another message being sent', shown: () => projectShownMessages({ chatId: 'c1', transcript: [], liveTurn: null, pendingSend: { content: 'Next', files: [], key: 'k10' }, notSent, now: NOW }), ids: ['pending:k9', 'pending:k10'] },
  ])('$name', ({ shown, ids: expected }) => {
    expect(ids(shown())).toEqual(expected);
  });
});

describe('the project view\'s messages', () => {
  it('shows the pending send while the thread has no visible message', () => {
    const shown = projectShownMessages({ chatId: 'c1', transcript: [], liveTurn: null, pendingSend: { content: 'Compare', files: [file], key: 'k1' }, now: NOW });
    expect(shown).toEqual([{ id: 'pending:k1', role: 'user', content: 'Compare', createdAt: NOW, attachments: [{ name: 'bank.csv', size: 1, contentType: 'text/csv' }] }]);
  });

  it('leaves out the live turn of another chat', () => {
    const shown = projectShownMessages({ chatId: 'c1', transcript: stored, liveTurn: { ...liveTurn, chatId: 'c2' }, pendingSend: null, now: NOW });
    expect(ids(shown)).toEqual(['m1', 'm2']);
  });

  it('places the live turn of its chat after the stored messages without a duplicate', () => {
    const shown = projectShownMessages({ chatId: 'c1', transcript: stored, liveTurn: { ...liveTurn, chatId: 'c1' }, pendingSend: null, now: NOW });
    expect(ids(shown)).toEqual(['m1', '__agent-turn-live__']);
  });
});
