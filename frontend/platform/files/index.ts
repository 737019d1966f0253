// Files: picking, sizes, downloads and saving, through the shell where the page runs inside it.
export {
  SPREADSHEET_EXTENSIONS,
  SPREADSHEET_MIME_TYPES,
  attachmentFileType,
  isImageFileName,
  validateAttachmentFile,
} from './attachmentFiles';
export { FileSelectionError, type FileSelectionErrorCode } from './FileSelectionError';
export { selectContextAttachmentFilesOnDesktop } from './selectContextAttachmentFiles';
export { DEFAULT_UPLOAD_LIMITS, type UploadLimits } from './uploadLimits';
export { formatByteSize, formatBytes, maxBytesForFileName } from './byteSizes';
export { saveTextFile } from './saveTextFile';
export type { SaveTextFileResult } from './saveTextFileResult';
export { downloadBlob } from './downloadBlob';
export { downloadApiFile } from './downloadApiFile';
export { fetchApiBlob, useObjectUrl } from './apiBlob';
export { useApiImageSource, useFetchedApiImage } from './apiImageSource';
