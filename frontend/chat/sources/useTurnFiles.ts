// What other views read of the chat's sent files: the files themselves, one file, and the short
// form that the approval dock reads by upload id.
import { useMemo } from 'react';
import { turnFileSummary, type TurnFile } from './turnFileRules';
import { useTurnFiles } from './turnFilesStore';

export { useTurnFile, useTurnFiles } from './turnFilesStore';
export type { TurnFile } from './turnFileRules';

/** The chat's sent files in short form, by upload id; none without a chat. */
export function useTurnFileSummaries(chatId: string | null): ReadonlyMap<string, TurnFile> {
  const files = useTurnFiles(chatId);
  return useMemo(() => new Map(files.map((file) => [file.uploadId, turnFileSummary(file)])), [files]);
}
