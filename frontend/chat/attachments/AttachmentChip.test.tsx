import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { uploadEntryOf } from '../../testing/uploadTestWorld';
import { traySummary } from '../composer/ComposerAttachmentTray';
import type { UploadEntry } from '../uploads/uploadRecords';
import { AttachmentChip } from './AttachmentChip';

const entry = (fields: Partial<UploadEntry>) =>
  uploadEntryOf({ localId: 'l-1', name: 'march.pdf', size: 3072, contentType: 'application/pdf', phase: 'uploaded', uploadId: 'u-1', ...fields });

const upload = (status: string, extra: Record<string, unknown> = {}) => ({ uploadId: 'u-1', clientKey: 'k-1', name: 'march.pdf', size: 3072, status, sentAt: null, ...extra });

const failure = (retryable: boolean, correlationId = 'corr-42') => ({ code: 'upload_failed', message: 'The storage refused the file', retryable, correlationId });

function renderChip(value: UploadEntry | undefined) {
  const onRetry = vi.fn();
  const onRemove = vi.fn();
  render(<AttachmentChip name="march.pdf" size={3072} isImage={false} entry={value} onRetry={onRetry} onRemove={onRemove} />);
  return { onRetry, onRemove, line: () => screen.getByText((_, element) => element?.getAttribute('aria-live') === 'polite') };
}

describe('an attachment chip', () => {
  it.each([
    ['a transfer at two thirds, without the size', entry({ phase: 'transferring', bytesTransferred: 2048 }), 'Uploading 66%', 'Uploading 66%'],
    ['a duplicate, with the size', entry({ upload: upload('ready'), duplicateNotice: true }), '3.0 KB · Already attached', '3.0 KB · Already attached'],
    [
      'a judged file',
      entry({ upload: upload('ready', { judgments: { kind: { value: 'bank_statement' } } }) }),
      '3.0 KB · Ready · Bank statement',
      '3.0 KB · Ready · Bank statement',
    ],
    [
      'a failure with its reference in the tooltip and for screen readers',
      entry({ phase: 'failed', error: failure(true) }),
      'The storage refused the file Ref. corr-42',
      'The storage refused the file · Ref. corr-42',
    ],
    ['a failure without a reference', entry({ phase: 'failed', error: failure(true, '') }), 'The storage refused the file', 'The storage refused the file'],
  ])('shows %s', (_, value, text, tooltip) => {
    const { line } = renderChip(value);
    expect(line()).toHaveTextContent(text);
    expect(line()).toHaveAttribute('title', tooltip);
  });

  it.each([
    ['a retryable failure', entry({ phase: 'failed', error: failure(true) }), true],
    ['a failure the server will not take again', entry({ upload: upload('failed', { failure: failure(false) }) }), false],
    ['a transfer under way', entry({ phase: 'transferring', bytesTransferred: 10 }), false],
  ])('offers a retry or not for %s', (_, value, offered) => {
    const { onRetry } = renderChip(value);
    const retry = screen.queryByRole('button', { name: 'Retry uploading march.pdf' });
    if (!offered) {
      expect(retry).toBeNull();
      return;
    }
    fireEvent.click(retry!);
    expect(onRetry).toHaveBeenCalledOnce();
  });

  it('is removed by its own button', () => {
    const { onRemove } = renderChip(entry({ phase: 'queued' }));
    fireEvent.click(screen.getByRole('button', { name: 'Remove march.pdf' }));
    expect(onRemove).toHaveBeenCalledOnce();
  });
});

describe('the tray\'s text for screen readers', () => {
  it.each([
    [1, 0, '1 file · Up to 50 files · 512 MB each'],
    [3, 2, '3 files · 2 uploading · Up to 50 files · 512 MB each'],
  ])('counts %i files with %i uploading', (count, uploading, text) => {
    expect(traySummary(count, uploading, 'Up to 50 files · 512 MB each')).toBe(text);
  });
});
