// Why a choice of files was refused. The code is also the message, so a log line names it; callers
// turn the code into a text of their own.

export const FILE_SELECTION_ERROR_CODES = [
  'invalid-type',
  'image-too-large',
  'file-too-large',
  'empty-file',
  'too-many-files',
  'read-failed',
] as const;

export type FileSelectionErrorCode = (typeof FILE_SELECTION_ERROR_CODES)[number];

export class FileSelectionError extends Error {
  override readonly name = 'FileSelectionError';
  readonly code: FileSelectionErrorCode;

  constructor(code: FileSelectionErrorCode) {
    super(code);
    this.code = code;
  }
}

export function isFileSelectionError(value: unknown): value is FileSelectionError {
  return value instanceof FileSelectionError;
}
