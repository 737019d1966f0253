// Choosing files to attach to a chat turn, wherever the page runs.
import { isDesktopShell } from '../desktop/shellBridge';
import { validateAttachmentFile } from './attachmentFiles';
import { FileSelectionError } from './FileSelectionError';
import { DEFAULT_UPLOAD_LIMITS, type UploadLimits } from './uploadLimits';

export interface SelectAttachmentFilesOptions {
  limits?: UploadLimits;
  /** Files that the caller's own file input chose (in a browser). */
  webFiles?: readonly File[];
}

/**
 * Inside the desktop shell: the native open dialog, the chosen files read through the shell.
 * Elsewhere: the given web files. Either way every file is checked against the limits and one
 * refused file refuses the whole choice with its FileSelectionError.
 */
export async function selectContextAttachmentFilesOnDesktop({
  limits = DEFAULT_UPLOAD_LIMITS,
  webFiles = [],
}: SelectAttachmentFilesOptions = {}): Promise<File[]> {
  if (!isDesktopShell()) return webFiles.map((file) => validateAttachmentFile(file, limits));
  let picker: typeof import('./desktopAttachmentPicker');
  try {
    picker = await import('./desktopAttachmentPicker');
  } catch (error) {
    console.error('Could not load the file picker', error);
    throw new FileSelectionError('read-failed');
  }
  return picker.pickAttachmentFiles(limits);
}
