// The batch files of an approval: which are listed (a file moved away from its first destination
// is left out), which are kept, and the one-line summary of a uniform batch.
import type { TurnFile } from '../sources/useTurnFiles';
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

/** A count in a few characters: as is below 1,000, thousands with "k", millions with "M" (one decimal below 10). */
export function formatCompactCount(value: number, decimalSeparator: string): string {
  if (value < 1_000) return String(value);
  if (value < 1_000_000) {
    const thousands = Math.round(value / 1_000);
    return thousands < 1_000 ? `${String(thousands)}k` : '1M';
  }
  const millions = value / 1_000_000;
  if (millions < 10) {
    const rounded = Math.round(millions * 10) / 10;
    if (rounded < 10) return `${rounded.toFixed(1).replace('.', decimalSeparator)}M`;
  }
  return `${String(Math.round(millions))}M`;
}

/** The range in short months, read in UTC; none when an end is not a date. */
export function formatBatchDateRange(min: string, max: string, months: readonly string[]): string | null {
  const start = new Date(min);
  const end = new Date(max);
  if (Number.isNaN(start.getTime()) || Number.isNaN(end.getTime())) return null;
  const endText = `${months[end.getUTCMonth()] ?? ''} ${String(end.getUTCFullYear())}`;
  const sameYear = start.getUTCFullYear() === end.getUTCFullYear();
  if (sameYear && start.getUTCMonth() === end.getUTCMonth()) return endText;
  const startText = sameYear ? (months[start.getUTCMonth()] ?? '') : `${months[start.getUTCMonth()] ?? ''} ${String(start.getUTCFullYear())}`;
  return `${startText} → ${endText}`;
}

/** The summary line of a uniform batch of more than one listed file; null when the list shows instead. */
export function batchSummary(listed: readonly AgentAuthorizationBatchFile[], turnFiles: ReadonlyMap<string, TurnFile>, texts: Pick<ChatActivityTexts, 'turnFiles'>['turnFiles']): string | null {
  if (listed.length < 2) return null;
  const [first] = listed;
  if (!first || listed.some((file) => file.automationId !== first.automationId || file.nodeId !== first.nodeId || file.event !== first.event)) return null;
  const known = listed.map((file) => turnFiles.get(file.uploadId));
  const everyKnown = known.every((file): file is TurnFile => file !== undefined);
  const kinds = new Set(known.map((file) => file?.kind));
  const [kind] = kinds;
  const kindName = everyKnown && kinds.size === 1 && kind !== undefined ? texts.kindPlural(kind) : undefined;
  const parts = [kindName !== undefined ? texts.batchOfKind(listed.length, kindName) : texts.batchFiles(listed.length)];
  if (everyKnown) {
    const ranges = known.map((file) => file.dateRange);
    if (ranges.every((range) => range !== undefined)) {
      const min = ranges.map((range) => range.min).reduce((a, b) => (Date.parse(b) < Date.parse(a) ? b : a));
      const max = ranges.map((range) => range.max).reduce((a, b) => (Date.parse(b) > Date.parse(a) ? b : a));
      const range = formatBatchDateRange(min, max, texts.months);
      if (range !== null) parts.push(range);
    }
    const rows = known.map((file) => file.estimatedRows);
    if (rows.every((count) => count !== undefined)) parts.push(texts.rows(formatCompactCount(rows.reduce((sum, count) => sum + count, 0), texts.decimalSeparator)));
  }
  return parts.join(' · ');
}
