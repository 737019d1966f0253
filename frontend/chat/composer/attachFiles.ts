// Hands files to a composer one by one; those that cannot be attached are listed in one text.
import type { ComposerRuntime } from '../runtime/composerRuntime';

export function attachFailureText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Null when every file was attached; else "Files not attached (n):" and a line per file. */
export async function attachFiles(composer: ComposerRuntime, files: readonly File[]): Promise<string | null> {
  const failures: string[] = [];
  for (const file of files) {
    try {
      await composer.addAttachment(file);
    } catch (failure) {
      failures.push(`${file.name}: ${attachFailureText(failure)}`);
    }
  }
  return failures.length === 0 ? null : [`Files not attached (${String(failures.length)}):`, ...failures].join('\n');
}
