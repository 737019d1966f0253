// Hands files to a composer one by one, up to the per-message file limit; those that cannot be
// attached are listed in one text, and files beyond the limit are named by the limit's text.
import type { ComposerRuntime } from '../runtime/composerRuntime';

export function tooManyFilesText(maxFilesPerTurn: number): string {
  return `You can attach up to ${String(maxFilesPerTurn)} files per message.`;
}

export function attachFailureText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/**
 * Null when every file was attached; else "Files not attached (n):" and a line per file, and the
 * limit's text when the composer could not take them all.
 */
export async function attachFiles(composer: ComposerRuntime, files: readonly File[], maxFilesPerTurn = Number.POSITIVE_INFINITY): Promise<string | null> {
  const room = Math.max(0, maxFilesPerTurn - composer.getState().attachments.length);
  const failures: string[] = [];
  for (const file of files.slice(0, room)) {
    try {
      await composer.addAttachment(file);
    } catch (failure) {
      failures.push(`${file.name}: ${attachFailureText(failure)}`);
    }
  }
  const texts = failures.length === 0 ? [] : [`Files not attached (${String(failures.length)}):`, ...failures];
  if (files.length > room) texts.push(tooManyFilesText(maxFilesPerTurn));
  return texts.length === 0 ? null : texts.join('\n');
}
