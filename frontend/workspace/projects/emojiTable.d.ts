// The emoji picker's table, made at build time from the emoji data set (tools/emojiTablePlugin.ts).
declare module 'virtual:emoji-table' {
  /** The nine categories in the picker's order. */
  export const EMOJI_CATEGORIES: readonly string[];
  /** One row per emoji: the emoji, its English short name and its category. */
  export const EMOJI_TABLE: readonly (readonly [emoji: string, name: string, category: string])[];
}
