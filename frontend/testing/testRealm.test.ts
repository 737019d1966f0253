import { describe, expect, it } from 'vitest';

// The test file's window behaves as a page's single realm (testing/testRealm.ts, applied by the
// set-up of every test file): what the lent globals make passes this realm's checks.
describe('the test realm', () => {
  it.each([
    { name: 'a cloned record', value: () => structuredClone({ items: [{ id: 'a' }], at: new Date(0) }) },
    { name: 'a record read from an answer', value: () => new Response('{"items":[{"id":"a"}]}').json() },
    { name: 'a record read from a request', value: () => new Request('http://localhost/', { method: 'POST', body: '{"items":[]}' }).json() },
  ])('gives $name this realm\'s prototypes', async ({ value }) => {
    const record = (await value()) as { items: { id: string }[]; at?: Date };
    expect(Object.getPrototypeOf(record)).toBe(Object.prototype);
    expect(record.items).toBeInstanceOf(Array);
    if (record.at) expect(record.at).toBeInstanceOf(Date);
  });

  it('keeps shared and circular references of a clone, and its binary data', () => {
    const shared = { id: 'shared' };
    const original: Record<string, unknown> = { first: shared, second: shared, bytes: new Uint8Array([1, 2]), tags: new Set(['a']), index: new Map([['k', shared]]) };
    original.self = original;
    const copy = structuredClone(original);
    expect(copy.first).toBe(copy.second);
    expect(copy.self).toBe(copy);
    expect(copy.bytes).toBeInstanceOf(Uint8Array);
    expect([...(copy.bytes as Uint8Array)]).toEqual([1, 2]);
    expect(copy.tags).toBeInstanceOf(Set);
    expect((copy.index as Map<string, unknown>).get('k')).toBe(copy.first);
  });

  it('encodes texts into this realm\'s arrays and aborts with this realm\'s errors', () => {
    expect(new TextEncoder().encode('ä')).toBeInstanceOf(Uint8Array);
    const controller = new AbortController();
    controller.abort();
    expect(controller.signal.reason).toBeInstanceOf(Error);
    expect(controller.signal.reason).toMatchObject({ name: 'AbortError' });
  });

  it('has the web platform globals a browser has', async () => {
    const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode('quarlent'));
    expect(new Uint8Array(digest)).toHaveLength(32);
    expect(typeof ReadableStream).toBe('function');
    expect(typeof TransformStream).toBe('function');
  });
});
