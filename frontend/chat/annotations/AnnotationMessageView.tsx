// The comments sent with a user's message: a closed disclosure naming them, which opens on the
// group's cards with their screenshots. The cards (and their screenshots) load only once opened.
import { MessageSquareText } from 'lucide-react';
import { useMemo, useState } from 'react';
import { FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';
import { readAnnotationGroup } from './annotationRecords';
import { AnnotationSnapshot, readAnnotationPreviews, type AnnotationContentUrl } from './AnnotationSnapshot';
import { ANNOTATION_SNAPSHOT_TEXTS as TEXTS } from './annotationViewTexts';

export interface AnnotationMessageViewProps {
  group: unknown;
  preview?: unknown;
  /** The chat the message belongs to, when the thread knows it. */
  chatId?: string;
  contentUrl?: AnnotationContentUrl;
}

export function AnnotationMessageView({ group, preview, chatId, contentUrl }: AnnotationMessageViewProps) {
  const read = useMemo(() => readAnnotationGroup(group), [group]);
  const previews = useMemo(() => readAnnotationPreviews(preview), [preview]);
  const [isOpen, setOpen] = useState(false);
  const first = read?.items[0];
  if (read === null || first === undefined) return null;
  const summary = read.items.length > 1 ? TEXTS.attachmentItems(read.items.length) : TEXTS.attachmentComment(first.target.label);
  return (
    <details
      data-testid="annotation-message-attachment"
      className="w-full max-w-[85%] text-sm"
      open={isOpen}
      onToggle={(event) => setOpen(event.currentTarget.open)}
    >
      <summary
        className={mergeClassNames(
          'ml-auto flex w-fit max-w-full cursor-pointer list-none items-center gap-1.5 rounded-pill border border-border bg-card px-3 py-1 text-xs text-muted-foreground hover:text-foreground [&::-webkit-details-marker]:hidden',
          FOCUS_RING_CLASSES,
        )}
      >
        <MessageSquareText aria-hidden="true" className="size-3.5 shrink-0" />
        <span className="truncate">{summary}</span>
      </summary>
      {isOpen ? (
        <div className="mt-2">
          <AnnotationSnapshot group={read} preview={previews} {...(chatId === undefined ? {} : { chatId })} {...(contentUrl ? { contentUrl } : {})} />
        </div>
      ) : null}
    </details>
  );
}
