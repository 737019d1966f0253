// The summary of where a turn's files went: a headline with the count per group that opens into the
// groups and their file cards.
import { ChevronDown, Files, Loader2 } from 'lucide-react';
import { useState } from 'react';
import { Badge, mergeClassNames } from '../../platform/ui';
import type { Upload } from '../uploads/contracts';
import type { AutomationTargetsState } from './automationTargets';
import { SentFileCard, type TurnFileMoveHandlers } from './SentFileCard';
import {
  TURN_FILES_SHOWN_PER_GROUP,
  groupTurnFiles,
  isUnboundAutomationGroup,
  turnFileGroupBinding,
  type TurnFileGroup,
} from './turnFileRules';
import type { TurnFilesTexts } from './turnFilesTexts';
import type { TurnFileMoveState } from './useTurnFileMoves';

export interface TurnFilesSummaryViewProps {
  projectId: string | null;
  files: readonly Upload[];
  texts: TurnFilesTexts;
  integrations: AutomationTargetsState;
  moves: ReadonlyMap<string, TurnFileMoveState>;
  updated: boolean;
  awaitingApproval: readonly string[];
  working: boolean;
  handlers: TurnFileMoveHandlers;
  defaultExpanded?: boolean;
}

/** The groups with pending moves held back, and per group the moves that confirmed into it. */
export function summaryGroups(files: readonly Upload[], moves: ReadonlyMap<string, TurnFileMoveState>) {
  const groups = groupTurnFiles(files, (uploadId) => {
    const move = moves.get(uploadId);
    return move && move.status !== 'confirmed' ? move.fromGroup : undefined;
  });
  const added = new Map<TurnFileGroup, number>();
  const changed = new Set<TurnFileGroup>();
  for (const move of moves.values()) {
    if (move.status !== 'confirmed') continue;
    added.set(move.toGroup, (added.get(move.toGroup) ?? 0) + 1);
    changed.add(move.toGroup);
    changed.add(move.fromGroup);
  }
  return { groups, added, changed };
}

export function TurnFilesSummaryView({ projectId, files, texts, integrations, moves, updated, awaitingApproval, working, handlers, defaultExpanded = false }: TurnFilesSummaryViewProps) {
  const [expanded, setExpanded] = useState(defaultExpanded);
  const [shownInFull, setShownInFull] = useState<ReadonlySet<TurnFileGroup>>(() => new Set());
  if (files.length === 0) return null;
  const { groups, added, changed } = summaryGroups(files, moves);
  const entries = groups.map((entry) => ({ ...entry, binding: turnFileGroupBinding(entry.files, awaitingApproval) }));

  return (
    <section id="chat-turn-files" data-updated={updated || undefined} className="mt-2 flex flex-col gap-2 rounded-lg border bg-card p-2 text-sm">
      <button
        type="button"
        id="chat-turn-files-toggle"
        aria-expanded={expanded}
        className="flex w-full items-center gap-2 rounded-md p-1 text-left focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none"
        onClick={() => setExpanded((open) => !open)}
      >
        {working ? <Loader2 className="size-4 shrink-0 animate-spin" aria-hidden="true" /> : <Files className="size-4 shrink-0" aria-hidden="true" />}
        <span className="flex min-w-0 flex-1 flex-col">
          <span className="font-medium">{working ? texts.analyzing : texts.organized(files.length)}</span>
          <span className="text-xs text-muted-foreground">
            {entries.map((entry, index) => (
              <span key={entry.group}>
                {index > 0 && ' · '}
                <span id={`chat-turn-files-count-${entry.group}`} className={mergeClassNames(changed.has(entry.group) && 'font-semibold text-foreground')}>
                  {isUnboundAutomationGroup(entry.group, entry.binding) ? texts.unboundCount(entry.files.length) : texts.count(entry.group, entry.files.length)}
                </span>
              </span>
            ))}
          </span>
        </span>
        {updated && <Badge variant="secondary">{texts.updated}</Badge>}
        <span className="sr-only">{expanded ? texts.hideDetail : texts.showDetail}</span>
        <ChevronDown className={mergeClassNames('size-4 shrink-0 transition-transform', expanded && 'rotate-180')} aria-hidden="true" />
      </button>
      {expanded &&
        entries.map((entry) => {
          const all = shownInFull.has(entry.group);
          const shown = all ? entry.files : entry.files.slice(0, TURN_FILES_SHOWN_PER_GROUP);
          const rest = entry.files.length - shown.length;
          const plus = added.get(entry.group) ?? 0;
          return (
            <div key={entry.group} id={`chat-turn-files-group-${entry.group}`} className="flex flex-col gap-1.5">
              <p className="flex flex-wrap items-center gap-1 text-xs font-medium">
                <span>
                  {`${isUnboundAutomationGroup(entry.group, entry.binding) ? texts.unboundTitle : texts.groupTitle(entry.group)} · ${String(entry.files.length)}`}
                  {entry.group === 'automation' && <span className="font-normal text-muted-foreground">{` — ${texts.automationNote(entry.binding)}`}</span>}
                </span>
                {plus > 0 && <Badge variant="secondary">{`+${String(plus)}`}</Badge>}
              </p>
              {shown.map((file) => (
                <SentFileCard key={file.uploadId} file={file} group={entry.group} move={moves.get(file.uploadId)} projectId={projectId} integrations={integrations} texts={texts} handlers={handlers} />
              ))}
              {rest > 0 && (
                <button type="button" className="self-start text-xs text-primary-ink hover:underline" onClick={() => setShownInFull((current) => new Set([...current, entry.group]))}>
                  {texts.more(rest)}
                </button>
              )}
            </div>
          );
        })}
    </section>
  );
}
