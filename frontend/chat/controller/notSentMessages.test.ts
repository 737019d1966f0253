import { beforeEach, describe, expect, it } from 'vitest';
import { RESUME_APPROVED_ACTION_MESSAGE } from '../messages/controlMarkers';
import { serializeAgentRunRequest } from '../runs/agentRunTypes';
import { addPendingJournalEntry, findJournalEntry, parkJournalEntry, settleJournalEntry } from '../runs/sendJournal';
import { abandonNotSent, isParkedSend, notSentMessageOf, rememberTypedSend } from './notSentMessages';

const CHAT = 'chat-1';
const AT = '2026-03-01T10:00:00.000Z';
const FAILURE = 'The agent run could not be accepted';
const WITH_FILE = 'Compare\n\n[File adjunto: bank.csv; 1 bytes; text/csv]';

function parked(key: string, fields: Parameters<typeof serializeAgentRunRequest>[0]): void {
  addPendingJournalEntry(CHAT, key, serializeAgentRunRequest(fields));
  parkJournalEntry(CHAT, key, FAILURE, AT);
}

beforeEach(() => {
  sessionStorage.clear();
});

describe('the message that was not sent', () => {
  it.each([
    { name: 'none while nothing is parked', arrange: () => addPendingJournalEntry(CHAT, 'k1', serializeAgentRunRequest({ content: 'Compare' })), key: null },
    { name: 'the parked message, with its files as markers', arrange: () => parked('k1', { content: WITH_FILE, uploadIds: ['u1'] }), key: 'k1' },
    {
      name: 'the newest of two parked messages',
      arrange: () => {
        parked('k1', { content: 'First' });
        parked('k2', { content: 'Second' });
      },
      key: 'k2',
    },
    {
      name: 'none once it is settled',
      arrange: () => {
        parked('k1', { content: 'Compare' });
        settleJournalEntry(CHAT, 'k1');
      },
      key: null,
    },
    { name: 'none for an answer to an agent question (its dock shows it)', arrange: () => parked('k1', { content: 'Decision response\n\n[DecisionReceipt]\n{}' }), key: null },
    { name: 'none for an internal turn', arrange: () => parked('k1', { content: RESUME_APPROVED_ACTION_MESSAGE }), key: null },
  ])('$name', ({ arrange, key }) => {
    arrange();
    expect(notSentMessageOf(CHAT)?.key ?? null).toBe(key);
  });

  it('shows the stored message and, after a reload, sends its stored content with its fields again', () => {
    parked('k-reload', { content: WITH_FILE, uploadIds: ['u1'], mode: 'plan', invokedSkill: { id: 'skill-1' } });
    expect(notSentMessageOf(CHAT)).toEqual({
      key: 'k-reload',
      text: WITH_FILE,
      files: [],
      failure: FAILURE,
      message: { id: 'pending:k-reload', role: 'user', content: WITH_FILE, createdAt: AT },
      mode: 'plan',
      invokedSkill: { id: 'skill-1' },
    });
    expect(isParkedSend(CHAT, 'k-reload')).toBe(true);
    expect(isParkedSend(CHAT, 'other')).toBe(false);
  });

  it('sends the text as typed with its very files in the page that sent it', () => {
    const file = new File(['a'], 'bank.csv', { type: 'text/csv' });
    rememberTypedSend(CHAT, { content: 'Compare', files: [file], key: 'k-typed' });
    parked('k-typed', { content: WITH_FILE, uploadIds: ['u1'] });
    expect(notSentMessageOf(CHAT)).toMatchObject({ text: 'Compare', files: [file], message: { content: WITH_FILE } });
  });

  it('gives up the shown messages that were not sent when a later one reaches the server, and no other entry', () => {
    parked('k-old', { content: 'Old' });
    parked('k-receipt', { content: 'Decision response\n\n[DecisionReceipt]\n{}' });
    addPendingJournalEntry(CHAT, 'k-new', serializeAgentRunRequest({ content: 'New' }));
    parked('k-kept', { content: 'Kept' });
    abandonNotSent(CHAT, 'k-kept');
    expect(['k-old', 'k-receipt', 'k-new', 'k-kept'].map((key) => findJournalEntry(CHAT, key)?.isPending)).toEqual([false, true, true, true]);
  });
});
