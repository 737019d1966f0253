// What the emoji picker shows, as pure functions over the emoji table: the remembered recent emoji,
// the rows of a category or a search, and the recent list after a choice.

export type EmojiRow = readonly [emoji: string, name: string, category: string];

export const RECENT_EMOJIS_STORAGE_KEY = 'quarlent.project-recent-emojis';
export const RECENT_EMOJI_LIMIT = 24;
export const EMOJI_PAGE_SIZE = 160;
/** The category of the recently chosen emoji, before the table's own. */
export const RECENT_CATEGORY = 'recent';

/** The stored recent emoji that the table knows, first 24; nothing when storage cannot be read. */
export function readRecentEmojis(table: readonly EmojiRow[], storage: Pick<Storage, 'getItem'> | null): string[] {
  let value: unknown;
  try {
    value = JSON.parse(storage?.getItem(RECENT_EMOJIS_STORAGE_KEY) ?? '[]');
  } catch {
    return [];
  }
  if (!Array.isArray(value)) return [];
  const known = new Set(table.map(([emoji]) => emoji));
  return (value as unknown[]).filter((entry): entry is string => typeof entry === 'string' && known.has(entry)).slice(0, RECENT_EMOJI_LIMIT);
}

/** The recent list after choosing `emoji`: it comes first, once, and the list keeps 24. */
export function withRecentEmoji(recent: readonly string[], emoji: string): string[] {
  return [emoji, ...recent.filter((entry) => entry !== emoji)].slice(0, RECENT_EMOJI_LIMIT);
}

/** Stores the recent list; a storage that refuses is ignored. */
export function saveRecentEmojis(recent: readonly string[], storage: Pick<Storage, 'setItem'> | null): void {
  try {
    storage?.setItem(RECENT_EMOJIS_STORAGE_KEY, JSON.stringify(recent));
  } catch {
    // The list is a convenience; the choice itself has been made.
  }
}

/**
 * The rows to show: with a search (trimmed, lower-cased) every row whose emoji, name and category
 * contain it, across categories; else the category's rows, or the recent emoji in their order.
 */
export function emojiRowsFor(table: readonly EmojiRow[], category: string, search: string, recent: readonly string[]): EmojiRow[] {
  const query = search.trim().toLowerCase();
  if (query !== '') return table.filter((row) => row.join(' ').toLowerCase().includes(query));
  if (category === RECENT_CATEGORY) {
    const byEmoji = new Map(table.map((row) => [row[0], row]));
    return recent.map((emoji) => byEmoji.get(emoji)).filter((row) => row !== undefined);
  }
  return table.filter((row) => row[2] === category);
}
