import { describe, expect, it } from 'vitest';
import { shortcutHint } from './shortcutHint';

describe('shortcut hints', () => {
  it.each([
    { name: 'Ctrl with B elsewhere', key: 'B', alt: false, apple: false, hint: 'Ctrl+B' },
    { name: 'Ctrl with Alt and F elsewhere', key: 'F', alt: true, apple: false, hint: 'Ctrl+Alt+F' },
    { name: 'Cmd with B on Apple', key: 'B', alt: false, apple: true, hint: '⌘B' },
    { name: 'Cmd with Option and F on Apple', key: 'F', alt: true, apple: true, hint: '⌘⌥F' },
  ])('$name: $hint', ({ key, alt, apple, hint }) => {
    expect(shortcutHint(key, { alt }, apple)).toBe(hint);
  });
});
