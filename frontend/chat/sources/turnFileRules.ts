// Pure rules over the files a turn sent: which group each went to, the value and request body of a
// destination, whether a turn gets the summary, how labels, counts and date ranges read, and the
// summary figures of an approval's batch. Server fields are read leniently: a field of the wrong
// type counts as absent.
import type { Upload, UploadDestinationBody } from '../uploads/contracts';

export const TURN_FILE_GROUPS = ['automation', 'document', 'context', 'pending', 'already_loaded'] as const;
export type TurnFileGroup = (typeof TURN_FILE_GROUPS)[number];
export const TURN_FILE_GROUP_ORDER: readonly TurnFileGroup[] = TURN_FILE_GROUPS;
/** Destinations a user can move a file to, besides any automation input. */
export const TURN_FILE_TARGETS = ['document', 'context', 'pending'] as const;
export type TurnFileTarget = (typeof TURN_FILE_TARGETS)[number];
export const TURN_FILES_SHOWN_PER_GROUP = 2;

export type TurnFileDestinationChoice =
  | { kind: 'automation'; automationId: string | null; nodeId: string; label: string }
  | { kind: 'document'; path: string }
  | { kind: 'context' }
  | { kind: 'pending' };

export interface FileAutomation {
  automationId?: string;
  nodeId?: string;
  label?: string;
  event?: string;
  alreadyLoaded: boolean;
}

export interface FileProfile {
  format?: string;
  detectedContentType?: string;
  partial: boolean;
  pages?: number;
  estimatedRows?: number;
  dateRange?: { min: string; max: string };
}

type Fields = Record<string, unknown>;
const isFields = (value: unknown): value is Fields => typeof value === 'object' && value !== null && !Array.isArray(value);
const text = (value: unknown): string | undefined => (typeof value === 'string' ? value : undefined);
const count = (value: unknown): number | undefined => (typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : undefined);

export function fileAutomation(file: Upload): FileAutomation | null {
  const value = file.automation;
  if (!isFields(value)) return null;
  return { automationId: text(value.automationId), nodeId: text(value.nodeId), label: text(value.label), event: text(value.event), alreadyLoaded: value.alreadyLoaded === true };
}

export function fileDestinationRef(file: Upload): { automationId?: string; nodeId?: string } | null {
  const value = file.destinationRef;
  return isFields(value) ? { automationId: text(value.automationId), nodeId: text(value.nodeId) } : null;
}

export function fileProfile(file: Upload): FileProfile | null {
  const value = file.profile;
  if (!isFields(value)) return null;
  const tabular = isFields(value.tabular) ? value.tabular : null;
  const range = tabular && isFields(tabular.dateRange) ? tabular.dateRange : null;
  const min = text(range?.min);
  const max = text(range?.max);
  return {
    format: text(value.format),
    detectedContentType: text(value.detectedContentType),
    partial: value.partial === true,
    pages: count(value.pages),
    estimatedRows: count(tabular?.estimatedRows),
    dateRange: min !== undefined && max !== undefined ? { min, max } : undefined,
  };
}

export function fileIndexProgress(file: Upload): { pagesDone?: number; pagesTotal?: number } | null {
  const value = file.indexProgress;
  return isFields(value) ? { pagesDone: count(value.pagesDone), pagesTotal: count(value.pagesTotal) } : null;
}

export function fileKind(file: Upload): string | undefined {
  const judgments = file.judgments;
  return isFields(judgments) && isFields(judgments.kind) ? text(judgments.kind.value) : undefined;
}

export const fileDestinationReason = (file: Upload): string | undefined => text(file.destinationReason);
export const fileIndexStatus = (file: Upload): string | undefined => text(file.indexStatus);
export const fileAssetPath = (file: Upload): string | undefined => text(file.assetPath);

export function turnFileGroup(file: Upload): TurnFileGroup {
  if (fileAutomation(file)?.alreadyLoaded) return 'already_loaded';
  switch (file.destination) {
    case 'automation_input':
      return 'automation';
    case 'document':
      return 'document';
    case 'context':
      return 'context';
    default:
      return 'pending';
  }
}

export function turnFileGroupKey(file: Upload): string {
  const group = turnFileGroup(file);
  return group === 'automation' || group === 'already_loaded' ? `${group}:${fileAutomation(file)?.nodeId ?? ''}` : group;
}

export function automationDestinationValue(automationId: string | null | undefined, nodeId: string): string {
  return `automation:${automationId ?? ''}:${nodeId}`;
}

/** The node id of the file's automation input, else of the input it asked for. */
export function fileNodeId(file: Upload): string | undefined {
  return fileAutomation(file)?.nodeId ?? fileDestinationRef(file)?.nodeId;
}

export function turnFileDestinationValue(file: Upload): string {
  if (turnFileGroup(file) === 'automation' || file.destination === 'automation_input') {
    const nodeId = fileNodeId(file);
    return nodeId === undefined ? 'automation' : automationDestinationValue(fileAutomation(file)?.automationId, nodeId);
  }
  return file.destination ?? '';
}

export function destinationRequest(choice: TurnFileDestinationChoice): UploadDestinationBody {
  switch (choice.kind) {
    case 'document':
      return { destination: 'document', documentPath: choice.path };
    case 'context':
    case 'pending':
      return { destination: choice.kind };
    case 'automation':
      return choice.automationId ? { destination: 'automation_input', automationId: choice.automationId, nodeId: choice.nodeId } : { destination: 'automation_input', nodeId: choice.nodeId };
    default: {
      const never: never = choice;
      return never;
    }
  }
}

/** The body that puts the file back where it is now. */
export function currentDestinationRequest(file: Upload): UploadDestinationBody {
  if (file.destination !== 'automation_input') return { destination: file.destination ?? '' };
  const automation = fileAutomation(file);
  const ref = fileDestinationRef(file);
  const body: { destination: 'automation_input'; automationId?: string; nodeId?: string } = { destination: 'automation_input' };
  const automationId = automation?.automationId ?? ref?.automationId;
  const nodeId = automation?.nodeId ?? ref?.nodeId;
  if (automationId !== undefined) body.automationId = automationId;
  if (nodeId !== undefined) body.nodeId = nodeId;
  return body;
}

/** A turn gets the summary with two or more files that went to different places or need a look. */
export function needsTurnFilesSummary(files: readonly Upload[]): boolean {
  if (files.length < 2) return false;
  if (new Set(files.map(turnFileGroupKey)).size > 1) return true;
  return files.some(
    (file) =>
      file.destination === 'document' ||
      file.destination === 'pending' ||
      fileAutomation(file)?.alreadyLoaded === true ||
      file.status === 'failed' ||
      fileIndexStatus(file) === 'index_failed',
  );
}

export interface TurnFileGroupEntry {
  group: TurnFileGroup;
  files: Upload[];
}

/** Non-empty groups in display order; `override` keeps a file in another group (a move not yet confirmed). */
export function groupTurnFiles(files: readonly Upload[], override: (uploadId: string) => TurnFileGroup | undefined = () => undefined): TurnFileGroupEntry[] {
  const byGroup = new Map<TurnFileGroup, Upload[]>();
  for (const file of files) {
    const group = override(file.uploadId) ?? turnFileGroup(file);
    byGroup.set(group, [...(byGroup.get(group) ?? []), file]);
  }
  return TURN_FILE_GROUP_ORDER.flatMap((group) => {
    const grouped = byGroup.get(group);
    return grouped ? [{ group, files: grouped }] : [];
  });
}

export type TurnFileGroupBinding = 'approval' | 'bound' | 'unbound';

export function turnFileGroupBinding(files: readonly Upload[], awaitingApproval: readonly string[]): TurnFileGroupBinding {
  if (files.some((file) => awaitingApproval.includes(file.uploadId))) return 'approval';
  if (files.some((file) => fileAutomation(file)?.nodeId !== undefined)) return 'bound';
  return 'unbound';
}

export function isUnboundAutomationGroup(group: TurnFileGroup, binding: TurnFileGroupBinding): boolean {
  return group === 'automation' && binding === 'unbound';
}

const FORMAT_LABELS: Readonly<Record<string, string>> = { xlsx: 'XLS', xlsm: 'XLS', docx: 'DOC', pptx: 'PPT', markdown: 'MD', jpeg: 'JPG', ndjson: 'JSON' };
const formatLabel = (format: string) => FORMAT_LABELS[format] ?? format.slice(0, 4).toUpperCase();

export function fileFormatLabel(file: Pick<Upload, 'name'> & Partial<Upload>): string {
  const dot = file.name.lastIndexOf('.');
  if (dot >= 0) {
    const extension = file.name.slice(dot + 1).trim().toLowerCase();
    if (/^[a-z0-9]{1,8}$/.test(extension)) return formatLabel(extension);
  }
  const format = fileProfile(file as Upload)?.format;
  return format !== undefined && format !== '' && format !== 'unknown' ? formatLabel(format) : 'FILE';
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

export function indexProgressPercent(done: number, total: number): number {
  return total > 0 ? Math.min(100, Math.floor((done / total) * 100)) : 0;
}

/** What a file's reason and indexing texts need. */
export interface TurnFileReasonTexts {
  alreadyLoadedReason: (label: string) => string;
  groupTitleAutomation: string;
  indexing: (done: number) => string;
  indexingOf: (done: number, total: number) => string;
}

export function indexingText(file: Upload, texts: Pick<TurnFileReasonTexts, 'indexing' | 'indexingOf'>): string | undefined {
  if (fileIndexStatus(file) !== 'indexing') return undefined;
  const progress = fileIndexProgress(file);
  const done = progress?.pagesDone ?? 0;
  return progress?.pagesTotal !== undefined ? texts.indexingOf(done, progress.pagesTotal) : texts.indexing(done);
}

/** The failure of a failed file, else where and why it went plus its indexing; none without parts. */
export function sentFileReason(file: Upload, group: TurnFileGroup, texts: TurnFileReasonTexts): { text: string; failed: boolean } | null {
  if (file.status === 'failed' && file.failure?.message) return { text: file.failure.message, failed: true };
  const parts: string[] = [];
  if (group === 'already_loaded') {
    const automation = fileAutomation(file);
    parts.push(texts.alreadyLoadedReason(automation?.label ?? automation?.nodeId ?? texts.groupTitleAutomation));
  } else {
    const reason = fileDestinationReason(file);
    if (reason) parts.push(reason);
  }
  const indexing = indexingText(file, texts);
  if (indexing !== undefined) parts.push(indexing);
  return parts.length === 0 ? null : { text: parts.join(' · '), failed: false };
}

/** Size, pages and rows of a file, the size's decimal point in the language's form. */
export function sentFileDetailLine(
  file: Upload,
  texts: { pages: (pages: number) => string; rows: (rows: string) => string; decimalSeparator: string },
  formatBytes: (bytes: number) => string,
): string {
  const profile = fileProfile(file);
  const parts = [formatBytes(file.size).replace('.', texts.decimalSeparator)];
  if (profile?.pages !== undefined) parts.push(texts.pages(profile.pages));
  if (profile?.estimatedRows !== undefined) parts.push(texts.rows(formatCompactCount(profile.estimatedRows, texts.decimalSeparator)));
  return parts.join(' · ');
}

export type SentFileReading = 'byPages' | 'whole' | null;

export function sentFileReading(file: Upload): SentFileReading {
  const status = fileIndexStatus(file);
  if (status === 'indexing' || status === 'indexed') return 'byPages';
  const profile = fileProfile(file);
  return profile !== null && !profile.partial ? 'whole' : null;
}

export function fileContentType(file: Upload): string | undefined {
  return file.contentType ?? fileProfile(file)?.detectedContentType;
}

// What the approval dock reads of a turn file.
export interface TurnFile {
  uploadId: string;
  /** Where the file went: "automation_input", "document", "context", "pending", … */
  destination: string;
  /** The judged document kind, when one was judged. */
  kind?: string;
  /** The tabular date range, as ISO dates. */
  dateRange?: { min: string; max: string };
  estimatedRows?: number;
}

export function turnFileSummary(file: Upload): TurnFile {
  const profile = fileProfile(file);
  const summary: TurnFile = { uploadId: file.uploadId, destination: file.destination ?? '' };
  const kind = fileKind(file);
  if (kind !== undefined) summary.kind = kind;
  if (profile?.dateRange) summary.dateRange = profile.dateRange;
  if (profile?.estimatedRows !== undefined) summary.estimatedRows = profile.estimatedRows;
  return summary;
}

/** The judged kind when every file has the same one. */
export function batchDocumentKind(files: readonly TurnFile[]): string | undefined {
  const kinds = new Set(files.map((file) => file.kind));
  const [kind] = kinds;
  return kinds.size === 1 ? kind : undefined;
}

/** The sum of the estimated rows when every file has an estimate. */
export function batchRowCount(files: readonly TurnFile[]): number | undefined {
  const rows = files.map((file) => file.estimatedRows);
  return files.length > 0 && rows.every((value) => value !== undefined) ? rows.reduce((sum, value) => sum + value, 0) : undefined;
}

/** The earliest start and latest end when every file has a date range. */
export function batchDateRange(files: readonly TurnFile[]): { min: string; max: string } | undefined {
  const ranges = files.map((file) => file.dateRange);
  if (files.length === 0 || !ranges.every((range) => range !== undefined)) return undefined;
  const min = ranges.map((range) => range.min).reduce((a, b) => (Date.parse(b) < Date.parse(a) ? b : a));
  const max = ranges.map((range) => range.max).reduce((a, b) => (Date.parse(b) > Date.parse(a) ? b : a));
  return { min, max };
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
