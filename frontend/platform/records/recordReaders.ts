// The one way server records are read at the boundary: small lenient readers over `unknown`. A
// client checks the shape it needs with these and hands on typed records, so nothing past the
// client trusts an answer it has not checked. (A field of the wrong type is left out or refused by
// the reader that knows what the record needs.)

/** The fields of a JSON object: not null, not a list. */
export type RecordFields = Readonly<Record<string, unknown>>;

export function isRecordFields(value: unknown): value is RecordFields {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The value's fields, or no fields when it is not a JSON object. */
export function fieldsOf(value: unknown): RecordFields {
  return isRecordFields(value) ? value : {};
}

export function isText(value: unknown): value is string {
  return typeof value === 'string';
}

/** A text that is not empty. */
export function isFilledText(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

export function isOneOf<Allowed extends string>(value: unknown, allowed: readonly Allowed[]): value is Allowed {
  return typeof value === 'string' && (allowed as readonly string[]).includes(value);
}

/** The items of a list that read; no items when the value is not a list. */
export function readList<Item>(value: unknown, readItem: (item: unknown) => Item | null | undefined): Item[] {
  if (!Array.isArray(value)) return [];
  const items: Item[] = [];
  for (const entry of value as unknown[]) {
    const item = readItem(entry);
    if (item !== null && item !== undefined) items.push(item);
  }
  return items;
}

/**
 * The record that `read` makes of the value, for a client's shape check: a value that does not
 * read is an error, which the request functions report as an unreadable answer.
 */
export function requireRecord<Record>(read: (value: unknown) => Record | null | undefined): (value: unknown) => Record {
  return (value) => {
    const record = read(value);
    if (record === null || record === undefined) throw new Error('the answer does not have the expected shape');
    return record;
  };
}
