// The chat's Sources surface: every source of the chat in list order, each opening in its own tab,
// with the plain files promotable to the project's Documents.
import { Alert, AlertDescription, AlertTitle, Button, Skeleton } from '../../platform/ui';
import { usePromotedSources, useSessionSources } from '../sources/useSessionSources';
import type { SourceEntry } from '../sources/sessionSourceRecords';
import { SessionSourceRow } from './SessionSourceRow';
import { SESSION_SOURCE_TEXTS } from './sessionSourceTexts';

export interface SessionSourcesInventoryProps {
  chatId: string;
  projectId: string | null;
  projectName: string | null;
  onOpenSource: (source: SourceEntry) => void;
  /** The link to a surface of the project's workspace; the workspace lends its own. */
  documentHref?: (projectId: string, surface: string) => string;
}

function projectDocumentHref(projectId: string, surface: string): string {
  return `/projects/${encodeURIComponent(projectId)}?${new URLSearchParams({ surface }).toString()}`;
}

const SKELETON_ROWS = 5;

export function SessionSourcesInventory({ chatId, projectId, projectName, onOpenSource, documentHref = projectDocumentHref }: SessionSourcesInventoryProps) {
  const [state, reload] = useSessionSources(chatId);
  const [promoted, recordPromotion] = usePromotedSources(projectId, chatId);
  return (
    <section data-testid="session-sources-inventory" aria-labelledby="session-sources-heading" className="flex h-full flex-col gap-4 overflow-auto p-4">
      <header className="flex flex-col gap-0.5">
        <h2 id="session-sources-heading" className="text-base font-semibold">
          {SESSION_SOURCE_TEXTS.sources}
        </h2>
        <p className="text-sm text-muted-foreground">{SESSION_SOURCE_TEXTS.inventoryDescription}</p>
      </header>
      {state === 'loading' ? (
        <div role="status" aria-busy="true" aria-label={SESSION_SOURCE_TEXTS.loadingSources} data-surface-loading="true" className="flex flex-col gap-2">
          {Array.from({ length: SKELETON_ROWS }, (_, index) => (
            <div key={index} className="flex items-center gap-3 px-3 py-2">
              <Skeleton className="size-4 rounded-sm" />
              <div className="flex flex-1 flex-col gap-1.5">
                <Skeleton className="h-3.5 w-2/5" />
                <Skeleton className="h-3 w-1/4" />
              </div>
            </div>
          ))}
        </div>
      ) : state === 'error' ? (
        <Alert variant="destructive">
          <AlertTitle>{SESSION_SOURCE_TEXTS.inventoryFailed}</AlertTitle>
          <AlertDescription className="flex flex-col items-start gap-2">
            <Button type="button" variant="outline" size="sm" onClick={reload}>
              {SESSION_SOURCE_TEXTS.retry}
            </Button>
          </AlertDescription>
        </Alert>
      ) : state.length === 0 ? (
        <div className="flex flex-col gap-1 py-6 text-center">
          <p className="text-sm font-medium">{SESSION_SOURCE_TEXTS.inventoryEmpty}</p>
          <p className="text-sm text-muted-foreground">{SESSION_SOURCE_TEXTS.inventoryEmptyHint}</p>
        </div>
      ) : (
        <ul className="flex flex-col gap-0.5">
          {state.map((source) => (
            <SessionSourceRow
              key={source.id}
              chatId={chatId}
              source={source}
              projectId={projectId}
              projectName={projectName ?? ''}
              promotedDocumentId={promoted.get(source.id)}
              documentHref={documentHref}
              onOpenSource={onOpenSource}
              onPromoted={recordPromotion}
            />
          ))}
        </ul>
      )}
    </section>
  );
}
