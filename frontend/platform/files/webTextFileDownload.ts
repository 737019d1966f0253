// The browser half of saving a text: a download of a blob. Loaded on first use only.
import { downloadBlob } from './downloadBlob';
import type { SaveTextFileResult } from './saveTextFileResult';

export function downloadTextFile(fileName: string, text: string, contentType: string): SaveTextFileResult {
  downloadBlob(fileName, new Blob([text], { type: `${contentType};charset=utf-8` }));
  // A browser does not tell whether the user kept the download.
  return 'saved';
}
