// Whether two answers of the server hold the same records: plain data (objects, arrays, texts,
// numbers, booleans, null) compared by content. A store that reloads on every focus keeps its
// list when the answer is the same, so the views that show it are not drawn again.

export function sameRecords(first: unknown, second: unknown): boolean {
  if (Object.is(first, second)) return true;
  if (typeof first !== 'object' || typeof second !== 'object' || first === null || second === null) return false;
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
