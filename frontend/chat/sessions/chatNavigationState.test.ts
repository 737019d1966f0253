import { describe, expect, it } from 'vitest';
import { initialSendFromNavigation, readChatNavigationState, withoutFirstSend } from './chatNavigationState';

const file = new File(['a,b'], 'bank.csv', { type: 'text/csv' });

describe('the navigation state of a created chat', () => {
  it.each([
    { name: 'text and key', state: { firstContent: 'Compare', key: 'k1' }, send: { content: 'Compare', files: [], key: 'k1' } },
    { name: 'files only', state: { firstContent: '', files: [file, 'not a file'], key: 'k1' }, send: { content: '', files: [file], key: 'k1' } },
    { name: 'plan mode and skill', state: { firstContent: 'Plan it', key: 'k1', mode: 'plan', invokedSkill: { id: 's1' } }, send: { content: 'Plan it', files: [], key: 'k1', mode: 'plan', invokedSkill: { id: 's1' } } },
    { name: 'no key', state: { firstContent: 'Compare' }, send: null },
    { name: 'a blank text without files', state: { firstContent: '  ', key: 'k1' }, send: null },
    { name: 'no state', state: null, send: null },
  ])('reads the first turn from $name', ({ state, send }) => {
    expect(initialSendFromNavigation(state)).toEqual(send);
  });

  it('keeps the created chat and the project name, and leaves the first turn out once it was taken', () => {
    const state = { createdChat: { id: 'c1', projectId: null }, projectName: 'Close', firstContent: 'Compare', files: [file], key: 'k1', mode: 'plan', effort: 'high' };
    const rest = withoutFirstSend(state);
    expect(rest).toEqual({ createdChat: { id: 'c1', projectId: null }, projectName: 'Close', effort: 'high' });
    expect(initialSendFromNavigation(rest)).toBeNull();
    expect(readChatNavigationState(rest)).toEqual({ createdChat: { id: 'c1', projectId: null }, projectName: 'Close', effort: 'high' });
  });

  it('leaves a state without a first turn as it is', () => {
    const state = { createdChat: { id: 'c1' } };
    expect(withoutFirstSend(state)).toBe(state);
  });
});
