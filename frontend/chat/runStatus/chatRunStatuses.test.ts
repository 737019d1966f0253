import { describe, expect, it } from 'vitest';
import { INVALID_CHAT_RUN_STATUSES_TEXT, countUnseenResults, parseChatRunStatuses, sameChatRunStatuses } from './chatRunStatuses';

const working = { chatId: 'c1', runId: 'r1', title: 'Close', status: 'running', indicator: 'working' };
const unseen = { chatId: 'c2', runId: 'r2', status: 'completed', indicator: 'unseen_result' };

describe('parseChatRunStatuses', () => {
  it.each([
    { name: 'an answer without items', answer: {} },
    { name: 'items that are not a list', answer: { items: {} } },
    { name: 'a working indicator on a settled run', answer: { items: [working, { ...unseen, indicator: 'working' }] } },
    { name: 'a settled indicator on a working run', answer: { items: [{ ...working, indicator: 'unseen_result' }] } },
    { name: 'an empty chat id', answer: { items: [{ ...working, chatId: '' }] } },
    { name: 'a numeric title', answer: { items: [{ ...working, title: 4 }] } },
    { name: 'an unknown status', answer: { items: [{ ...working, status: 'paused' }] } },
    { name: 'awaitingDecision as text', answer: { items: [{ ...unseen, awaitingDecision: 'yes' }] } },
  ])('rejects $name as a whole', ({ answer }) => {
    expect(() => parseChatRunStatuses(answer)).toThrow(INVALID_CHAT_RUN_STATUSES_TEXT);
  });

  it('reads titles as text or null, awaitingDecision as false unless exactly true, a later item of a chat replacing an earlier one', () => {
    const statuses = parseChatRunStatuses({
      items: [working, unseen, { ...unseen, chatId: 'c3', runId: 'r3', awaitingDecision: true }, { ...working, runId: 'r9' }],
    });
    expect([...statuses.values()]).toEqual([
      { chatId: 'c1', runId: 'r9', title: 'Close', status: 'running', indicator: 'working' },
      { chatId: 'c2', runId: 'r2', title: null, status: 'completed', indicator: 'unseen_result', awaitingDecision: false },
      { chatId: 'c3', runId: 'r3', title: null, status: 'completed', indicator: 'unseen_result', awaitingDecision: true },
    ]);
    expect(countUnseenResults(statuses.values())).toBe(2);
  });

  it.each([
    { name: 'the same items', other: [working, unseen], same: true },
    { name: 'another title', other: [{ ...working, title: 'Open' }, unseen], same: false },
    { name: 'another run', other: [working, { ...unseen, runId: 'r7' }], same: false },
    { name: 'a decision now awaited', other: [working, { ...unseen, awaitingDecision: true }], same: false },
    { name: 'one chat fewer', other: [working], same: false },
  ])('compares $name', ({ other, same }) => {
    const held = parseChatRunStatuses({ items: [working, unseen] });
    expect(sameChatRunStatuses(held, parseChatRunStatuses({ items: other }))).toBe(same);
  });
});
