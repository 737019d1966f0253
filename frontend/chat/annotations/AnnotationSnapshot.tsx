// A sent comment group, read-only: per comment the surface it was made on, when, the comment, the
// element with its visible value, and the screenshot with the element's box drawn over it. An
// uploaded screenshot is fetched with the session and shown from a blob: address; before the upload
// is known, the picture the page still holds is shown instead.
import { ImageOff } from 'lucide-react';
import { useMemo } from 'react';
import { useParams, useSearchParams } from 'react-router';
import { useFetchedApiImage, useObjectUrl } from '../../platform/files';
import { useFormatters } from '../../platform/i18n';
import { fieldsOf, isFilledText } from '../../platform/records';
import type { Annotation, AnnotationGroup } from './annotationRecords';
import { ANNOTATION_SNAPSHOT_TEXTS as TEXTS } from './annotationViewTexts';

/** A screenshot the page still holds for a comment it sent. */
export interface AnnotationPreviewImage {
  id: string;
  image: Blob;
}

/** The content address of an upload of a chat. */
export type AnnotationContentUrl = (chatId: string, uploadId: string) => string;

export interface AnnotationSnapshotProps {
  group: AnnotationGroup;
  chatId?: string;
  preview?: AnnotationPreviewImage | readonly AnnotationPreviewImage[];
  /** Where an uploaded screenshot is read from; without it only held pictures are shown. */
  contentUrl?: AnnotationContentUrl;
}

export type SnapshotImage =
  | { kind: 'upload'; url: string }
  | { kind: 'preview'; image: Blob }
  | { kind: 'pending' }
  | { kind: 'none' };

/** The held pictures of a message, keeping the entries with an id and an image. */
export function readAnnotationPreviews(value: unknown): AnnotationPreviewImage[] {
  const entries = Array.isArray(value) ? (value as unknown[]) : value === undefined || value === null ? [] : [value];
  return entries.flatMap((entry) => {
    const { id, image } = fieldsOf(entry);
    return isFilledText(id) && image instanceof Blob ? [{ id, image }] : [];
  });
}

/** Which picture a comment shows: the upload of a known chat, else a held picture, else a wait. */
export function snapshotImageOf(
  annotation: Annotation,
  chatId: string | null,
  previews: readonly AnnotationPreviewImage[],
  contentUrl: AnnotationContentUrl | undefined,
): SnapshotImage {
  const { capture } = annotation;
  if (capture.status !== 'captured') return { kind: 'none' };
  if (capture.uploadId !== undefined && chatId !== null && contentUrl !== undefined) return { kind: 'upload', url: contentUrl(chatId, capture.uploadId) };
  const held = previews.find((preview) => preview.id === annotation.id);
  return held ? { kind: 'preview', image: held.image } : { kind: 'pending' };
}

/**
 * The given chat, else the route's, else the "thread" parameter (which is also how a project view
 * names its active thread).
 */
function useSnapshotChatId(given: string | undefined): string | null {
  const { chatId: routeChatId } = useParams();
  const [search] = useSearchParams();
  const thread = search.get('thread');
  if (isFilledText(given)) return given;
  if (isFilledText(routeChatId)) return routeChatId;
  return isFilledText(thread) ? thread : null;
}

function percent(part: number, whole: number): string {
  return whole > 0 ? `${String((part / whole) * 100)}%` : '0%';
}

function Screenshot({ annotation, image }: { annotation: Annotation; image: SnapshotImage }) {
  const uploaded = useFetchedApiImage(image.kind === 'upload' ? image.url : null);
  const src = useObjectUrl(image.kind === 'preview' ? image.image : (uploaded ?? null));
  const alt = TEXTS.screenshotAlt(annotation.target.label);
  const { width, height, bounds } = annotation.capture;
  if (image.kind === 'upload' && uploaded === null) {
    return (
      <div role="img" aria-label={alt} data-slot="annotation-screenshot-missing" className="flex h-24 items-center justify-center rounded-md border border-border bg-muted text-muted-foreground">
        <ImageOff aria-hidden="true" className="size-5" />
      </div>
    );
  }
  if (src === null) return <div aria-busy="true" className="h-24 animate-pulse rounded-md bg-muted motion-reduce:animate-none" />;
  return (
    <div data-slot="annotation-screenshot" className="relative overflow-hidden rounded-md border border-border">
      <img src={src} alt={alt} className="block h-auto w-full" />
      <div
        data-slot="annotation-screenshot-box"
        aria-hidden="true"
        className="pointer-events-none absolute rounded-sm border-2 border-primary bg-primary/10 shadow-[0_0_0_1px_var(--color-background)]"
        style={{ left: percent(bounds.x, width), top: percent(bounds.y, height), width: percent(bounds.width, width), height: percent(bounds.height, height) }}
      />
    </div>
  );
}

function elementDescription(annotation: Annotation): string {
  const { kind, componentPath, columnKey, rowId } = annotation.target;
  return [kind, componentPath, columnKey, rowId].filter((part) => isFilledText(part)).join(' · ');
}

function versionText(annotation: Annotation): string {
  const { surface } = annotation;
  return 'renderContext' in surface && surface.renderContext === 'draft' ? TEXTS.draftVersion : TEXTS.publishedVersion;
}

function SnapshotCard({ annotation, image }: { annotation: Annotation; image: SnapshotImage }) {
  const { dateTime } = useFormatters();
  const { target } = annotation;
  const captured = annotation.capturedAt !== '' && !Number.isNaN(Date.parse(annotation.capturedAt));
  const context = JSON.stringify({ versionReference: annotation.surface.version, ...target.metadata }, null, 2);
  const rows: [string, string][] = [
    [TEXTS.visibleValue, isFilledText(target.value) ? target.value : TEXTS.noVisibleValue],
    [TEXTS.element, elementDescription(annotation)],
    [TEXTS.version, versionText(annotation)],
  ];
  return (
    <article data-slot="annotation-snapshot-item" data-annotation-id={annotation.id} className="flex flex-col gap-3 rounded-md border border-border bg-card p-3 text-card-foreground">
      <header className="flex flex-wrap items-baseline justify-between gap-x-3 gap-y-1">
        <h3 className="min-w-0 break-words font-medium">{TEXTS.commentOn(annotation.surface.title)}</h3>
        {captured ? (
          <time dateTime={annotation.capturedAt} className="text-xs text-muted-foreground">
            {dateTime(annotation.capturedAt)}
          </time>
        ) : null}
      </header>
      {annotation.comment !== '' ? <p className="whitespace-pre-wrap break-words">{annotation.comment}</p> : null}
      <div className="min-w-0">
        <p className="text-xs text-muted-foreground">{TEXTS.selectedElement}</p>
        <p className="break-words font-medium">{target.label}</p>
      </div>
      <dl className="grid grid-cols-[auto_minmax(0,1fr)] gap-x-3 gap-y-1 text-xs">
        {rows.map(([term, value]) => (
          <div key={term} className="contents">
            <dt className="text-muted-foreground">{term}</dt>
            <dd className="break-words">{value}</dd>
          </div>
        ))}
      </dl>
      {image.kind === 'upload' || image.kind === 'preview' ? (
        <Screenshot annotation={annotation} image={image} />
      ) : (
        <p className="text-xs text-muted-foreground">{image.kind === 'pending' ? TEXTS.preparingCapture : TEXTS.sentWithoutImage}</p>
      )}
      <details className="text-xs">
        <summary className="cursor-pointer text-muted-foreground">{TEXTS.elementContext}</summary>
        <pre className="mt-2 overflow-x-auto rounded-sm bg-muted p-2">{context}</pre>
      </details>
    </article>
  );
}

export function AnnotationSnapshot({ group, chatId, preview, contentUrl }: AnnotationSnapshotProps) {
  const resolvedChatId = useSnapshotChatId(chatId);
  const previews = useMemo(() => readAnnotationPreviews(preview), [preview]);
  return (
    <section data-testid="annotation-snapshot" className="flex flex-col gap-3 text-sm">
      <p className="text-xs text-muted-foreground">{TEXTS.savedContext}</p>
      {group.items.map((annotation) => (
        <SnapshotCard key={annotation.id} annotation={annotation} image={snapshotImageOf(annotation, resolvedChatId, previews, contentUrl)} />
      ))}
    </section>
  );
}
