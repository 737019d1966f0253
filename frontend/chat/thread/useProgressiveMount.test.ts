import { describe, expect, it } from 'vitest';
import { FIRST_MOUNTED, nextMountState } from './useProgressiveMount';

describe('which messages of a long conversation are in the page', () => {
  const cases = [
    { name: 'another conversation opens with its newest messages', state: { conversation: 'a', first: 0 }, conversation: 'b', count: 500, first: 500 - FIRST_MOUNTED },
    { name: 'a short conversation opens whole', state: { conversation: '', first: 0 }, conversation: 'b', count: 12, first: 0 },
    { name: 'new messages at the end leave the older ones as they are', state: { conversation: 'a', first: 160 }, conversation: 'a', count: 300, first: 160 },
    { name: 'a list that shrank still shows its newest messages', state: { conversation: 'a', first: 460 }, conversation: 'a', count: 450, first: 450 - FIRST_MOUNTED },
  ];
  it.each(cases)('$name', ({ state, conversation, count, first }) => {
    expect(nextMountState(state, conversation, count).first).toBe(first);
  });

  it('keeps the same state when nothing moves', () => {
    const state = { conversation: 'a', first: 100 };
    expect(nextMountState(state, 'a', 400)).toBe(state);
  });
});
