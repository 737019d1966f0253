// Files attached in the new chat's composer while its chat was being created: they go on in the
// composer of the chat's own page, with the uploads they already have. Held in memory only, since
// files cannot be stored; a reload loses them as it loses any page's files.

const carried = new Map<string, readonly File[]>();

export function carryComposerFiles(chatId: string, files: readonly File[]): void {
  if (files.length > 0) carried.set(chatId, files);
}

/** The files carried to the chat, once: taking them forgets them. */
export function takeCarriedComposerFiles(chatId: string): readonly File[] {
  const files = carried.get(chatId) ?? [];
  carried.delete(chatId);
  return files;
}
