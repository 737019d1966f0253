// The desktop half of saving a text: the native save dialog, then a write through the shell.
// Loaded on first use only.
import { fsWriteTextFile } from '../desktop/shellCommands';
import { invokeDesktopCommand } from '../desktop/shellBridge';
import type { SaveTextFileResult } from './saveTextFileResult';

/** The text after the file name's last "."; null without one or when the name ends in ".". */
export function saveExtension(fileName: string): string | null {
  const dot = fileName.lastIndexOf('.');
  if (dot < 0 || dot === fileName.length - 1) return null;
  return fileName.slice(dot + 1);
}

export async function saveThroughShell(fileName: string, text: string): Promise<SaveTextFileResult> {
  const extension = saveExtension(fileName);
  const options =
    extension === null
      ? { defaultPath: fileName }
      : { defaultPath: fileName, filters: [{ name: extension.toUpperCase(), extensions: [extension] }] };
  const path = await invokeDesktopCommand('plugin:dialog|save', { options });
  if (typeof path !== 'string' || path.trim() === '') return 'cancelled';
  await fsWriteTextFile(path, text);
  return 'saved';
}
