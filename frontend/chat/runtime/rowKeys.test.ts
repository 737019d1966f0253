import { describe, expect, it } from 'vitest';
import { LIVE_TURN_MESSAGE_ID, LIVE_USER_MESSAGE_ID, pendingMessageId } from '../messages/chatMessage';
import { NO_ROW_KEYS, nextRowKeys, rowKeyOf, type KeyedRow, type RowKeys } from './rowKeys';

const user = (id: string): KeyedRow => ({ id, role: 'user' });
const reply = (id: string): KeyedRow => ({ id, role: 'assistant' });

const earlier = [user('u1'), reply('a1')];
const liveTurn = [...earlier, user(LIVE_USER_MESSAGE_ID), reply(LIVE_TURN_MESSAGE_ID)];

/** The keys of each list in turn, as the runtime follows the thread's changes. */
function keysThrough(lists: readonly (readonly KeyedRow[])[]): string[][] {
  let keys: RowKeys = NO_ROW_KEYS;
  let before: readonly KeyedRow[] = [];
  return lists.map((rows) => {
    keys = nextRowKeys(keys, before, rows);
    before = rows;
    return rows.map((row) => rowKeyOf(keys, row.id));
  });
}

describe('the keys of the thread’s rows', () => {
  it('hands the live turn’s keys on to the stored messages that replace it, in one step or two', () => {
    const [during, , after] = keysThrough([liveTurn, [...earlier, user('u2'), reply(LIVE_TURN_MESSAGE_ID)], [...earlier, user('u2'), reply('a2')]]);
    expect(after).toEqual(during);
    const [alsoDuring, atOnce] = keysThrough([liveTurn, [...earlier, user('u2'), reply('a2')]]);
    expect(atOnce).toEqual(alsoDuring);
    expect(new Set(during).size).toBe(during?.length);
  });

  it('gives the next turn’s live rows keys of their own, which no earlier reply holds', () => {
    const lists = [liveTurn, [...earlier, user('u2'), reply('a2')], [...earlier, user('u2'), reply('a2'), user(LIVE_USER_MESSAGE_ID), reply(LIVE_TURN_MESSAGE_ID)]];
    const keys = keysThrough(lists).at(-1) ?? [];
    expect(new Set(keys).size).toBe(keys.length);
    expect(keys.slice(0, 4)).toEqual(keysThrough(lists.slice(0, 2)).at(-1));
  });

  it('hands the first message’s key on to the stored message the server answers with', () => {
    const [pending, stored] = keysThrough([[user(pendingMessageId('k1'))], [user('u1')]]);
    expect(stored).toEqual(pending);
  });

  it.each([
    { name: 'the rows before it changed (another chat)', after: [user('x1'), reply('x2'), user('x3'), reply('x4')] },
    { name: 'the live row is still there', after: [...liveTurn.slice(0, 3), reply('a2'), reply(LIVE_TURN_MESSAGE_ID)] },
    { name: 'the row at its place has the other role', after: [...earlier, user('u2'), user('u3')] },
    { name: 'the stored message was in the list before', after: [...earlier, user('u2'), reply('a1')] },
  ])('keys a stored message by its id when $name', ({ after }) => {
    const [, keys] = keysThrough([liveTurn, after]);
    expect(keys?.[3]).toBe(after[3]?.id);
  });

  it('answers the same keys while the rows stay in their places, as while a reply streams', () => {
    const first = nextRowKeys(NO_ROW_KEYS, [], liveTurn);
    expect(nextRowKeys(first, liveTurn, [...liveTurn])).toBe(first);
    expect(nextRowKeys(first, liveTurn, [...earlier, user(LIVE_USER_MESSAGE_ID)]).keys.has(LIVE_TURN_MESSAGE_ID)).toBe(false);
  });
});
