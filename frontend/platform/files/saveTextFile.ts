// Saving a text under a suggested name, wherever the page runs. Each half is loaded on first use.
import { isDesktopShell } from '../desktop/shellBridge';
import { DEFAULT_SAVE_CONTENT_TYPE, type SaveTextFileResult } from './saveTextFileResult';

/** The native save dialog and a write through the shell; "cancelled" when no path was chosen. */
export async function saveTextFileOnDesktop(fileName: string, text: string): Promise<SaveTextFileResult> {
  const { saveThroughShell } = await import('./desktopTextFileSave');
  return saveThroughShell(fileName, text);
}

/** A browser download; always "saved", since a browser does not tell what the user did. */
export async function saveTextFileOnWeb(
  fileName: string,
  text: string,
  contentType: string = DEFAULT_SAVE_CONTENT_TYPE,
): Promise<SaveTextFileResult> {
  const { downloadTextFile } = await import('./webTextFileDownload');
  return downloadTextFile(fileName, text, contentType);
}

/** Saves the text; rejects when writing fails. The content type matters only for a download. */
export function saveTextFile(
  fileName: string,
  text: string,
  contentType: string = DEFAULT_SAVE_CONTENT_TYPE,
): Promise<SaveTextFileResult> {
  return isDesktopShell() ? saveTextFileOnDesktop(fileName, text) : saveTextFileOnWeb(fileName, text, contentType);
}
