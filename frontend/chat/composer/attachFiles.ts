// Hands chosen or pasted files to a composer: files that resume an interrupted upload of the
// scope continue it, the rest are added one by one up to the per-message limit, and every file
// that cannot be attached is named in one error text.
import type { UploadLimits } from '../../platform/files';
import { acceptedAttachmentCount, attachmentFailureMessage } from '../attachments/attachmentRules';
import { uploadManager } from '../uploads/pageUploads';
import type { UploadManager } from '../uploads/uploadManager';
import type { UploadScope } from '../uploads/uploadRecords';

export interface AttachFilesInput {
  files: readonly File[];
  /** How many files the composer holds already. */
  attachmentCount: number;
  scope: UploadScope | null | undefined;
  limits: UploadLimits;
  addAttachment: (file: File) => Promise<void>;
  setError: (error: string | null) => void;
}

export async function attachFilesToComposer(
  { files, attachmentCount, scope, limits, addAttachment, setError }: AttachFilesInput,
  manager: Pick<UploadManager, 'resume'> = uploadManager,
): Promise<void> {
  setError(null);
  if (files.length === 0) return;
  const fresh = scope ? files.filter((file) => manager.resume(scope, file) === undefined) : [...files];
  const { accepted, error } = acceptedAttachmentCount(attachmentCount, fresh.length, limits);
  const errors = error === null ? [] : [error];
  for (const file of fresh.slice(0, accepted)) {
    try {
      await addAttachment(file);
    } catch (failure) {
      errors.push(`${file.name}: ${attachmentFailureMessage(failure, limits)}`);
    }
  }
  if (errors.length > 0) setError(errors.join(' '));
}
