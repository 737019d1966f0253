import { EMOJI_CATEGORIES, EMOJI_TABLE } from 'virtual:emoji-table';
import { describe, expect, it } from 'vitest';
import { RECENT_CATEGORY, RECENT_EMOJIS_STORAGE_KEY, emojiRowsFor, readRecentEmojis, saveRecentEmojis, withRecentEmoji } from './emojiPickerModel';

const storageWith = (text: string | null) => ({ getItem: (key: string) => (key === RECENT_EMOJIS_STORAGE_KEY ? text : null) });

describe('the emoji table', () => {
  it('holds the nine categories in order, each emoji once, with English short names', () => {
    expect(EMOJI_CATEGORIES).toEqual([
      'Smileys & Emotion',
      'People & Body',
      'Animals & Nature',
      'Food & Drink',
      'Travel & Places',
      'Activities',
      'Objects',
      'Symbols',
      'Flags',
    ]);
    expect(EMOJI_TABLE).toHaveLength(3944);
    expect(new Set(EMOJI_TABLE.map(([emoji]) => emoji)).size).toBe(EMOJI_TABLE.length);
    expect(EMOJI_TABLE[0]).toEqual(['😀', 'grinning face', 'Smileys & Emotion']);
    // Categories come in order, and a skin-tone form follows its base emoji.
    const firstOf = EMOJI_CATEGORIES.map((category) => EMOJI_TABLE.findIndex((row) => row[2] === category));
    expect([...firstOf].sort((a, b) => a - b)).toEqual(firstOf);
    const wave = EMOJI_TABLE.findIndex(([, name]) => name === 'waving hand');
    expect(EMOJI_TABLE[wave + 1]?.[1]).toBe('waving hand: light skin tone');
  });
});

describe('recent emoji', () => {
  it.each([
    ['nothing stored', null, []],
    ['unreadable JSON', '[oops', []],
    ['not a list', '{"a":1}', []],
    ['unknown entries dropped', JSON.stringify(['😀', 'nope', 7, '🐶']), ['😀', '🐶']],
  ])('reads %s', (_name, stored, expected) => {
    expect(readRecentEmojis(EMOJI_TABLE, storageWith(stored))).toEqual(expected);
  });

  it('reads at most 24, and none from a storage that throws', () => {
    const many = EMOJI_TABLE.slice(0, 30).map(([emoji]) => emoji);
    expect(readRecentEmojis(EMOJI_TABLE, storageWith(JSON.stringify(many)))).toEqual(many.slice(0, 24));
    const blocked = { getItem: () => { throw new Error('blocked'); } };
    expect(readRecentEmojis(EMOJI_TABLE, blocked)).toEqual([]);
  });

  it('puts a choice first, once, and keeps 24', () => {
    const full = EMOJI_TABLE.slice(0, 24).map(([emoji]) => emoji);
    const chosen = EMOJI_TABLE[40]![0];
    expect(withRecentEmoji(full, chosen)).toEqual([chosen, ...full.slice(0, 23)]);
    expect(withRecentEmoji(['a', 'b', 'c'], 'b')).toEqual(['b', 'a', 'c']);
  });

  it('ignores a storage that refuses the write', () => {
    expect(() => saveRecentEmojis(['😀'], { setItem: () => { throw new Error('full'); } })).not.toThrow();
  });
});

describe('emoji rows', () => {
  it('search every category by emoji, name and category, ignoring case', () => {
    const dogs = emojiRowsFor(EMOJI_TABLE, 'Flags', '  DOG ', []).map(([, name]) => name);
    expect(dogs).toEqual(expect.arrayContaining(['dog face', 'dog', 'hot dog']));
    expect(emojiRowsFor(EMOJI_TABLE, 'Flags', 'food & drink', []).every(([, , category]) => category === 'Food & Drink')).toBe(true);
    expect(emojiRowsFor(EMOJI_TABLE, 'Flags', '🐶', []).map(([, name]) => name)).toEqual(['dog face']);
  });

  it('show a category, or the recent emoji in their order', () => {
    expect(emojiRowsFor(EMOJI_TABLE, 'Flags', ' ', []).every(([, , category]) => category === 'Flags')).toBe(true);
    expect(emojiRowsFor(EMOJI_TABLE, RECENT_CATEGORY, '', ['🐶', '😀']).map(([emoji]) => emoji)).toEqual(['🐶', '😀']);
  });
});
