/** What saving a text answers: "cancelled" when the user chose no place. */
export type SaveTextFileResult = 'saved' | 'cancelled';

export const DEFAULT_SAVE_CONTENT_TYPE = 'text/markdown';
