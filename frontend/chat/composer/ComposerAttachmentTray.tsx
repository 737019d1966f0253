// The composer's attached files above the editor: one horizontally scrolling row of chips, each
// following its upload, with retry and removal; an image shows a small preview and opens larger.
// A summary for screen readers counts the files and those still uploading.
import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useTexts } from '../../platform/i18n';
import { DialogCloseButton, DialogSurface, mergeClassNames } from '../../platform/ui';
import { AttachmentChip } from '../attachments/AttachmentChip';
import { useComposerRuntime, useComposerState } from '../runtime/ChatRuntimeProvider';
import type { ComposerAttachment } from '../runtime/composerAttachments';
import { useThreadSlot } from '../runtime/threadSlots';
import { uploadManager } from '../uploads/pageUploads';
import { useUploadEntry, useUploadLimits, useUploadManagerSnapshot } from '../uploads/uploadHooks';
import { uploadLimitsSummary } from '../uploads/uploadLimits';
import type { UploadManager } from '../uploads/uploadManager';
import { isUploadReady, type UploadEntry } from '../uploads/uploadRecords';

const plural = (count: number, one: string, many: string) => `${String(count)} ${count === 1 ? one : many}`;

/** "3 files · 2 uploading · Up to 50 files · 512 MB each". */
export function traySummary(count: number, uploading: number, limitsSummary: string): string {
  const files = plural(count, 'file', 'files');
  return uploading > 0 ? `${files} · ${String(uploading)} uploading · ${limitsSummary}` : `${files} · ${limitsSummary}`;
}

/** A row that scrolls sideways and fades an edge while there is more to see that way. */
export function AttachmentScroller({ label, children }: { label: string; children: ReactNode }) {
  const ref = useRef<HTMLUListElement>(null);
  const [edges, setEdges] = useState({ start: false, end: false });
  useEffect(() => {
    const element = ref.current;
    if (!element) return undefined;
    const measure = () => {
      const start = element.scrollLeft > 1;
      const end = element.scrollWidth - element.clientWidth - element.scrollLeft > 1;
      setEdges((current) => (current.start === start && current.end === end ? current : { start, end }));
    };
    measure();
    element.addEventListener('scroll', measure, { passive: true });
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : null;
    observer?.observe(element);
    return () => {
      element.removeEventListener('scroll', measure);
      observer?.disconnect();
    };
  });
  return (
    <ul
      ref={ref}
      aria-label={label}
      data-fade-start={edges.start || undefined}
      data-fade-end={edges.end || undefined}
      className={mergeClassNames(
        'flex gap-2 overflow-x-auto px-1 pt-1 pb-1',
        edges.start && edges.end
          ? 'mask-x-from-90% mask-x-to-100%'
          : edges.start
            ? 'mask-l-from-90% mask-l-to-100%'
            : edges.end
              ? 'mask-r-from-90% mask-r-to-100%'
              : '',
      )}
    >
      {children}
    </ul>
  );
}

/** An address of the image's bytes while the chip shows, made after mount and let go on leaving. */
function usePreview(file: File, isImage: boolean): string | null {
  const [preview, setPreview] = useState<{ file: File; url: string } | null>(null);
  useEffect(() => {
    if (!isImage || file.size === 0 || typeof URL.createObjectURL !== 'function') return undefined;
    let made: string | null = null;
    let left = false;
    void Promise.resolve().then(() => {
      if (left) return;
      made = URL.createObjectURL(file);
      setPreview({ file, url: made });
    });
    return () => {
      left = true;
      if (made !== null) URL.revokeObjectURL(made);
    };
  }, [file, isImage]);
  return preview !== null && preview.file === file ? preview.url : null;
}

function ImageDialog({ name, url, onClose }: { name: string; url: string; onClose: () => void }) {
  const { t } = useTexts('chat');
  const ref = useRef<HTMLDialogElement>(null);
  useEffect(() => {
    const dialog = ref.current;
    if (dialog && !dialog.open && typeof dialog.showModal === 'function') dialog.showModal();
    return () => dialog?.close();
  }, []);
  return (
    <DialogSurface ref={ref} size="wide" onDismiss={onClose} aria-label={name}>
      <div className="mb-3 flex items-center justify-between gap-2">
        <h2 className="truncate font-medium">{name}</h2>
        <DialogCloseButton aria-label={t('turnFiles.detail.closeImage')} onClick={onClose} />
      </div>
      <img src={url} alt={name} className="max-h-[70vh] w-full rounded-md object-contain" />
    </DialogSurface>
  );
}

/** Opens an image that was already sent in the chat in the chat's source viewer. */
function openInSourceViewer(chatId: string, entry: UploadEntry): void {
  const upload = entry.upload;
  if (!upload) return;
  window.dispatchEvent(
    new CustomEvent('qnt:session-source-opened', {
      detail: {
        chatId,
        source: {
          id: upload.uploadId,
          name: entry.name,
          bytes: entry.size,
          contentType: upload.contentType ?? (entry.contentType || 'application/octet-stream'),
          viewerKind: 'image',
          createdAt: typeof upload.createdAt === 'string' ? upload.createdAt : new Date().toISOString(),
        },
      },
    }),
  );
}

function ComposerAttachmentItem({ attachment, chatId }: { attachment: ComposerAttachment; chatId: string | null }) {
  const { t } = useTexts('chat');
  const composer = useComposerRuntime();
  const entry = useUploadEntry(attachment.id);
  const isImage = attachment.type === 'image';
  const [previewFailed, setPreviewFailed] = useState(false);
  const preview = usePreview(attachment.file, isImage);
  const [viewing, setViewing] = useState(false);
  const merged = entry?.collapsedInto != null;

  // A file merged into another entry leaves the composer.
  useEffect(() => {
    if (merged) void composer.removeAttachment(attachment.id);
  }, [merged, composer, attachment.id]);
  if (merged) return null;

  // An image already sent in the chat opens in the chat's source viewer, else in a dialog here.
  const sentAndReady = entry?.upload != null && entry.upload.sentAt !== null && isUploadReady(entry.upload);
  const viewImage =
    chatId !== null && entry && sentAndReady ? () => openInSourceViewer(chatId, entry) : preview !== null ? () => setViewing(true) : undefined;
  const shownPreview =
    preview !== null && !previewFailed ? <img src={preview} alt="" onError={() => setPreviewFailed(true)} className="size-8 object-cover" /> : undefined;

  return (
    <li className="shrink-0">
      <AttachmentChip
        name={entry?.name ?? attachment.name}
        size={entry?.size ?? attachment.file.size}
        isImage={isImage}
        entry={entry}
        {...(shownPreview ? { preview: shownPreview } : {})}
        onRemove={() => void composer.removeAttachment(attachment.id)}
        {...(entry ? { onRetry: () => uploadManager.retry(attachment.id) } : {})}
        {...(viewImage ? { onViewImage: viewImage } : {})}
        viewImageLabel={t('turnFiles.detail.viewImage')}
      />
      {viewing && preview !== null ? <ImageDialog name={attachment.name} url={preview} onClose={() => setViewing(false)} /> : null}
    </li>
  );
}

const countUploading = (ids: readonly string[]) => (manager: Pick<UploadManager, 'entry'>) =>
  ids.filter((id) => {
    const phase = manager.entry(id)?.phase;
    return phase === 'queued' || phase === 'transferring';
  }).length;

export function ComposerAttachmentTray() {
  const attachments = useComposerState((state) => state.attachments);
  const uploadScope = useThreadSlot('uploadScope');
  const limits = useUploadLimits();
  const idsKey = attachments.map((attachment) => attachment.id).join('\n');
  const selectUploading = useMemo(() => countUploading(idsKey === '' ? [] : idsKey.split('\n')), [idsKey]);
  const uploading = useUploadManagerSnapshot(selectUploading);
  if (attachments.length === 0) return null;
  const chatId = uploadScope && 'chatId' in uploadScope ? uploadScope.chatId : null;
  return (
    <div data-slot="composer-attachment-tray">
      <p className="sr-only" aria-live="polite">
        {traySummary(attachments.length, uploading, uploadLimitsSummary(limits))}
      </p>
      <AttachmentScroller label={plural(attachments.length, 'attached file', 'attached files')}>
        {attachments.map((attachment) => (
          <ComposerAttachmentItem key={attachment.id} attachment={attachment} chatId={chatId} />
        ))}
      </AttachmentScroller>
    </div>
  );
}
