// A sent comment group as a plain list: each comment with the element it was made on. A simple
// reading of the group, until the group is drawn over its surface's snapshot.
import type { AnnotationGroup } from './annotationRecords';

export interface AnnotationSnapshotProps {
  group: AnnotationGroup;
  chatId?: string;
  /** Shown small, as a preview inside another view. */
  preview?: boolean;
}

export function AnnotationSnapshot({ group, preview = false }: AnnotationSnapshotProps) {
  return (
    <ol data-testid="annotation-snapshot" className={preview ? 'flex flex-col gap-2 text-xs' : 'flex flex-col gap-3 text-sm'}>
      {group.items.map((item) => (
        <li key={item.id} className="rounded-md border border-border bg-card p-3">
          <p className="whitespace-pre-wrap break-words text-foreground">{item.comment}</p>
          <p className="mt-1 truncate text-xs text-muted-foreground" title={item.target.label}>
            {`${item.surface.title} · ${item.target.label}`}
          </p>
        </li>
      ))}
    </ol>
  );
}
