// Builds the emoji picker's table at build time from the pinned emojibase-data package: one row
// per emoji of the nine picker categories (the "Component" group is left out), each base emoji
// followed by its skin-tone forms, with the English short names. The table reaches the page as the
// module "virtual:emoji-table", which only the emoji picker imports, so it loads with the picker.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import type { Plugin } from 'vite';

export const EMOJI_TABLE_MODULE_ID = 'virtual:emoji-table';
const RESOLVED_ID = `\0${EMOJI_TABLE_MODULE_ID}`;

/** The picker's categories by the emoji group number of the data set, in the picker's order. */
const CATEGORY_OF_GROUP: Readonly<Record<number, string>> = {
  0: 'Smileys & Emotion',
  1: 'People & Body',
  3: 'Animals & Nature',
  4: 'Food & Drink',
  5: 'Travel & Places',
  6: 'Activities',
  7: 'Objects',
  8: 'Symbols',
  9: 'Flags',
};
export const EMOJI_CATEGORY_NAMES = Object.values(CATEGORY_OF_GROUP);

/** The fields of an emojibase-data entry that the table reads. */
export interface EmojibaseEntry {
  emoji: string;
  label: string;
  group?: number;
  order?: number;
  skins?: readonly EmojibaseEntry[];
}

export type EmojiTableRow = readonly [emoji: string, name: string, category: string];

const byOrder = (first: EmojibaseEntry, second: EmojibaseEntry) => (first.order ?? 0) - (second.order ?? 0);

/** The rows of the table, in the data set's order, grouped by category in the picker's order. */
export function buildEmojiTable(entries: readonly EmojibaseEntry[]): EmojiTableRow[] {
  const rows: EmojiTableRow[] = [];
  for (const [group, category] of Object.entries(CATEGORY_OF_GROUP)) {
    const members = entries.filter((entry) => entry.group === Number(group)).sort(byOrder);
    for (const entry of members) {
      rows.push([entry.emoji, entry.label, category]);
      for (const skin of [...(entry.skins ?? [])].sort(byOrder)) rows.push([skin.emoji, skin.label, category]);
    }
  }
  return rows;
}

/** The module's source: the categories once, and each row naming its category by position. */
export function emojiTableModule(rows: readonly EmojiTableRow[]): string {
  const index = new Map(EMOJI_CATEGORY_NAMES.map((name, position) => [name, position]));
  const lines = rows.map(([emoji, name, category]) => `[${JSON.stringify(emoji)},${JSON.stringify(name)},c[${String(index.get(category))}]]`);
  return [
    `const c = ${JSON.stringify(EMOJI_CATEGORY_NAMES)};`,
    'export const EMOJI_CATEGORIES = c;',
    `export const EMOJI_TABLE = [\n${lines.join(',\n')}\n];`,
    '',
  ].join('\n');
}

function readEmojibaseData(): EmojibaseEntry[] {
  const require = createRequire(import.meta.url);
  return JSON.parse(readFileSync(require.resolve('emojibase-data/en/data.json'), 'utf8')) as EmojibaseEntry[];
}

export function emojiTablePlugin(): Plugin {
  let source: string | null = null;
  return {
    name: 'quarlent-emoji-table',
    resolveId(id) {
      return id === EMOJI_TABLE_MODULE_ID ? RESOLVED_ID : null;
    },
    load(id) {
      if (id !== RESOLVED_ID) return null;
      source ??= emojiTableModule(buildEmojiTable(readEmojibaseData()));
      return source;
    },
  };
}
