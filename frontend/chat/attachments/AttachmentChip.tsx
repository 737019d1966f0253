// One attached file as a chip: a frame whose border tells the upload's state, the media box (a
// preview or an icon by status), the name, a status line read politely by screen readers, and
// retry and remove buttons. Other areas use the chip and the frame for their own file inputs.
import { AlertCircle, Check, Clock, FileText, Image as ImageIcon, Loader2, Pause, RotateCw, X } from 'lucide-react';
import { useEffect, useState, type ComponentPropsWithRef, type ReactNode } from 'react';
import { formatBytes } from '../../platform/files';
import { mergeClassNames } from '../../platform/ui';
import type { UploadEntry } from '../uploads/uploadRecords';
import { attachmentStatusText, attachmentTransferStatus, type AttachmentTransferStatus } from './attachmentRules';

export type AttachmentSize = 'default' | 'sm' | 'xs';
export type AttachmentFrameState = 'idle' | 'uploading' | 'processing' | 'done' | 'error' | 'paused';

const WIDTHS: Readonly<Record<AttachmentSize, string>> = { default: 'w-72', sm: 'w-60', xs: 'w-48' };

const FRAME_STATES: Readonly<Record<AttachmentFrameState, string>> = {
  idle: 'border-dashed border-border',
  uploading: 'border-border',
  processing: 'border-border',
  done: 'border-border',
  error: 'border-destructive',
  paused: 'border-destructive',
};

export interface AttachmentFrameProps extends ComponentPropsWithRef<'div'> {
  size?: AttachmentSize;
  state?: AttachmentFrameState;
  orientation?: 'horizontal' | 'vertical';
}

export function AttachmentFrame({ size = 'sm', state = 'done', orientation = 'horizontal', className, ...props }: AttachmentFrameProps) {
  return (
    <div
      data-slot="attachment-frame"
      data-state={state}
      aria-busy={state === 'uploading' || state === 'processing' || undefined}
      className={mergeClassNames(
        'flex shrink-0 gap-2 rounded-lg border bg-card p-1.5 text-sm',
        orientation === 'horizontal' ? 'items-center' : 'flex-col items-start',
        WIDTHS[size],
        FRAME_STATES[state],
        className,
      )}
      {...props}
    />
  );
}

export interface AttachmentMediaProps extends ComponentPropsWithRef<'div'> {
  busy?: boolean;
}

/** The square box left of the name: a thumbnail or an icon. */
export function AttachmentMedia({ busy = false, className, children, ...props }: AttachmentMediaProps) {
  return (
    <div
      data-slot="attachment-media"
      className={mergeClassNames('relative flex size-8 shrink-0 items-center justify-center overflow-hidden rounded-md bg-muted text-muted-foreground', className)}
      {...props}
    >
      {children}
      {busy ? (
        <span className="absolute inset-0 flex items-center justify-center bg-background/60">
          <Loader2 aria-hidden="true" className="size-4 animate-spin" />
        </span>
      ) : null}
    </div>
  );
}

const FRAME_OF_STATUS: Readonly<Record<AttachmentTransferStatus, AttachmentFrameState>> = {
  held: 'idle',
  queued: 'idle',
  transferring: 'uploading',
  analyzing: 'processing',
  ready: 'done',
  failed: 'error',
  paused: 'paused',
};

export const READY_CHECK_MS = 2000;

/** True during the first two seconds after the file became ready. */
function useFreshlyReady(ready: boolean): boolean {
  const [round, setRound] = useState({ ready, fresh: ready });
  // A change of readiness starts a new round while rendering, before the timer's effect.
  if (round.ready !== ready) setRound({ ready, fresh: ready });
  useEffect(() => {
    if (!round.fresh) return undefined;
    const timer = setTimeout(() => setRound((current) => ({ ...current, fresh: false })), READY_CHECK_MS);
    return () => clearTimeout(timer);
  }, [round]);
  return ready && round.fresh;
}

function StatusIcon({ status, isImage, freshlyReady }: { status: AttachmentTransferStatus; isImage: boolean; freshlyReady: boolean }): ReactNode {
  const className = 'size-4';
  switch (status) {
    case 'failed':
      return <AlertCircle aria-hidden="true" className={mergeClassNames(className, 'text-destructive')} />;
    case 'paused':
      return <Pause aria-hidden="true" className={mergeClassNames(className, 'text-destructive')} />;
    case 'queued':
      return <Clock aria-hidden="true" className={className} />;
    case 'transferring':
    case 'analyzing':
      return <Loader2 aria-hidden="true" className={mergeClassNames(className, 'animate-spin')} />;
    default:
      if (freshlyReady) return <Check aria-hidden="true" className={mergeClassNames(className, 'text-success')} />;
      return isImage ? <ImageIcon aria-hidden="true" className={className} /> : <FileText aria-hidden="true" className={className} />;
  }
}

/** The correlation id of the entry's failure, else of its upload. */
function referenceOf(entry: UploadEntry | undefined): string {
  if (!entry) return '';
  const failure = entry.error ?? entry.upload?.failure ?? null;
  return failure?.correlationId || entry.upload?.correlationId || '';
}

export interface AttachmentChipProps {
  name: string;
  size?: number;
  isImage: boolean;
  entry?: UploadEntry | undefined;
  preview?: ReactNode;
  label?: string;
  onRemove?: () => void;
  onRetry?: () => void;
  onViewImage?: () => void;
  viewImageLabel?: string;
  attachmentSize?: AttachmentSize;
  className?: string;
}

const ICON_BUTTON = 'flex size-6 shrink-0 items-center justify-center rounded-md text-muted-foreground hover:bg-secondary-hover hover:text-foreground focus-visible:outline-2 focus-visible:outline-ring';

export function AttachmentChip({
  name,
  size,
  isImage,
  entry,
  preview,
  label,
  onRemove,
  onRetry,
  onViewImage,
  viewImageLabel = 'View image',
  attachmentSize = 'sm',
  className,
}: AttachmentChipProps) {
  const status = attachmentTransferStatus(entry);
  const freshlyReady = useFreshlyReady(status === 'ready');
  const busy = status === 'transferring' || status === 'analyzing';
  const alarming = status === 'failed' || status === 'paused';
  const statusText = label ?? attachmentStatusText(entry);
  const sizeText = size !== undefined && status !== 'transferring' && !alarming ? `${formatBytes(size)} · ` : '';
  const reference = referenceOf(entry);
  const line = `${sizeText}${statusText}`;
  const failure = entry?.error ?? entry?.upload?.failure ?? null;
  const canRetry = status === 'failed' && onRetry !== undefined && failure?.retryable !== false;

  return (
    <AttachmentFrame size={attachmentSize} state={FRAME_OF_STATUS[status]} className={className} data-slot="attachment-chip">
      <AttachmentMedia busy={preview !== undefined && busy}>
        {preview ?? <StatusIcon status={status} isImage={isImage} freshlyReady={freshlyReady} />}
      </AttachmentMedia>
      <div className="flex min-w-0 flex-1 flex-col">
        {isImage && onViewImage ? (
          <button
            type="button"
            onClick={onViewImage}
            aria-label={`${viewImageLabel}: ${name}`}
            className="truncate text-left font-medium hover:underline focus-visible:outline-2 focus-visible:outline-ring"
          >
            {name}
          </button>
        ) : (
          <span className="truncate font-medium" title={name}>
            {name}
          </span>
        )}
        <span
          aria-live="polite"
          title={reference === '' ? line : `${line} · Ref. ${reference}`}
          className={mergeClassNames('truncate text-xs', alarming ? 'text-destructive' : 'text-muted-foreground')}
        >
          {line}
          {status === 'failed' && reference !== '' ? <span className="sr-only">{` Ref. ${reference}`}</span> : null}
        </span>
      </div>
      {canRetry ? (
        <button type="button" aria-label={`Retry uploading ${name}`} onClick={onRetry} className={ICON_BUTTON}>
          <RotateCw aria-hidden="true" className="size-3.5" />
        </button>
      ) : null}
      {onRemove ? (
        <button type="button" aria-label={`Remove ${name}`} onClick={onRemove} className={ICON_BUTTON}>
          <X aria-hidden="true" className="size-3.5" />
        </button>
      ) : null}
    </AttachmentFrame>
  );
}
