import { afterEach, describe, expect, it, vi } from 'vitest';
import { getLocalStorage, setLocalStorageItem } from '../../platform/storage';
import {
  hasStoredChatRatio,
  readStoredBoolean,
  storedChatPosition,
  storedChatRatio,
  storedContextualVisible,
  storedSidebarWidth,
} from './workspaceLayoutStorage';

afterEach(() => {
  localStorage.clear();
});

describe('layout values in storage', () => {
  it.each([
    ['1000', 400],
    ['abc', 280],
    ['', 240],
    ['Infinity', 280],
    [' 300 ', 300],
    ['0x12C', 300],
    [null, 280],
  ])('a sidebar width stored as %j reads %d', (text, width) => {
    if (text !== null) localStorage.setItem('qnt.workspace.sidebarWidth', text);
    expect(storedSidebarWidth()).toBe(width);
  });

  it.each([
    ['0.05', 0.15],
    ['0.9', 0.85],
    ['0.5', 0.5],
    [null, 1 / 3],
  ])('a chat share stored as %j reads %d', (text, ratio) => {
    if (text !== null) localStorage.setItem('qnt.workspace.chatRatio', text);
    expect(storedChatRatio()).toBe(ratio);
    expect(hasStoredChatRatio()).toBe(text !== null);
  });

  it.each([
    ['true', true],
    ['TRUE', false],
    ['1', false],
    [' true', false],
    ['false', false],
  ])('the panel visibility %j reads %s', (text, visible) => {
    localStorage.setItem('qnt.workspace.contextualVisible.chat%3A1', text);
    expect(storedContextualVisible('chat:1')).toBe(visible);
  });

  it('reads the chat on the left unless "right" is stored', () => {
    expect(storedChatPosition()).toBe('left');
    localStorage.setItem('qnt.workspace.chatPosition', 'Right');
    expect(storedChatPosition()).toBe('left');
    localStorage.setItem('qnt.workspace.chatPosition', 'right');
    expect(storedChatPosition()).toBe('right');
  });

  it('gives the defaults and stores nothing while storage is switched off', () => {
    localStorage.setItem('qnt.workspace.sidebarWidth', '300');
    const switchedOff = vi.spyOn(window, 'localStorage', 'get').mockImplementation(() => {
      throw new DOMException('The operation is insecure.', 'SecurityError');
    });
    expect(getLocalStorage()).toBeNull();
    expect(storedSidebarWidth()).toBe(280);
    expect(readStoredBoolean('qnt.workspace.sidebarCollapsed', true)).toBe(true);
    expect(() => setLocalStorageItem('qnt.workspace.sidebarWidth', '320')).not.toThrow();
    switchedOff.mockRestore();
    expect(localStorage.getItem('qnt.workspace.sidebarWidth')).toBe('300');
  });
});
