// Saving a file the API serves. The request goes through the page's request function, so that
// inside the desktop shell it carries the session's token; the bytes are then saved through a
// download link to a blob, which the shell answers with its native save dialog.
import { requestApiAnswer, type ApiRequestOptions } from '../api/requestApi';
import { downloadBlob } from './downloadBlob';

export type DownloadApiFileOptions = Pick<ApiRequestOptions, 'readError' | 'signal' | 'uncorrelated' | 'fetch'>;

/** Fetches the URL under the API base and saves its body under the file name; rejects when the request fails. */
export async function downloadApiFile(url: string, fileName: string, options: DownloadApiFileOptions = {}): Promise<void> {
  const answer = await requestApiAnswer(url, options);
  downloadBlob(fileName, await answer.blob());
}
