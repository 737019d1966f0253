// The card of one plan document under an agent's message. A stand-in until the plan documents
// build theirs: a button with the document's title.
import { FileText } from 'lucide-react';
import { FOCUS_RING_CLASSES, mergeClassNames } from '../../platform';

export interface PlanDocumentSummary {
  id: string;
  title: string;
  summary?: string;
  type?: string;
}

export interface PlanDocumentCardProps {
  document: PlanDocumentSummary;
  updated: boolean;
  error: string | null;
  onOpen: (document: PlanDocumentSummary) => void;
  onRetry: () => void;
}

export function PlanDocumentCard({ document, updated, error, onOpen }: PlanDocumentCardProps) {
  return (
    <div data-slot="plan-document-card" className="flex flex-col gap-1">
      <button
        type="button"
        aria-label={`Open plan document ${document.title}`}
        onClick={() => onOpen(document)}
        className={mergeClassNames('flex w-full items-center gap-2 rounded-lg border border-border bg-card p-3 text-left text-sm hover:bg-accent', FOCUS_RING_CLASSES)}
      >
        <FileText aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
        <span className="min-w-0 flex-1 truncate font-medium">{document.title}</span>
        {updated ? <span className="text-xs text-muted-foreground">Updated</span> : null}
      </button>
      {error ? <p className="text-xs text-destructive">{error}</p> : null}
    </div>
  );
}
