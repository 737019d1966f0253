// The parts of a document's view that the project's document viewer and the chat's source viewer
// share: the header row and the loading placeholders.
import type { ReactNode } from 'react';
import { useTexts } from '../../../platform/i18n';
import { Skeleton } from '../../../platform/ui';

export interface DocumentViewerHeaderProps {
  icon?: ReactNode;
  title?: ReactNode;
  description?: ReactNode;
  actions?: ReactNode;
}

/** A header row; each part that is missing shows a skeleton in its place. */
export function DocumentViewerHeader({ icon, title, description, actions }: DocumentViewerHeaderProps) {
  return (
    <div data-slot="document-viewer-header" className="flex items-center gap-3 border-b border-border px-4 py-3">
      <div className="flex size-9 shrink-0 items-center justify-center rounded-md bg-muted text-muted-foreground">{icon ?? <Skeleton className="size-5" />}</div>
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        {title !== undefined ? <h2 className="truncate text-sm font-semibold text-foreground">{title}</h2> : <Skeleton className="h-4 w-48" />}
        {description !== undefined ? <p className="truncate text-xs text-muted-foreground">{description}</p> : <Skeleton className="h-3 w-20" />}
      </div>
      <div className="flex shrink-0 items-center gap-2">{actions ?? <Skeleton className="h-8 w-24" />}</div>
    </div>
  );
}

export interface DocumentLoadingSkeletonProps {
  /** The element identifier (`data-testid`). */
  testId?: string;
}

/** A busy placeholder of five skeleton lines, named "Loading document". */
export function DocumentLoadingSkeleton({ testId }: DocumentLoadingSkeletonProps) {
  const { t } = useTexts('projects');
  return (
    <div role="status" aria-busy="true" aria-label={t('documents.viewer.loading')} data-testid={testId} className="flex flex-col gap-3 p-4">
      <span className="sr-only">{t('documents.viewer.loadingText')}</span>
      <Skeleton className="h-4 w-3/4" />
      <Skeleton className="h-4 w-full" />
      <Skeleton className="h-4 w-5/6" />
      <Skeleton className="h-4 w-2/3" />
      <Skeleton className="h-4 w-1/2" />
    </div>
  );
}

/** The header's skeleton over a loading placeholder. */
export function DocumentViewerSkeleton() {
  return (
    <div aria-busy="true" data-slot="document-viewer-skeleton" className="flex flex-col">
      <DocumentViewerHeader />
      <DocumentLoadingSkeleton />
    </div>
  );
}
