// Which files may be attached to a turn, what content type a picked file gets, and the check of
// one file against the upload limits.
import { FileSelectionError } from './FileSelectionError';
import type { UploadLimits } from './uploadLimits';

export const SPREADSHEET_EXTENSIONS = ['.xls', '.xlsx', '.xlsm', '.xlsb', '.xlt', '.xltx', '.xltm'] as const;

/** Content types of the spreadsheet extensions. */
export const SPREADSHEET_MIME_TYPES: Readonly<Record<(typeof SPREADSHEET_EXTENSIONS)[number], string>> = {
  '.xls': 'application/vnd.ms-excel',
  '.xlsx': 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
  '.xlsm': 'application/vnd.ms-excel.sheet.macroEnabled.12',
  '.xlsb': 'application/vnd.ms-excel.sheet.binary.macroEnabled.12',
  '.xlt': 'application/vnd.ms-excel',
  '.xltx': 'application/vnd.openxmlformats-officedocument.spreadsheetml.template',
  '.xltm': 'application/vnd.ms-excel.template.macroEnabled.12',
};

export const IMAGE_EXTENSIONS = ['.png', '.jpg', '.jpeg', '.webp', '.gif'] as const;

export const ATTACHMENT_EXTENSIONS: readonly string[] = [
  ...SPREADSHEET_EXTENSIONS,
  '.csv',
  '.tsv',
  '.html',
  '.htm',
  '.pdf',
  '.md',
  '.markdown',
  '.txt',
  '.docx',
  '.pptx',
  ...IMAGE_EXTENSIONS,
];

/** The one filter of the native open dialog (its display name is the product's own wording). */
export const ATTACHMENT_DIALOG_FILTER = {
  name: 'ConstringValue del caso',
  extensions: ATTACHMENT_EXTENSIONS.map((extension) => extension.slice(1)),
} as const;

/** The name's text from its last "." on, lower-cased; null when it has no ".". */
export function fileExtension(name: string): string | null {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? null : name.slice(dot).toLowerCase();
}

function isSpreadsheetExtension(extension: string | null): extension is keyof typeof SPREADSHEET_MIME_TYPES {
  return extension !== null && Object.hasOwn(SPREADSHEET_MIME_TYPES, extension);
}

const TYPES_BY_ENDING: readonly (readonly [readonly string[], string])[] = [
  [['.pdf'], 'application/pdf'],
  [['.html', '.htm'], 'text/html'],
  [['.md', '.markdown'], 'text/markdown'],
  [['.txt'], 'text/plain'],
  [['.tsv'], 'text/tab-separated-values'],
  [['.csv'], 'text/csv'],
  [['.docx'], 'application/vnd.openxmlformats-officedocument.wordprocessingml.document'],
  [['.pptx'], 'application/vnd.openxmlformats-officedocument.presentationml.presentation'],
  [['.png'], 'image/png'],
  [['.jpg', '.jpeg'], 'image/jpeg'],
  [['.webp'], 'image/webp'],
  [['.gif'], 'image/gif'],
];

/** The content type of a picked file, from its path. */
export function attachmentFileType(path: string): string {
  const lowered = path.toLowerCase();
  const extension = fileExtension(lowered);
  if (isSpreadsheetExtension(extension)) return SPREADSHEET_MIME_TYPES[extension];
  for (const [endings, type] of TYPES_BY_ENDING) {
    if (endings.some((ending) => lowered.endsWith(ending))) return type;
  }
  return 'application/octet-stream';
}

export function isImageFileName(name: string): boolean {
  const extension = fileExtension(name);
  return extension !== null && (IMAGE_EXTENSIONS as readonly string[]).includes(extension);
}

/**
 * The refusal that a file of this name and size meets, or null when it may be attached. A size of
 * null (not known yet) passes the size checks.
 */
export function attachmentRefusal(
  name: string,
  size: number | null,
  limits: Pick<UploadLimits, 'maxFileBytes' | 'maxImageBytes'>,
): FileSelectionError | null {
  const extension = fileExtension(name);
  if (extension === null || !ATTACHMENT_EXTENSIONS.includes(extension)) return new FileSelectionError('invalid-type');
  if (size === null) return null;
  if (isImageFileName(name)) return size > limits.maxImageBytes ? new FileSelectionError('image-too-large') : null;
  return size > limits.maxFileBytes ? new FileSelectionError('file-too-large') : null;
}

/** Answers the file when it may be attached; throws FileSelectionError otherwise. */
export function validateAttachmentFile<F extends File>(file: F, limits: Pick<UploadLimits, 'maxFileBytes' | 'maxImageBytes'>): F {
  const refusal = attachmentRefusal(file.name, file.size, limits);
  if (refusal) throw refusal;
  return file;
}
