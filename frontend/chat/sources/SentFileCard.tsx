// One sent file in the turn's summary: its frame, format and rows, the state of a move, why it went
// where it went, its indexing, and where it should go.
import { FileText, Image as ImageIcon } from 'lucide-react';
import { useId } from 'react';
import { Button, TEXT_LINK_CLASSES, mergeClassNames } from '../../platform/ui';
import type { Upload } from '../uploads/contracts';
import type { AutomationTargetsState } from './automationTargets';
import { SentFileDestinationSelect } from './SentFileDestinationSelect';
import {
  fileContentType,
  fileFormatLabel,
  fileIndexProgress,
  fileIndexStatus,
  fileProfile,
  formatCompactCount,
  indexProgressPercent,
  indexingText,
  sentFileReason,
  type TurnFileDestinationChoice,
  type TurnFileGroup,
} from './turnFileRules';
import type { TurnFilesTexts } from './turnFilesTexts';
import type { TurnFileMoveState } from './useTurnFileMoves';

export interface TurnFileMoveHandlers {
  changeDestination: (file: Upload, choice: TurnFileDestinationChoice) => void;
  undo: (uploadId: string) => void;
  retry: (uploadId: string) => void;
  loadAgain: (file: Upload) => void;
}

/** The line of a move: moving, moved with undo, or failed with retry. */
export function MoveStatusLine({ uploadId, move, texts, onUndo, onRetry }: { uploadId: string; move: TurnFileMoveState; texts: TurnFilesTexts; onUndo: (uploadId: string) => void; onRetry: (uploadId: string) => void }) {
  switch (move.status) {
    case 'applying':
      return <p className="text-xs text-muted-foreground">{texts.moving(move.target)}</p>;
    case 'confirmed':
      return (
        <p className="text-xs text-muted-foreground">
          {`✓ ${texts.moved(move.shortTarget)} · `}
          <button type="button" id={move.toGroup === 'document' ? 'chat-sent-file-undo-document' : 'chat-sent-file-undo'} className={TEXT_LINK_CLASSES} onClick={() => onUndo(uploadId)}>
            {texts.undo}
          </button>
        </p>
      );
    case 'failed':
      return (
        <p className="text-xs text-destructive">
          {`${texts.moveFailed(move.fromLabel)} `}
          <button type="button" id="chat-sent-file-retry" className={TEXT_LINK_CLASSES} onClick={() => onRetry(uploadId)}>
            {texts.retry}
          </button>
        </p>
      );
    default: {
      const never: never = move.status;
      return never;
    }
  }
}

export function rowsText(file: Upload, texts: TurnFilesTexts): string | null {
  const rows = fileProfile(file)?.estimatedRows;
  return rows === undefined ? null : texts.rows(formatCompactCount(rows, texts.decimalSeparator));
}

export interface SentFileCardProps {
  file: Upload;
  group: TurnFileGroup;
  move: TurnFileMoveState | undefined;
  projectId: string | null;
  integrations: AutomationTargetsState;
  texts: TurnFilesTexts;
  handlers: TurnFileMoveHandlers;
}

export function SentFileCard({ file, group, move, projectId, integrations, texts, handlers }: SentFileCardProps) {
  const reasonId = useId();
  const applying = move?.status === 'applying';
  const state = move?.status === 'failed' || file.status === 'failed' ? 'error' : applying ? 'processing' : 'done';
  const rows = rowsText(file, texts);
  const reason = sentFileReason(file, group, texts);
  const progress = fileIndexProgress(file);
  const indexing = fileIndexStatus(file) === 'indexing' && progress?.pagesTotal !== undefined ? indexingText(file, texts) : undefined;
  const Icon = fileContentType(file)?.startsWith('image/') ? ImageIcon : FileText;
  return (
    // The frame of an attachment item: the border tells the file's state.
    <div
      data-slot="sent-file-card"
      data-state={state}
      data-upload-id={file.uploadId}
      aria-busy={applying || undefined}
      className={mergeClassNames(
        'flex w-full flex-col items-start gap-1.5 rounded-lg border border-border bg-card p-2 text-sm',
        state === 'error' && 'border-destructive',
        move?.status === 'confirmed' && 'border-primary',
      )}
    >
      <div className="flex w-full min-w-0 items-center gap-2">
        <Icon className="size-4 shrink-0 text-muted-foreground" aria-hidden="true" />
        <span className="min-w-0 flex-1 truncate font-medium" title={file.name}>
          {file.name}
        </span>
      </div>
      <p className="text-xs text-muted-foreground">{rows === null ? fileFormatLabel(file) : `${fileFormatLabel(file)} · ${rows}`}</p>
      {move && <MoveStatusLine uploadId={file.uploadId} move={move} texts={texts} onUndo={handlers.undo} onRetry={handlers.retry} />}
      {reason?.failed && <p className="text-xs text-destructive">{reason.text}</p>}
      {reason && !reason.failed && (
        <details className="text-xs text-muted-foreground">
          <summary id={reasonId} className="cursor-pointer">
            {texts.showDetail}
          </summary>
          <p aria-labelledby={reasonId}>{reason.text}</p>
        </details>
      )}
      {applying && <progress className="h-1 w-full accent-primary" aria-label={texts.moving(move.target)} />}
      {indexing !== undefined && progress?.pagesTotal !== undefined && (
        <progress className="h-1 w-full accent-primary" max={100} value={indexProgressPercent(progress.pagesDone ?? 0, progress.pagesTotal)} aria-label={`${file.name}: ${indexing}`} />
      )}
      <div className="flex w-full items-center justify-between gap-2 text-xs">
        <span className="text-muted-foreground">{texts.destinationLabel}</span>
        {group === 'already_loaded' ? (
          <Button type="button" size="sm" variant="outline" disabled={applying} onClick={() => handlers.loadAgain(file)}>
            {texts.loadAgain}
          </Button>
        ) : (
          <SentFileDestinationSelect
            file={file}
            projectId={projectId}
            integrations={integrations}
            texts={texts}
            disabled={applying}
            value={move?.value}
            onChange={(choice) => handlers.changeDestination(file, choice)}
            className="max-w-44"
          />
        )}
      </div>
    </div>
  );
}
