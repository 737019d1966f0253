// What a composer accepts as an attachment and how it speaks of files it refuses: the file input's
// accept list, the content type a file gets, the fixed English refusal texts, how many of a choice
// still fit, and the words for an attachment's upload state and the server's document kinds.
import {
  DEFAULT_UPLOAD_LIMITS,
  SPREADSHEET_EXTENSIONS,
  SPREADSHEET_MIME_TYPES,
  attachmentFileType,
  formatByteSize,
  type UploadLimits,
} from '../../platform/files';
import type { FileSelectionErrorCode } from '../../platform/files';
import type { UploadEntry, UploadRefusalCode } from '../uploads/uploadRecords';

const OTHER_ACCEPTED =
  '.csv,.tsv,.html,.htm,.pdf,.md,.markdown,.txt,.docx,.pptx,.png,.jpg,.jpeg,.webp,.gif,text/csv,text/html,application/vnd.ms-excel,' +
  'application/pdf,text/markdown,text/plain,application/vnd.openxmlformats-officedocument.wordprocessingml.document,' +
  'application/vnd.openxmlformats-officedocument.presentationml.presentation,image/png,image/jpeg,image/webp,image/gif';

/** The file input's accept list. */
export const ATTACHMENT_ACCEPT = [...SPREADSHEET_EXTENSIONS, ...Object.values(SPREADSHEET_MIME_TYPES), OTHER_ACCEPTED].join(',');

/** The file's own type, else the type its name suggests, else "application/octet-stream". */
export function attachmentContentType(file: Pick<File, 'name' | 'type'>): string {
  return file.type !== '' ? file.type : attachmentFileType(file.name);
}

export const ATTACHMENT_FAILED_MESSAGE = 'The file could not be attached.';

/** The refusal text of a file selection code; an unknown code gets the generic text. */
export function attachmentErrorMessage(code: string, limits: Pick<UploadLimits, 'maxFileBytes' | 'maxImageBytes' | 'maxFilesPerTurn'> = DEFAULT_UPLOAD_LIMITS): string {
  switch (code) {
    case 'read-failed':
      return 'The file could not be read. Try again or restart the app.';
    case 'file-too-large':
      return `This file is too large. The limit is ${formatByteSize(limits.maxFileBytes)}. Choose a smaller file.`;
    case 'image-too-large':
      return `This image is too large. Screenshots must be under ${formatByteSize(limits.maxImageBytes)}.`;
    case 'empty-file':
      return 'This file is empty. Choose a file with content.';
    case 'invalid-type':
      return 'Unsupported type. Use CSV, HTML, PDF, MD, TXT, DOCX, PPTX, or an image (PNG, JPEG, WebP, GIF).';
    case 'too-many-files':
      return `You can attach up to ${String(limits.maxFilesPerTurn)} files per message.`;
    default:
      return ATTACHMENT_FAILED_MESSAGE;
  }
}

function fieldOf(error: unknown, key: 'code' | 'message'): string | null {
  if (typeof error !== 'object' || error === null || !(key in error)) return null;
  const value = (error as Record<string, unknown>)[key];
  return typeof value === 'string' ? value : null;
}

/** The text of the error's code; for a code without a text of its own, the error's message when it has one. */
export function attachmentFailureMessage(error: unknown, limits?: Pick<UploadLimits, 'maxFileBytes' | 'maxImageBytes' | 'maxFilesPerTurn'>): string {
  const text = attachmentErrorMessage(fieldOf(error, 'code') ?? '', limits);
  if (text !== ATTACHMENT_FAILED_MESSAGE) return text;
  const message = fieldOf(error, 'message');
  return message !== null && message.trim() !== '' ? message : text;
}

/** How many of `adding` files still fit beside `attached` ones, and the limit's text when not all do. */
export function acceptedAttachmentCount(
  attached: number,
  adding: number,
  limits: Pick<UploadLimits, 'maxFileBytes' | 'maxImageBytes' | 'maxFilesPerTurn'> = DEFAULT_UPLOAD_LIMITS,
): { accepted: number; error: string | null } {
  const accepted = Math.max(0, Math.min(adding, limits.maxFilesPerTurn - attached));
  return { accepted, error: accepted < adding ? attachmentErrorMessage('too-many-files', limits) : null };
}

export function tooManyFilesMessage(attached: number, adding: number, limits?: Pick<UploadLimits, 'maxFileBytes' | 'maxImageBytes' | 'maxFilesPerTurn'>): string | null {
  return acceptedAttachmentCount(attached, adding, limits).error;
}

const REFUSAL_CODES: Readonly<Record<string, FileSelectionErrorCode>> = {
  too_many_files: 'too-many-files',
  image_too_large: 'image-too-large',
  empty_file: 'empty-file',
};

/** The selection code of the upload manager's refusal of a file. */
export function refusalSelectionCode(code: UploadRefusalCode): FileSelectionErrorCode {
  return REFUSAL_CODES[code] ?? 'file-too-large';
}

export const DOCUMENT_KIND_LABELS: Readonly<Record<string, string>> = {
  policy_contract: 'Policy / contract',
  bank_statement: 'Bank statement',
  card_settlement: 'Card settlement',
  ledger_export: 'Ledger export',
  invoice: 'Invoice',
  report: 'Report',
  other: 'Other',
  payment_processor_report: 'Payment processor report',
  payout_remittance: 'Payout / remittance',
  accounts_receivable: 'Accounts receivable',
  accounts_payable: 'Accounts payable',
  payroll: 'Payroll',
  fx_rates: 'FX rates',
  fee_schedule: 'Fee schedule',
  chargebacks_disputes: 'Chargebacks / disputes',
  tax_report: 'Tax report',
  master_data: 'Master data',
};

export type AttachmentTransferStatus = 'held' | 'queued' | 'transferring' | 'failed' | 'paused' | 'analyzing' | 'ready';

/** Where an attachment's file stands; "held" without an upload entry. */
export function attachmentTransferStatus(entry: UploadEntry | undefined): AttachmentTransferStatus {
  if (!entry) return 'held';
  if (entry.phase === 'queued' || entry.phase === 'transferring' || entry.phase === 'paused') return entry.phase;
  if (entry.phase === 'failed' || entry.upload?.status === 'failed') return 'failed';
  return entry.upload?.status === 'ready' ? 'ready' : 'analyzing';
}

/** The kind the server judged the document to be, as `judgments.kind.value`. */
function judgedKind(entry: UploadEntry): string | null {
  const judgments = entry.upload?.judgments;
  if (typeof judgments !== 'object' || judgments === null) return null;
  const kind = (judgments as { kind?: unknown }).kind;
  if (typeof kind !== 'object' || kind === null) return null;
  const value = (kind as { value?: unknown }).value;
  return typeof value === 'string' && value !== '' ? value : null;
}

export const UPLOAD_INTERRUPTED_TEXT = 'Upload interrupted. Select the file again to resume.';

/** The status line's words for an attachment. */
export function attachmentStatusText(entry: UploadEntry | undefined): string {
  const status = attachmentTransferStatus(entry);
  if (!entry) return 'Attached';
  switch (status) {
    case 'queued':
      return 'Waiting to upload';
    case 'transferring': {
      const percent = entry.size === 0 ? 100 : Math.floor((entry.bytesTransferred * 100) / entry.size);
      return `Uploading ${String(percent)}%`;
    }
    case 'failed':
      return entry.error?.message || entry.upload?.failure?.message || 'Upload failed';
    case 'paused':
      return UPLOAD_INTERRUPTED_TEXT;
    case 'analyzing':
      return entry.duplicateNotice ? 'Already attached' : 'Uploaded · analyzing';
    default: {
      if (entry.duplicateNotice) return 'Already attached';
      const kind = judgedKind(entry);
      return kind === null ? 'Ready' : `Ready · ${DOCUMENT_KIND_LABELS[kind] ?? kind}`;
    }
  }
}
