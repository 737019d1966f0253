// The batch files of an approval: which are listed (a file moved away from its first destination
// is left out), which are kept, and the one-line summary of a uniform batch.
import { batchDateRange, batchDocumentKind, batchRowCount, formatBatchDateRange, formatCompactCount, type TurnFile } from '../sources/turnFileRules';
import type { ChatActivityTexts } from '../thread/chatActivityTexts';
import { batchFileKey, type AgentAuthorizationBatchFile } from './agentAuthorization';

const AUTOMATION_INPUT = 'automation_input';

/** Moved away: its turn file exists, its first destination is known, and it now lies elsewhere than there or the automation's input. */
export function isMovedAway(file: AgentAuthorizationBatchFile, turnFiles: ReadonlyMap<string, TurnFile>, firstDestinations: ReadonlyMap<string, string>): boolean {
  const current = turnFiles.get(file.uploadId)?.destination;
  const first = firstDestinations.get(file.uploadId);
  return current !== undefined && first !== undefined && current !== AUTOMATION_INPUT && current !== first;
}

export interface BatchSelection {
  listed: AgentAuthorizationBatchFile[];
  kept: AgentAuthorizationBatchFile[];
  /** Some of the batch are not kept: the approval names the kept ones. */
  partial: boolean;
}

export function batchSelection(
  batch: readonly AgentAuthorizationBatchFile[],
  turnFiles: ReadonlyMap<string, TurnFile>,
  firstDestinations: ReadonlyMap<string, string>,
  unchecked: ReadonlySet<string>,
): BatchSelection {
  const listed = batch.filter((file) => !isMovedAway(file, turnFiles, firstDestinations));
  const kept = listed.filter((file) => !unchecked.has(batchFileKey(file)));
  return { listed, kept, partial: kept.length < batch.length };
}

/** The summary line of a uniform batch of more than one listed file; null when the list shows instead. */
export function batchSummary(listed: readonly AgentAuthorizationBatchFile[], turnFiles: ReadonlyMap<string, TurnFile>, texts: Pick<ChatActivityTexts, 'turnFiles'>['turnFiles']): string | null {
  if (listed.length < 2) return null;
  const [first] = listed;
  if (!first || listed.some((file) => file.automationId !== first.automationId || file.nodeId !== first.nodeId || file.event !== first.event)) return null;
  const known = listed.map((file) => turnFiles.get(file.uploadId));
  const everyKnown = known.every((file): file is TurnFile => file !== undefined);
  const kind = everyKnown ? batchDocumentKind(known) : undefined;
  const kindName = kind !== undefined ? texts.kindPlural(kind) : undefined;
  const parts = [kindName !== undefined ? texts.batchOfKind(listed.length, kindName) : texts.batchFiles(listed.length)];
  if (everyKnown) {
    const range = batchDateRange(known);
    const rangeText = range ? formatBatchDateRange(range.min, range.max, texts.months) : null;
    if (rangeText !== null) parts.push(rangeText);
    const rows = batchRowCount(known);
    if (rows !== undefined) parts.push(texts.rows(formatCompactCount(rows, texts.decimalSeparator)));
  }
  return parts.join(' · ');
}
