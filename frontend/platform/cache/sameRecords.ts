// Whether two answers of the server hold the same records: plain data (plain objects, arrays,
// texts, numbers, booleans, null) compared by content. A store that reloads on every focus keeps
// its list when the answer is the same, so the views that show it are not drawn again. Anything
// else (a date, a map, an instance of a class) is the same only as the very same object, since its
// fields do not tell its content.

function isPlainRecord(value: object): boolean {
  if (Array.isArray(value)) return true;
  const prototype: unknown = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
}

export function sameRecords(first: unknown, second: unknown): boolean {
  if (Object.is(first, second)) return true;
  if (typeof first !== 'object' || typeof second !== 'object' || first === null || second === null) return false;
  if (!isPlainRecord(first) || !isPlainRecord(second)) return false;
  if (Array.isArray(first) !== Array.isArray(second)) return false;
  if (Array.isArray(first) && Array.isArray(second)) {
    return first.length === second.length && first.every((value, index) => sameRecords(value, second[index]));
  }
  const firstKeys = Object.keys(first);
  const secondFields = second as Record<string, unknown>;
  if (firstKeys.length !== Object.keys(second).length) return false;
  const firstFields = first as Record<string, unknown>;
  return firstKeys.every((key) => Object.hasOwn(secondFields, key) && sameRecords(firstFields[key], secondFields[key]));
}
