// One source of the chat in its inventory: a full-width button that opens it and, for a plain file,
// the promotion to the project's Documents or, once promoted, a link to its document.
import { FilePlus2 } from 'lucide-react';
import { useState } from 'react';
import { Link } from 'react-router';
import { onDemandModule } from '../../platform/routing';
import { Button, Tooltip, TooltipContent, TooltipTrigger } from '../../platform/ui';
import { documentSurfaceId } from '../../workspace/contracts';
import { formatSourceSize, isPromotableSource, type SourceEntry } from '../sources/sessionSourceRecords';
import { SessionSourceIcon } from './SessionSourceIcon';
import { SESSION_SOURCE_TEXTS } from './sessionSourceTexts';

// The promotion dialog and its texts load when a promotion starts.
const promoteDialog = onDemandModule(() => import('../sources/PromoteSourceDialog'));
const PromoteSourceDialog = promoteDialog.view((module) => module.PromoteSourceDialog);

export interface SessionSourceRowProps {
  chatId: string;
  source: SourceEntry;
  projectId: string | null;
  projectName: string;
  /** The project document the file was promoted to, when known. */
  promotedDocumentId?: string;
  /** The link to a project document in the project's workspace. */
  documentHref: (projectId: string, surface: string) => string;
  onOpenSource: (source: SourceEntry) => void;
  onPromoted: (uploadId: string, documentId: string) => void;
}

/** The row's second line. */
export function sessionSourceDetail(source: SourceEntry): string {
  if (source.annotations !== undefined) return SESSION_SOURCE_TEXTS.savedComment;
  if (source.artifactVersion !== undefined) return SESSION_SOURCE_TEXTS.artifactDetail(source.artifactVersion);
  return `${formatSourceSize(source.bytes)} · ${source.viewerKind}`;
}

function PromoteButton({ source, projectId, onPromote }: { source: SourceEntry; projectId: string | null; onPromote: () => void }) {
  const tip = projectId === null ? SESSION_SOURCE_TEXTS.bindFirst : SESSION_SOURCE_TEXTS.promote;
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        {/* A disabled button hears no pointer, so its tooltip hangs on a wrapper that does. */}
        <span tabIndex={projectId === null ? 0 : undefined} aria-label={projectId === null ? tip : undefined} className="inline-flex shrink-0 rounded-md">
          <Button
            type="button"
            variant="ghost"
            size="icon"
            data-testid={`session-source-promote-${source.id}`}
            aria-label={SESSION_SOURCE_TEXTS.promote}
            disabled={projectId === null}
            onClick={onPromote}
            className="size-8"
          >
            <FilePlus2 aria-hidden="true" className="size-4" />
          </Button>
        </span>
      </TooltipTrigger>
      <TooltipContent>{tip}</TooltipContent>
    </Tooltip>
  );
}

export function SessionSourceRow({ chatId, source, projectId, projectName, promotedDocumentId, documentHref, onOpenSource, onPromoted }: SessionSourceRowProps) {
  const [isPromoting, setPromoting] = useState(false);
  const isPromotable = isPromotableSource(source);
  return (
    <li className="flex items-center gap-1 rounded-md pr-1 hover:bg-muted/60">
      <button
        type="button"
        data-testid="session-source-row"
        data-source-id={source.id}
        onClick={() => onOpenSource(source)}
        className="flex min-w-0 flex-1 items-center gap-3 rounded-md px-3 py-2 text-left focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none"
      >
        <SessionSourceIcon source={source} />
        <span className="flex min-w-0 flex-col">
          <span className="truncate text-sm font-medium" title={source.name}>
            {source.name}
          </span>
          <span className="truncate text-xs text-muted-foreground">{sessionSourceDetail(source)}</span>
        </span>
      </button>
      {isPromotable && promotedDocumentId !== undefined && projectId !== null ? (
        <Link
          to={documentHref(projectId, documentSurfaceId(promotedDocumentId))}
          data-testid={`session-source-promoted-badge-${source.id}`}
          className="shrink-0 rounded-full border border-border px-2 py-0.5 text-xs font-medium text-foreground hover:bg-muted focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none"
        >
          {SESSION_SOURCE_TEXTS.promoted}
        </Link>
      ) : isPromotable ? (
        <PromoteButton source={source} projectId={projectId} onPromote={() => setPromoting(true)} />
      ) : null}
      {isPromoting && projectId !== null ? (
        <PromoteSourceDialog
          projectId={projectId}
          projectName={projectName}
          chatId={chatId}
          uploadId={source.id}
          fileName={source.name}
          fileBytes={source.bytes}
          onClose={() => setPromoting(false)}
          onPromoted={(documentId) => {
            onPromoted(source.id, documentId);
            setPromoting(false);
          }}
        />
      ) : null}
    </li>
  );
}
