import { describe, expect, it } from 'vitest';
import { PINNED_ORDER_STORAGE_KEY, movedByOne, orderForDrop, readPinnedOrder, reconcilePinnedOrder, rowPlaces } from './pinnedOrder';

describe('reconcilePinnedOrder', () => {
  it.each([
    ['nothing stored gives the default order', [], ['app:a', 'chat:c', 'project:p'], ['app:a', 'chat:c', 'project:p']],
    ['new keys come first, in the default order', ['chat:c', 'app:a'], ['app:a', 'app:b', 'chat:c', 'chat:d'], ['app:b', 'chat:d', 'chat:c', 'app:a']],
    ['keys no longer pinned are dropped', ['chat:gone', 'project:p', 'app:a'], ['app:a', 'project:p'], ['project:p', 'app:a']],
    ['duplicate stored keys keep their first place', ['chat:c', 'app:a', 'chat:c'], ['app:a', 'chat:c'], ['chat:c', 'app:a']],
    ['duplicate current keys count once', [], ['app:a', 'app:a', 'chat:c'], ['app:a', 'chat:c']],
    ['nothing pinned empties the order', ['app:a'], [], []],
  ])('%s', (_name, stored, current, expected) => {
    expect(reconcilePinnedOrder(stored, current)).toEqual(expected);
  });
});

describe('the stored pinned order', () => {
  const storage = (value: string | null) => ({ getItem: (key: string) => (key === PINNED_ORDER_STORAGE_KEY ? value : null) }) as Storage;

  it.each([
    ['a list of keys', '["chat:c","app:a"]', ['chat:c', 'app:a']],
    ['non-texts are dropped', '["chat:c",4,null,{"k":1},"app:a"]', ['chat:c', 'app:a']],
    ['a value that is not a list', '{"chat:c":1}', []],
    ['unreadable JSON', '[chat:c', []],
    ['no value', null, []],
  ])('%s', (_name, value, expected) => {
    expect(readPinnedOrder(storage(value))).toEqual(expected);
  });

  it('reads nothing when storage throws', () => {
    const throwing = { getItem: () => { throw new Error('blocked'); } } as unknown as Storage;
    expect(readPinnedOrder(throwing)).toEqual([]);
  });
});

describe('keyboard moves', () => {
  const order = ['a', 'b', 'c'];
  it.each([
    ['ArrowUp on the second row makes it first', 'b', -1, ['b', 'a', 'c']],
    ['ArrowDown on the first row makes it second', 'a', 1, ['b', 'a', 'c']],
    ['ArrowUp on the first row does nothing', 'a', -1, null],
    ['ArrowDown on the last row does nothing', 'c', 1, null],
    ['an unknown key does nothing', 'x', 1, null],
  ] as const)('%s', (_name, key, step, expected) => {
    expect(movedByOne(order, key, step)).toEqual(expected);
  });
});

describe('the drop place of a dragged row', () => {
  // Rows of 32 px from y = 0: a (0-32), b (32-64), c (64-96), d (96-128).
  const boxes = ['a', 'b', 'c', 'd'].map((key, index) => ({ key, top: index * 32, height: 32 }));
  const order = ['a', 'b', 'c', 'd'];
  it.each([
    ['above every middle goes first', 'c', 5, ['c', 'a', 'b', 'd']],
    ['between the middles of a and b goes after a', 'd', 20, ['a', 'd', 'b', 'c']],
    ['below every middle goes last', 'a', 200, ['b', 'c', 'd', 'a']],
    ['its own place keeps the order', 'b', 40, ['a', 'b', 'c', 'd']],
  ] as const)('%s', (_name, dragged, y, expected) => {
    expect(orderForDrop(order, dragged, y, boxes)).toEqual(expected);
  });
});

describe("the rows' places in a new order", () => {
  // From the top 10: a 32 px row, 1 px apart from a 96 px row (an unfolded project), 1 px apart from a 32 px row.
  const boxes = [
    { key: 'a', top: 10, height: 32 },
    { key: 'p', top: 43, height: 96 },
    { key: 'c', top: 140, height: 32 },
  ];
  it.each([
    ['the same order keeps the places', ['a', 'p', 'c'], [['a', 10], ['p', 43], ['c', 140]]],
    ['a tall row moved last lifts the rows after it by its height', ['a', 'c', 'p'], [['a', 10], ['c', 43], ['p', 76]]],
    ['a short row moved first pushes the tall one down by its own height', ['c', 'a', 'p'], [['c', 10], ['a', 43], ['p', 76]]],
    ['a key without a place is left out', ['gone', 'p', 'a', 'c'], [['p', 10], ['a', 107], ['c', 140]]],
  ])('%s', (_name, order, expected) => {
    expect(rowPlaces(order, boxes).map((box) => [box.key, box.top])).toEqual(expected);
  });
});
