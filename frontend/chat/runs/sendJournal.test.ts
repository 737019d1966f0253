import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  addPendingJournalEntry,
  findJournalEntry,
  findJournalEntryByContent,
  parkJournalEntry,
  parkedJournalEntries,
  pendingJournalEntries,
  readSendJournal,
  sameSubmissionBody,
  settleJournalEntry,
  subscribeSendJournal,
  unparkJournalEntry,
  writeSendJournal,
} from './sendJournal';
import { clearPendingSend, getPendingSend, setPendingSend, subscribePendingSends } from './pendingSends';

const CHAT = 'chat-1';
const STORAGE_KEY = 'agent-submissions:v1:chat-1';

beforeEach(() => {
  sessionStorage.clear();
});
afterEach(() => {
  vi.restoreAllMocks();
});

function stored(): unknown {
  return JSON.parse(sessionStorage.getItem(STORAGE_KEY) ?? 'null');
}

describe('send journal', () => {
  it('keeps the newest 9 settled, then the pending ones, then the new entry', () => {
    const entries = [
      ...Array.from({ length: 12 }, (_, index) => ({ key: `s${index}`, body: '{}', isPending: false })),
      { key: 'p1', body: '{}', isPending: true },
      { key: 'p2', body: '{}', isPending: true },
    ];
    // Pending entries placed between settled ones keep their order within their group.
    entries.splice(3, 0, entries.pop()!);
    writeSendJournal(CHAT, entries);
    addPendingJournalEntry(CHAT, 'new', '{"content":"x"}');
    expect(readSendJournal(CHAT).map((entry) => entry.key)).toEqual([
      's3', 's4', 's5', 's6', 's7', 's8', 's9', 's10', 's11', 'p2', 'p1', 'new',
    ]);
  });

  it('adds nothing when the key exists, even with another body', () => {
    addPendingJournalEntry(CHAT, 'k', '{"content":"a"}');
    addPendingJournalEntry(CHAT, 'k', '{"content":"b"}');
    expect(stored()).toEqual([{ key: 'k', body: '{"content":"a"}', isPending: true }]);
  });

  it('settles only the named entry and keeps unknown fields', () => {
    writeSendJournal(CHAT, [
      { key: 'a', body: '1', isPending: true, sentAt: 5 },
      { key: 'b', body: '2', isPending: true },
    ]);
    settleJournalEntry(CHAT, 'a');
    settleJournalEntry(CHAT, 'missing');
    expect(stored()).toEqual([
      { key: 'a', body: '1', isPending: false, sentAt: 5 },
      { key: 'b', body: '2', isPending: true },
    ]);
    expect(pendingJournalEntries(CHAT).map((entry) => entry.key)).toEqual(['b']);
    expect(findJournalEntry(CHAT, 'a')?.isPending).toBe(false);
  });

  it.each([
    { name: 'an older entry with pending is read as pending', text: '[{"key":"k","body":"b","pending":true}]', keys: [['k', true]] },
    { name: 'isPending wins over pending', text: '[{"key":"k","body":"b","pending":true,"isPending":false}]', keys: [['k', false]] },
    { name: 'an object is an empty journal', text: '{"key":"k"}', keys: [] },
    { name: 'malformed text is an empty journal', text: '[{', keys: [] },
    { name: 'null and incomplete entries are dropped', text: '[null,{"key":"k","body":1,"isPending":true},{"key":"j","body":"b","isPending":false}]', keys: [['j', false]] },
  ])('$name', ({ text, keys }) => {
    sessionStorage.setItem(STORAGE_KEY, text);
    expect(readSendJournal(CHAT).map((entry) => [entry.key, entry.isPending])).toEqual(keys);
  });

  it('swallows storage failures: reads are empty and writes do nothing', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(readSendJournal(CHAT)).toEqual([]);
    expect(() => addPendingJournalEntry(CHAT, 'k', '{}')).not.toThrow();
  });

  it('finds the newest entry by content', () => {
    writeSendJournal(CHAT, [
      { key: 'old', body: '{"content":"Hi"}', isPending: false },
      { key: 'bad', body: 'not json', isPending: true },
      { key: 'new', body: '{"content":"Hi"}', isPending: true },
      { key: 'other', body: '{"content":"Bye"}', isPending: true },
    ]);
    expect(findJournalEntryByContent(CHAT, 'Hi')?.key).toBe('new');
    expect(findJournalEntryByContent(CHAT, 'None')).toBeUndefined();
  });
});

describe('parked entries', () => {
  const AT = '2026-03-01T10:00:00.000Z';
  const journal = () => readSendJournal(CHAT).map(({ key, isPending, parked }) => [key, isPending, parked?.failure ?? null]);

  it.each([
    {
      name: 'a pending entry is parked with its failure and stays pending',
      act: () => parkJournalEntry(CHAT, 'p', 'The agent run could not be accepted', AT),
      after: [['p', true, 'The agent run could not be accepted'], ['s', false, null]],
      parked: ['p'],
    },
    { name: 'a settled entry is not parked', act: () => parkJournalEntry(CHAT, 's', 'x', AT), after: [['p', true, null], ['s', false, null]], parked: [] },
    { name: 'an unknown key changes nothing', act: () => parkJournalEntry(CHAT, 'missing', 'x', AT), after: [['p', true, null], ['s', false, null]], parked: [] },
    {
      name: 'parking again keeps the newest failure',
      act: () => {
        parkJournalEntry(CHAT, 'p', 'first', AT);
        parkJournalEntry(CHAT, 'p', 'second', AT);
      },
      after: [['p', true, 'second'], ['s', false, null]],
      parked: ['p'],
    },
    {
      name: 'an unparked entry is an ordinary pending entry again',
      act: () => {
        parkJournalEntry(CHAT, 'p', 'x', AT);
        unparkJournalEntry(CHAT, 'p');
      },
      after: [['p', true, null], ['s', false, null]],
      parked: [],
    },
    {
      name: 'a settled parked entry no longer waits for a Retry',
      act: () => {
        parkJournalEntry(CHAT, 'p', 'x', AT);
        settleJournalEntry(CHAT, 'p');
      },
      after: [['p', false, 'x'], ['s', false, null]],
      parked: [],
    },
  ])('$name', ({ act, after, parked }) => {
    writeSendJournal(CHAT, [
      { key: 'p', body: '{"content":"Close March"}', isPending: true },
      { key: 's', body: '{"content":"Open March"}', isPending: false },
    ]);
    act();
    expect(journal()).toEqual(after);
    expect(parkedJournalEntries(CHAT).map((entry) => entry.key)).toEqual(parked);
  });

  it.each([
    { name: 'a parked mark survives a reload', text: `[{"key":"k","body":"b","isPending":true,"parked":{"failure":"x","at":"${AT}"}}]`, parked: ['k'] },
    { name: 'an older entry with pending and a parked mark is parked', text: `[{"key":"k","body":"b","pending":true,"parked":{"failure":"x","at":"${AT}"}}]`, parked: ['k'] },
    { name: 'a malformed mark is dropped, the entry kept', text: '[{"key":"k","body":"b","isPending":true,"parked":{"failure":5}}]', parked: [] },
  ])('$name', ({ text, parked }) => {
    sessionStorage.setItem(STORAGE_KEY, text);
    expect(parkedJournalEntries(CHAT).map((entry) => entry.key)).toEqual(parked);
    expect(pendingJournalEntries(CHAT).map((entry) => entry.key)).toEqual(['k']);
  });

  it('tells its listeners of every write until they stop listening', () => {
    const listener = vi.fn();
    const stop = subscribeSendJournal(listener);
    addPendingJournalEntry(CHAT, 'k', '{}');
    parkJournalEntry(CHAT, 'k', 'x');
    stop();
    settleJournalEntry(CHAT, 'k');
    expect(listener).toHaveBeenCalledTimes(2);
  });
});

describe('sameSubmissionBody', () => {
  const body = (fields: Record<string, unknown>) => JSON.stringify({ content: 'Go', delivery: 'queue_if_busy', ...fields });
  const mentionA = { type: 'node', id: 'a', name: 'A' };
  const mentionB = { type: 'app', id: 'b', name: 'B' };
  it.each([
    { name: 'the surface differs only', a: body({ workspaceContext: { surface: 'map', mentions: [mentionA] } }), b: body({ workspaceContext: { surface: 'plan:x', mentions: [mentionA] } }), same: true },
    { name: 'no context and a context without mentions', a: body({}), b: body({ workspaceContext: { surface: 'map', openSurfaces: [] } }), same: true },
    { name: 'the mentions are in another order', a: body({ workspaceContext: { mentions: [mentionA, mentionB] } }), b: body({ workspaceContext: { mentions: [mentionB, mentionA] } }), same: false },
    { name: 'the content differs', a: body({}), b: JSON.stringify({ content: 'Stop', delivery: 'queue_if_busy' }), same: false },
    { name: 'the uploads differ', a: body({ uploadIds: ['u1'] }), b: body({}), same: false },
    { name: 'a text that does not parse', a: body({}), b: '{', same: false },
  ])('$name: $same', ({ a, b, same }) => {
    expect(sameSubmissionBody(a, b)).toBe(same);
  });
});

describe('pending sends', () => {
  it('records, replaces and clears a send, calling listeners in order and only on a change', () => {
    const calls: string[] = [];
    const stopFirst = subscribePendingSends(() => calls.push(`first:${getPendingSend('c')?.content ?? '-'}`));
    const stopSecond = subscribePendingSends(() => calls.push('second'));
    setPendingSend('c', { content: 'one', files: [], key: 'k1' });
    setPendingSend('c', { content: 'two', files: [], key: 'k1' });
    clearPendingSend('c');
    clearPendingSend('c');
    clearPendingSend('never-set');
    stopFirst();
    setPendingSend('c', { content: 'three', files: [], key: 'k2' });
    stopSecond();
    clearPendingSend('c');
    expect(calls).toEqual(['first:one', 'second', 'first:two', 'second', 'first:-', 'second', 'second']);
  });
});
