import { describe, expect, it } from 'vitest';
import { DEFAULT_UPLOAD_LIMITS, FileSelectionError, validateAttachmentFile } from '../../platform/files';
import { uploadEntryOf } from '../../testing/uploadTestWorld';
import type { UploadEntry } from '../uploads/uploadRecords';
import {
  ATTACHMENT_ACCEPT,
  acceptedAttachmentCount,
  attachmentContentType,
  attachmentErrorMessage,
  attachmentFailureMessage,
  attachmentStatusText,
  attachmentTransferStatus,
} from './attachmentRules';

const MIB = 1024 * 1024;
const sized = (name: string, bytes: number, type = '') => new File([new Uint8Array(bytes)], name, { type });

function failureOf(file: File): string | null {
  try {
    validateAttachmentFile(file, DEFAULT_UPLOAD_LIMITS);
    return null;
  } catch (error) {
    return attachmentFailureMessage(error);
  }
}

describe('which files a composer takes', () => {
  it.each([
    { file: sized('report.XLSX', 10), failure: null },
    { file: sized('archive.zip', 10), failure: 'Unsupported type. Use CSV, HTML, PDF, MD, TXT, DOCX, PPTX, or an image (PNG, JPEG, WebP, GIF).' },
    { file: sized('README', 10), failure: 'Unsupported type. Use CSV, HTML, PDF, MD, TXT, DOCX, PPTX, or an image (PNG, JPEG, WebP, GIF).' },
    { file: sized('scan.png', 9 * MIB, 'image/png'), failure: 'This image is too large. Screenshots must be under 8 MB.' },
    { file: sized('scan.pdf', 9 * MIB, 'application/pdf'), failure: null },
  ])('$file.name', ({ file, failure }) => {
    expect(failureOf(file)).toBe(failure);
  });

  it('accepts spreadsheets by extension and content type, and the other kinds after them', () => {
    const accepted = ATTACHMENT_ACCEPT.split(',');
    expect(accepted.slice(0, 3)).toEqual(['.xls', '.xlsx', '.xlsm']);
    expect(accepted).toContain('application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
    expect(accepted.at(-1)).toBe('image/gif');
  });

  it.each([
    { name: 'a.csv', type: 'text/plain', expected: 'text/plain' },
    { name: 'Q1.XLSX', type: '', expected: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' },
    { name: 'notes.markdown', type: '', expected: 'text/markdown' },
    { name: 'photo.JPEG', type: '', expected: 'image/jpeg' },
    { name: 'blob', type: '', expected: 'application/octet-stream' },
  ])('gives $name the type $expected', ({ name, type, expected }) => {
    expect(attachmentContentType({ name, type })).toBe(expected);
  });
});

describe('attachment texts', () => {
  it('tell the limits in the server\'s numbers', () => {
    const limits = { ...DEFAULT_UPLOAD_LIMITS, maxFileBytes: 100 * MIB, maxFilesPerTurn: 10 };
    expect(attachmentErrorMessage('file-too-large', limits)).toBe('This file is too large. The limit is 100 MB. Choose a smaller file.');
    expect(attachmentErrorMessage('too-many-files', limits)).toBe('You can attach up to 10 files per message.');
    expect(attachmentErrorMessage('something-else')).toBe('The file could not be attached.');
  });

  it('take an error\'s own message only where its code has no text', () => {
    expect(attachmentFailureMessage(new FileSelectionError('empty-file'))).toBe('This file is empty. Choose a file with content.');
    expect(attachmentFailureMessage(new Error('Storage is full'))).toBe('Storage is full');
    expect(attachmentFailureMessage(new Error('  '))).toBe('The file could not be attached.');
    expect(attachmentFailureMessage('nothing')).toBe('The file could not be attached.');
  });

  it('let 49 attached files take one of three more', () => {
    expect(acceptedAttachmentCount(49, 3)).toEqual({ accepted: 1, error: 'You can attach up to 50 files per message.' });
    expect(acceptedAttachmentCount(50, 2)).toEqual({ accepted: 0, error: 'You can attach up to 50 files per message.' });
    expect(acceptedAttachmentCount(2, 3)).toEqual({ accepted: 3, error: null });
  });
});

const entry = (fields: Partial<UploadEntry>) =>
  uploadEntryOf({ localId: 'l-1', name: 'statement.pdf', size: 2048, contentType: 'application/pdf', phase: 'uploaded', uploadId: 'u-1', ...fields });

const upload = (status: string, extra: Record<string, unknown> = {}) => ({ uploadId: 'u-1', clientKey: 'k-1', name: 'statement.pdf', size: 2048, status, sentAt: null, ...extra });

describe('an attachment\'s status line', () => {
  it.each([
    { name: 'no entry', value: undefined, status: 'held', text: 'Attached' },
    { name: 'queued', value: entry({ phase: 'queued' }), status: 'queued', text: 'Waiting to upload' },
    { name: 'a third sent', value: entry({ phase: 'transferring', bytesTransferred: 700 }), status: 'transferring', text: 'Uploading 34%' },
    { name: 'an empty file sending', value: entry({ phase: 'transferring', size: 0 }), status: 'transferring', text: 'Uploading 100%' },
    { name: 'paused', value: entry({ phase: 'paused' }), status: 'paused', text: 'Upload interrupted. Select the file again to resume.' },
    { name: 'analysing', value: entry({ upload: upload('profiled') }), status: 'analyzing', text: 'Uploaded · analyzing' },
    { name: 'a duplicate', value: entry({ upload: upload('ready'), duplicateNotice: true }), status: 'ready', text: 'Already attached' },
    {
      name: 'judged a bank statement',
      value: entry({ upload: upload('ready', { judgments: { kind: { value: 'bank_statement' } } }) }),
      status: 'ready',
      text: 'Ready · Bank statement',
    },
    { name: 'ready without a kind', value: entry({ upload: upload('ready') }), status: 'ready', text: 'Ready' },
    {
      name: 'failed on the server',
      value: entry({ upload: upload('failed', { failure: { code: 'analysis_failed', message: 'Could not read the PDF', retryable: false, correlationId: 'r-9' } }) }),
      status: 'failed',
      text: 'Could not read the PDF',
    },
    { name: 'failed without a message', value: entry({ phase: 'failed' }), status: 'failed', text: 'Upload failed' },
  ])('$name: $text', ({ value, status, text }) => {
    expect(attachmentTransferStatus(value)).toBe(status);
    expect(attachmentStatusText(value)).toBe(text);
  });
});
