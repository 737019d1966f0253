// Choosing files from the user's disk and saving texts to it, inside the desktop shell or a browser.
export { DEFAULT_UPLOAD_LIMITS, type UploadLimits } from './uploadLimits';
export { formatByteSize, formatBytes, maxBytesForFileName } from './byteSizes';
export {
  FILE_SELECTION_ERROR_CODES,
  FileSelectionError,
  isFileSelectionError,
  type FileSelectionErrorCode,
} from './FileSelectionError';
export {
  ATTACHMENT_DIALOG_FILTER,
  ATTACHMENT_EXTENSIONS,
  IMAGE_EXTENSIONS,
  SPREADSHEET_EXTENSIONS,
  SPREADSHEET_MIME_TYPES,
  attachmentFileType,
  fileExtension,
  isImageFileName,
  validateAttachmentFile,
} from './attachmentFiles';
export { selectContextAttachmentFilesOnDesktop, type SelectAttachmentFilesOptions } from './selectContextAttachmentFiles';
export { saveTextFile, saveTextFileOnDesktop, saveTextFileOnWeb } from './saveTextFile';
export { DEFAULT_SAVE_CONTENT_TYPE, type SaveTextFileResult } from './saveTextFileResult';
