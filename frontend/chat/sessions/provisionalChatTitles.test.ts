import { beforeEach, describe, expect, it } from 'vitest';
import type { Chat } from './chatRecord';
import { resetProvisionalChatTitlesForTesting, setProvisionalChatTitle, withProvisionalTitles } from './provisionalChatTitles';

beforeEach(() => {
  resetProvisionalChatTitlesForTesting();
});

describe('provisional chat titles', () => {
  it.each([
    { name: 'a chat without a title takes it', chats: [{ id: 'new' }, { id: 'old', title: 'Old' }], titles: ['Compare balances', 'Old'] },
    { name: 'a blank title counts as none', chats: [{ id: 'new', title: ' ' }], titles: ['Compare balances'] },
    { name: 'the server’s own title wins', chats: [{ id: 'new', title: 'Balances' }], titles: ['Balances'] },
  ])('$name', ({ chats, titles }) => {
    setProvisionalChatTitle('new', 'Compare balances');
    expect(withProvisionalTitles(chats).map((chat) => chat.title)).toEqual(titles);
  });

  it('gives back the same list when no chat needs one, and ends once the server titles the chat', () => {
    const others: Chat[] = [{ id: 'old', title: 'Old' }];
    setProvisionalChatTitle('new', 'Compare balances');
    expect(withProvisionalTitles(others)).toBe(others);
    withProvisionalTitles([{ id: 'new', title: 'Balances' }]);
    const untitledAgain: Chat[] = [{ id: 'new' }];
    expect(withProvisionalTitles(untitledAgain)).toBe(untitledAgain);
  });

  it('keeps no blank title', () => {
    setProvisionalChatTitle('new', null);
    const chats: Chat[] = [{ id: 'new' }];
    expect(withProvisionalTitles(chats)).toBe(chats);
  });
});
