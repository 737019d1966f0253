import { describe, expect, it } from 'vitest';
import { sameRecords } from './sameRecords';

describe('sameRecords', () => {
  it.each([
    { name: 'equal nested records', first: [{ id: 'a', tags: ['x'], owner: { id: 'u' } }], second: [{ id: 'a', tags: ['x'], owner: { id: 'u' } }], same: true },
    { name: 'null fields on both sides', first: { pinnedAt: null }, second: { pinnedAt: null }, same: true },
    { name: 'a changed nested field', first: [{ id: 'a', owner: { id: 'u' } }], second: [{ id: 'a', owner: { id: 'v' } }], same: false },
    { name: 'another order', first: [{ id: 'a' }, { id: 'b' }], second: [{ id: 'b' }, { id: 'a' }], same: false },
    { name: 'a field more', first: { id: 'a' }, second: { id: 'a', name: 'A' }, same: false },
    { name: 'a field named differently', first: { id: 'a', name: undefined }, second: { id: 'a', title: undefined }, same: false },
    { name: 'an array against an object with the same indexes', first: ['a'], second: { 0: 'a' }, same: false },
    { name: 'null against an empty object', first: null, second: {}, same: false },
    { name: 'a number against its text', first: [1], second: ['1'], same: false },
    { name: 'two different dates', first: { at: new Date(1) }, second: { at: new Date(2) }, same: false },
    { name: 'two maps of different entries', first: [new Map([['a', 1]])], second: [new Map([['b', 2]])], same: false },
    { name: 'a record without a prototype against a plain one', first: Object.assign(Object.create(null) as object, { id: 'a' }), second: { id: 'a' }, same: true },
  ])('$name: $same', ({ first, second, same }) => {
    expect(sameRecords(first, second)).toBe(same);
    expect(sameRecords(second, first)).toBe(same);
  });
});
