// The files of a send turned into upload ids: a file the attempt already has an id for is not sent
// again, a refused file stops the send with the refusal's text, and a failed transfer names the
// upload's reference when the server gave one.
import { attachmentErrorMessage, refusalSelectionCode } from '../attachments/attachmentRules';
import { isUploadApiError } from '../uploads/UploadApiError';
import type { UploadManagerLike } from '../uploads/uploadManagerOnDemand';
import { ATTACHMENT_NOT_USED_TEXT } from './agentRunTexts';
import { failureText } from './runOutcomes';

export type AttemptUploader = Pick<UploadManagerLike, 'add' | 'entryForFile' | 'limits' | 'whenTransferred'>;

/**
 * Uploads the files that have no upload id at their position yet, writing each id into `uploadIds`;
 * answers the local ids of the files the manager holds (a file known only by its id has none).
 */
export async function uploadAttemptFiles(
  uploads: AttemptUploader,
  chatId: string,
  files: readonly File[],
  uploadIds: (string | undefined)[],
  signal: AbortSignal,
): Promise<string[]> {
  const localIds: string[] = [];
  for (const [index, file] of files.entries()) {
    let entry = uploads.entryForFile(file);
    if (!entry && uploadIds[index]) continue;
    if (!entry) {
      const added = await uploads.add({ chatId }, [file]);
      entry = added.accepted[0];
      if (!entry) {
        const refusal = added.rejected[0];
        throw new Error(attachmentErrorMessage(refusal ? refusalSelectionCode(refusal.code) : 'read-failed', uploads.limits()));
      }
    }
    localIds.push(entry.localId);
    if (uploadIds[index]) continue;
    uploadIds[index] = await transferred(uploads, entry.localId, signal);
  }
  return localIds;
}

/** The upload id once the transfer ended; the abort's reason as soon as the signal aborts. */
async function transferred(uploads: AttemptUploader, localId: string, signal: AbortSignal): Promise<string> {
  const aborted = new Promise<never>((_, reject) => {
    if (signal.aborted) reject(signal.reason as Error);
    signal.addEventListener('abort', () => reject(signal.reason as Error), { once: true });
  });
  try {
    return await Promise.race([uploads.whenTransferred(localId), aborted]);
  } catch (error) {
    if (signal.aborted) throw error;
    if (isUploadApiError(error)) {
      const reference = error.failure.correlationId ? ` (reference ${error.failure.correlationId})` : '';
      throw new Error(`${error.failure.message}${reference}`);
    }
    throw new Error(failureText(error, ATTACHMENT_NOT_USED_TEXT));
  } finally {
    aborted.catch(() => undefined);
  }
}
