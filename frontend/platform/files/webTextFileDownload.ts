// The browser half of saving a text: a download of a blob. Loaded on first use only.
import type { SaveTextFileResult } from './saveTextFileResult';

/** How long the blob's address outlives the click, so the browser can start the download. */
export const DOWNLOAD_URL_LIFETIME_MS = 1000;

export function downloadTextFile(fileName: string, text: string, contentType: string): SaveTextFileResult {
  const blob = new Blob([text], { type: `${contentType};charset=utf-8` });
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
  // A browser does not tell whether the user kept the download.
  return 'saved';
}
