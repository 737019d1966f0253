// The card of one plan document under the agent's message that presented it: title, summary, type,
// status and version, "Updated" while a newer version waits to be seen, and the open error of the
// active document with its retry.
import { ChevronRight, FileText } from 'lucide-react';
import { useContext } from 'react';
import { Button, FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';
import { useChatActivityTexts } from './chatActivityTexts';
import type { PlanDocument } from './planDocument';
import { PlanDocumentsOpenWhenReadyContext, usePlanDocuments } from './planDocumentsContext';

export interface PlanDocumentCardProps {
  document: PlanDocument;
  updated: boolean;
  error: string | null;
  onOpen: (document: PlanDocument) => void;
  onRetry?: (() => void) | undefined;
}

/** A status as words: "in_progress" reads "in progress". */
export function planStatusText(status: string): string {
  return status.replace(/_/g, ' ');
}

export function PlanDocumentCard({ document, updated, error, onOpen, onRetry }: PlanDocumentCardProps) {
  const texts = useChatActivityTexts().planDocument;
  return (
    <div data-testid="plan-document-card" data-slot="plan-document-card" className="flex w-full flex-col gap-1">
      <button
        type="button"
        aria-label={texts.open(document.title)}
        onClick={() => onOpen(document)}
        className={mergeClassNames(
          'flex w-full items-center gap-3 rounded-lg border border-border bg-card p-3 text-left text-sm transition-colors hover:bg-accent',
          FOCUS_RING_CLASSES,
        )}
      >
        <FileText aria-hidden="true" className="size-5 shrink-0 text-muted-foreground" />
        <span className="flex min-w-0 flex-1 flex-col gap-0.5">
          <span className="truncate font-medium">{document.title}</span>
          {document.summary ? (
            <span data-testid="plan-document-summary" className="line-clamp-2 text-muted-foreground">
              {document.summary}
            </span>
          ) : null}
          <span className="flex flex-wrap items-center gap-x-2 text-xs text-muted-foreground">
            <span>{document.type === 'plan' ? texts.title : texts.type(document.type)}</span>
            <span data-testid="plan-document-status">{planStatusText(document.status)}</span>
            <span data-testid="plan-document-version">v{document.version}</span>
            {updated ? (
              <span data-testid="plan-document-updated" className="rounded-sm bg-accent px-1.5 py-0.5 font-medium text-foreground">
                {texts.updated}
              </span>
            ) : null}
          </span>
        </span>
        <ChevronRight aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
      </button>
      {error ? (
        <div role="alert" className="flex flex-wrap items-center gap-2 px-1 text-xs text-destructive">
          <span>{error}</span>
          {onRetry ? (
            <Button type="button" variant="link" size="sm" className="h-auto p-0 text-xs" data-testid="plan-document-retry" onClick={onRetry}>
              {texts.retry}
            </Button>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}

/** The cards of a message's plan documents, wired to the workspace's plan documents when there are some. */
export function MessagePlanDocuments({ documents }: { documents: readonly PlanDocument[] }) {
  const plans = usePlanDocuments();
  const openWhenReady = useContext(PlanDocumentsOpenWhenReadyContext);
  if (documents.length === 0) return null;
  return (
    <>
      {documents.map((document) => (
        <PlanDocumentCard
          key={document.id}
          document={document}
          updated={plans?.updatedIds.includes(document.id) ?? false}
          error={plans?.activeDocument?.id === document.id ? plans.error : null}
          onOpen={(opened) => (plans ? plans.openDocument(opened) : openWhenReady?.(opened))}
          onRetry={plans?.retry}
        />
      ))}
    </>
  );
}
