// The key under which the thread view keeps each row mounted. A stored message's key is its id. A
// row the client made (the turn in progress, its user's message, a first message the server has
// not answered) gets a key of its own when it appears, and hands it on to the stored message that
// takes its place: the same role at the same place, the rows before it unchanged. So when a run
// ends and its stored reply replaces the live one, the view keeps the row and its rendered blocks
// instead of parsing, highlighting and laying out the whole reply again.
import { isStoredMessageId, type ChatMessageRole } from '../messages/chatMessage';

export interface KeyedRow {
  readonly id: string;
  readonly role: ChatMessageRole;
}

export interface RowKeys {
  /** The keys that differ from the row's id, by row id; only of rows in the list. */
  readonly keys: ReadonlyMap<string, string>;
  /** The number of client rows keyed so far, which makes each one's key new. */
  readonly made: number;
}

export const NO_ROW_KEYS: RowKeys = { keys: new Map(), made: 0 };

export function rowKeyOf(keys: RowKeys, id: string): string {
  return keys.keys.get(id) ?? id;
}

/** No row's key, with the count of keys made kept, so that the keys made next are still new. */
export function withoutRowKeys(keys: RowKeys): RowKeys {
  return { keys: new Map(), made: keys.made };
}

/** The keys of the rows `after`, given those of the rows `before` (the same object when nothing changed). */
export function nextRowKeys(previous: RowKeys, before: readonly KeyedRow[], after: readonly KeyedRow[]): RowKeys {
  // The common case, a streamed part: the same rows in the same places.
  if (before.length === after.length && before.every((row, index) => row.id === after[index]?.id)) return previous;
  const beforeIds = new Set(before.map((row) => row.id));
  const afterIds = new Set(after.map((row) => row.id));
  const keys = new Map<string, string>();
  let made = previous.made;
  // Whether every row so far has the key of the row at its place before.
  let samePrefix = true;
  after.forEach((row, index) => {
    const kept = previous.keys.get(row.id);
    const old = before[index];
    if (kept !== undefined && beforeIds.has(row.id)) keys.set(row.id, kept);
    else if (!isStoredMessageId(row.id)) {
      made += 1;
      keys.set(row.id, `${row.id}#${String(made)}`);
    } else if (samePrefix && old !== undefined && !beforeIds.has(row.id) && !isStoredMessageId(old.id) && !afterIds.has(old.id) && old.role === row.role) {
      keys.set(row.id, rowKeyOf(previous, old.id));
    }
    samePrefix &&= old !== undefined && rowKeyOf(previous, old.id) === (keys.get(row.id) ?? row.id);
  });
  const unchanged = made === previous.made && keys.size === previous.keys.size && [...keys].every(([id, key]) => previous.keys.get(id) === key);
  return unchanged ? previous : { keys, made };
}
