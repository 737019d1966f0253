// The work trace of a turn: reply, summary and narrative blocks reassembled from positioned text
// deltas, and activity groups of the tools the agent called. The server stores the same record
// with the finished message. Every operation returns new records and leaves its inputs untouched,
// so views can compare records by identity. The records themselves, and what reading a stored
// turn needs of them, are in `workTraceRecords`.
import { fieldsOf } from '../../platform/records';
import { hasValidDeltaFields, hasValidTextDelta, type StreamPart, type TextDelta } from '../runs/streamParts';
import {
  nowIso,
  parseWorkSteps,
  WORK_STEPS_TOOL,
  type WorkTraceStatus,
  type BlockStatus,
  type ReplyDisposition,
  type TextSegment,
  type TextBlockBase,
  type ReplyBlock,
  type SummaryBlock,
  type NarrativeBlock,
  type TextBlock,
  type ActivityTarget,
  type WorkStep,
  type ToolActivity,
  type ActivityGroup,
  type WorkTraceEntry,
  type WorkTrace,
} from './workTraceRecords';

export { finalReplyText, nowIso, parseWorkSteps, WORK_STEPS_TOOL } from './workTraceRecords';
export type {
  WorkTraceStatus,
  BlockStatus,
  ReplyDisposition,
  ActivityStatus,
  TextSegment,
  ReplyBlock,
  SummaryBlock,
  NarrativeBlock,
  TextBlock,
  ActivityTarget,
  WorkStep,
  ToolActivity,
  ActivityGroup,
  ProgressEntry,
  WorkTraceEntry,
  WorkTrace,
} from './workTraceRecords';

/** A reply or summary delta part, checked. */
export type ReplyBlockDelta = TextDelta &
  (
    | { type: 'assistant-message'; turnKey: string; generationId: string; disposition: ReplyDisposition }
    | { type: 'provider-summary'; turnKey: string; source: string }
  );

/** A narrative delta part, checked. */
export type NarrativeDelta = TextDelta & { type: 'native-narrative'; turnKey: string; source: string };

export const UNFINISHED_ACTION_SUMMARY = 'The action did not finish.';

function textField(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** The positioned text of a part, or undefined when a field breaks its limits. */
export function parseTextDelta(part: unknown): TextDelta | undefined {
  const fields = fieldsOf(part);
  if (!hasValidTextDelta(fields)) return undefined;
  const delta: TextDelta = {
    blockId: fields.blockId as string,
    offset: fields.offset as number,
    delta: fields.delta as string,
  };
  if (fields.totalLength !== undefined) delta.totalLength = fields.totalLength as number;
  return delta;
}

/** The checked delta of a reply or summary part, or undefined. */
export function parseReplyBlockDelta(part: unknown): ReplyBlockDelta | undefined {
  const fields = fieldsOf(part);
  if (fields.type !== 'assistant-message' && fields.type !== 'provider-summary') return undefined;
  if (!hasValidDeltaFields(fields)) return undefined;
  const delta = parseTextDelta(fields) as TextDelta;
  const turnKey = fields.turnKey as string;
  return fields.type === 'assistant-message'
    ? {
        ...delta,
        type: 'assistant-message',
        turnKey,
        generationId: fields.generationId as string,
        disposition: fields.disposition as ReplyDisposition,
      }
    : { ...delta, type: 'provider-summary', turnKey, source: fields.source as string };
}

/** The checked delta of a narrative part, or undefined. */
export function parseNarrativeDelta(part: unknown): NarrativeDelta | undefined {
  const fields = fieldsOf(part);
  if (fields.type !== 'native-narrative' || !hasValidDeltaFields(fields)) return undefined;
  const delta = parseTextDelta(fields) as TextDelta;
  return { ...delta, type: 'native-narrative', turnKey: fields.turnKey as string, source: fields.source as string };
}

function segmentEnd(segment: TextSegment): number {
  return segment.offset + segment.text.length;
}

/** The longest piece a delta may carry; pieces that can overlap a range start at most this far before it. */
const MAX_DELTA_TEXT = 4096;
const MAX_BLOCK_TEXT = 65536;

/** The index of the first piece whose offset is at least the given one (pieces are sorted by offset). */
function firstPieceFrom(segments: readonly TextSegment[], offset: number): number {
  let low = 0;
  let high = segments.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if ((segments[middle]?.offset ?? 0) < offset) low = middle + 1;
    else high = middle;
  }
  return low;
}

/**
 * The block with the delta merged in, or the same block when the delta is refused: lengths that
 * disagree, text beyond the known length, an overlap whose characters differ, or a delta outside
 * the limits of positioned text. Offsets count UTF-16 code units, as JavaScript strings do.
 */
export function mergeTextDelta<Block extends TextBlockBase>(block: Block, delta: TextDelta): Block {
  const start = delta.offset;
  const end = start + delta.delta.length;
  if (!Number.isInteger(start) || start < 0 || delta.delta.length > MAX_DELTA_TEXT || end > MAX_BLOCK_TEXT) return block;
  if (block.totalLength !== undefined && delta.totalLength !== undefined && block.totalLength !== delta.totalLength) {
    return block;
  }
  if (block.totalLength !== undefined && end > block.totalLength) return block;
  // Only pieces that start within one delta's length before a point can reach past it.
  const pieces = block.segments;
  const deltaLength = delta.totalLength;
  if (deltaLength !== undefined) {
    for (let index = firstPieceFrom(pieces, deltaLength - MAX_DELTA_TEXT); index < pieces.length; index += 1) {
      if (segmentEnd(pieces[index] as TextSegment) > deltaLength) return block;
    }
  }
  let covered = false;
  for (let index = firstPieceFrom(pieces, start - MAX_DELTA_TEXT); index < pieces.length; index += 1) {
    const segment = pieces[index] as TextSegment;
    if (segment.offset >= end) break;
    if (segment.offset <= start && segmentEnd(segment) >= end) covered = true;
    const from = Math.max(start, segment.offset);
    const to = Math.min(end, segmentEnd(segment));
    if (from >= to) continue;
    const theirs = segment.text.slice(from - segment.offset, to - segment.offset);
    const ours = delta.delta.slice(from - start, to - start);
    if (theirs !== ours) return block;
  }

  const segments = [...pieces];
  let text = block.text;
  if (delta.delta !== '' && !covered) {
    // Kept sorted by offset; a piece goes after those with the same offset (arrival order).
    const at = firstPieceFrom(segments, start + 1);
    segments.splice(at, 0, { offset: start, text: delta.delta });
    // The block's text is already the contiguous run of the pieces before this one, and an
    // overlap agrees with it, so the text can only grow from here on.
    for (let index = at; index < segments.length; index += 1) {
      const segment = segments[index] as TextSegment;
      if (segment.offset > text.length) break;
      if (segmentEnd(segment) > text.length) text += segment.text.slice(text.length - segment.offset);
    }
  }
  const totalLength = delta.totalLength ?? block.totalLength;
  const status: BlockStatus = totalLength !== undefined && text.length === totalLength ? 'completed' : block.status;
  const merged: Block = { ...block, text, segments, status };
  if (totalLength !== undefined) merged.totalLength = totalLength;
  return merged;
}

/** Creates or updates a reply or summary block with a checked delta. */
export function applyReplyBlockDelta(
  block: ReplyBlock | SummaryBlock | undefined,
  part: ReplyBlockDelta,
): ReplyBlock | SummaryBlock {
  const base: ReplyBlock | SummaryBlock =
    block ??
    (part.type === 'assistant-message'
      ? {
          type: 'assistant-message',
          id: part.blockId,
          text: '',
          segments: [],
          status: 'running',
          generationId: part.generationId,
          disposition: part.disposition,
        }
      : { type: 'provider-summary', id: part.blockId, text: '', segments: [], status: 'running', source: part.source });
  if (base.type !== part.type) return base;
  if (base.type === 'assistant-message' && part.type === 'assistant-message') {
    if (base.generationId !== part.generationId) return base;
    if (base.disposition === 'intermediate' && part.disposition !== 'intermediate') return base;
    if (base.disposition === 'final' && part.disposition === 'pending') return base;
    const merged = mergeTextDelta(base, part);
    return merged === base ? base : { ...merged, disposition: part.disposition };
  }
  return mergeTextDelta(base, part);
}

/** Creates or updates a narrative block with a checked delta. */
export function applyNarrativeDelta(block: NarrativeBlock | undefined, part: NarrativeDelta): NarrativeBlock {
  const base: NarrativeBlock = block ?? {
    type: 'native-narrative',
    id: part.blockId,
    text: '',
    segments: [],
    status: 'running',
    source: part.source,
  };
  if (base.source !== part.source) return base;
  return mergeTextDelta(base, part);
}

export function startWorkTrace(startedAt: string): WorkTrace {
  return { status: 'running', startedAt, entries: [] };
}

/**
 * A target is kept only when it is usable: a file name without control characters, at most 120
 * code points and not blank; or a count of files above 0.
 */
export function normalizeActivityTarget(value: unknown): ActivityTarget | undefined {
  const fields = fieldsOf(value);
  if (fields.kind === 'file' && typeof fields.name === 'string') {
    const kept = Array.from(fields.name).filter((character) => {
      const code = character.codePointAt(0) ?? 0;
      return code > 31 && (code < 127 || code > 159);
    });
    const name = kept.slice(0, 120).join('').trim();
    return name === '' ? undefined : { kind: 'file', name };
  }
  if (fields.kind === 'files' && typeof fields.count === 'number' && Number.isInteger(fields.count) && fields.count > 0) {
    return { kind: 'files', count: fields.count };
  }
  return undefined;
}

/**
 * The work steps that count for a message: the last valid list among its successful
 * update_work_steps calls, read from the call's result or the result's structured content.
 */
export function latestWorkSteps(activities: readonly ToolActivity[]): WorkStep[] | undefined {
  let latest: WorkStep[] | undefined;
  for (const activity of activities) {
    if (activity.toolName !== WORK_STEPS_TOOL || activity.status !== 'completed') continue;
    const reported =
      activity.workSteps !== undefined
        ? activity.workSteps
        : fieldsOf(fieldsOf(activity.response).structuredContent).workSteps;
    latest = parseWorkSteps(reported) ?? latest;
  }
  return latest;
}

function isTextBlock(entry: WorkTraceEntry): entry is TextBlock {
  return entry.type === 'assistant-message' || entry.type === 'provider-summary' || entry.type === 'native-narrative';
}

function runningActivity(part: Record<string, unknown>): ToolActivity {
  const activity: ToolActivity = {
    toolCallId: textField(part.toolCallId),
    toolName: textField(part.toolName),
    label: textField(part.label),
    status: 'running',
  };
  const target = normalizeActivityTarget(part.target);
  if (target) activity.target = target;
  return activity;
}

/** The fields a tool-completed or tool-failed part gives an activity. */
export function settledActivityFields(part: Record<string, unknown>, failed: boolean): Partial<ToolActivity> {
  const fields: Partial<ToolActivity> = {
    label: textField(part.label),
    status: failed ? 'failed' : 'completed',
    summary: textField(part.summary),
  };
  if (failed) {
    if (typeof part.errorCode === 'string') fields.errorCode = part.errorCode;
    if (typeof part.nextAction === 'string') fields.nextAction = part.nextAction;
    if (typeof part.supportReference === 'string') fields.supportReference = part.supportReference;
  } else {
    if (part.response !== undefined) fields.response = part.response;
    if (part.workSteps !== undefined) fields.workSteps = part.workSteps;
    if (part.stepProgress !== undefined) fields.stepProgress = part.stepProgress;
  }
  return fields;
}

function applyToolStarted(trace: WorkTrace, part: Record<string, unknown>): WorkTrace {
  const activity = runningActivity(part);
  const last = trace.entries.at(-1);
  if (last?.type === 'activity-group') {
    if (last.activities.some((existing) => existing.toolCallId === activity.toolCallId)) return trace;
    const group: ActivityGroup = { ...last, activities: [...last.activities, activity] };
    return { ...trace, entries: [...trace.entries.slice(0, -1), group] };
  }
  const group: ActivityGroup = { type: 'activity-group', id: `activity-${trace.entries.length + 1}`, activities: [activity] };
  return { ...trace, entries: [...trace.entries, group] };
}

function applyToolSettled(trace: WorkTrace, part: Record<string, unknown>, failed: boolean): WorkTrace {
  const toolCallId = textField(part.toolCallId);
  const holds = (entry: WorkTraceEntry): boolean =>
    entry.type === 'activity-group' && entry.activities.some((activity) => activity.toolCallId === toolCallId);
  let groupIndex = trace.entries.findLastIndex(holds);
  if (groupIndex < 0) {
    trace = applyToolStarted(trace, part);
    groupIndex = trace.entries.findLastIndex(holds);
    if (groupIndex < 0) return trace;
  }
  const settled = settledActivityFields(part, failed);
  const target = normalizeActivityTarget(part.target);
  const entries = trace.entries.map((entry, index): WorkTraceEntry => {
    if (index === groupIndex && entry.type === 'activity-group') {
      const activities = [...entry.activities];
      const at = activities.findLastIndex((activity) => activity.toolCallId === toolCallId);
      const current = activities[at];
      if (current === undefined) return entry;
      const updated: ToolActivity = { ...current, ...settled };
      if (target) updated.target = target;
      activities[at] = updated;
      return { ...entry, activities };
    }
    // A tool result ends the narrative or summary that led up to it.
    if ((entry.type === 'native-narrative' || entry.type === 'provider-summary') && entry.status === 'running') {
      return { ...entry, status: 'interrupted' };
    }
    return entry;
  });
  return { ...trace, entries };
}

function applyReplyOrSummary(trace: WorkTrace, delta: ReplyBlockDelta): WorkTrace {
  let entries = trace.entries;
  if (delta.type === 'assistant-message') {
    // A new generation cuts off the pending text of earlier ones.
    entries = entries.map((entry) =>
      entry.type === 'assistant-message' && entry.disposition === 'pending' && entry.generationId !== delta.generationId
        ? { ...entry, status: 'interrupted' }
        : entry,
    );
  }
  const index = entries.findIndex((entry) => entry.type === delta.type && entry.id === delta.blockId);
  if (index < 0) return { ...trace, entries: [...entries, applyReplyBlockDelta(undefined, delta)] };
  const block = applyReplyBlockDelta(entries[index] as ReplyBlock | SummaryBlock, delta);
  return { ...trace, entries: entries.map((entry, at) => (at === index ? block : entry)) };
}

function applyNarrative(trace: WorkTrace, delta: NarrativeDelta): WorkTrace {
  const index = trace.entries.findIndex((entry) => entry.type === 'native-narrative' && entry.id === delta.blockId);
  if (index < 0) return { ...trace, entries: [...trace.entries, applyNarrativeDelta(undefined, delta)] };
  const block = applyNarrativeDelta(trace.entries[index] as NarrativeBlock, delta);
  return { ...trace, entries: trace.entries.map((entry, at) => (at === index ? block : entry)) };
}

/** The trace with one stream part applied; the same trace when the part does not concern it. */
export function applyPartToWorkTrace(trace: WorkTrace, part: StreamPart): WorkTrace {
  const fields = part as unknown as Record<string, unknown>;
  switch (part.type) {
    case 'turn-completed': {
      const finished = finishWorkTrace(trace, 'completed', part.occurredAt ?? nowIso());
      return typeof part.stopReason === 'string' ? { ...finished, stopReason: part.stopReason } : finished;
    }
    case 'assistant-message':
    case 'provider-summary': {
      const delta = parseReplyBlockDelta(part);
      return delta ? applyReplyOrSummary(trace, delta) : trace;
    }
    case 'native-narrative': {
      const delta = parseNarrativeDelta(part);
      return delta ? applyNarrative(trace, delta) : trace;
    }
    case 'tool-started':
      return applyToolStarted(trace, fields);
    case 'tool-completed':
      return applyToolSettled(trace, fields, false);
    case 'tool-failed':
      return applyToolSettled(trace, fields, true);
    case 'reasoning-delta':
    case 'turn-started':
    case 'mode-selected':
    case 'public-progress':
    case 'text-delta':
    case 'turn-failed':
    case 'client-action':
    case 'plan-updated':
    case 'approval-updated':
    case 'task-updated':
    case 'context-usage':
    case 'context-compaction-started':
    case 'context-compaction-completed':
    case 'context-compaction-failed':
    case 'context-budget-blocked':
      return trace;
    default:
      // Parts of types the client does not know reach here at run time and change nothing.
      return trace;
  }
}

/**
 * The trace closed with a status: text still arriving is cut off (pending replies too, since they
 * never became an answer) and activities still running count as failed.
 */
export function finishWorkTrace(trace: WorkTrace, status: WorkTraceStatus, completedAt: string): WorkTrace {
  const entries = trace.entries.map((entry): WorkTraceEntry => {
    if (entry.type === 'assistant-message') {
      return entry.status === 'running' || entry.disposition === 'pending' ? { ...entry, status: 'interrupted' } : entry;
    }
    if (entry.type === 'native-narrative' || entry.type === 'provider-summary') {
      return entry.status === 'running' ? { ...entry, status: 'interrupted' } : entry;
    }
    if (entry.type === 'activity-group' && entry.activities.some((activity) => activity.status === 'running')) {
      return {
        ...entry,
        activities: entry.activities.map((activity) =>
          activity.status === 'running'
            ? { ...activity, status: 'failed', summary: activity.summary || UNFINISHED_ACTION_SUMMARY }
            : activity,
        ),
      };
    }
    return entry;
  });
  return { ...trace, status, completedAt, entries };
}

/** Whether the trace shows anything of its own: text in a block or at least one activity. */
export function workTraceHasContent(trace: WorkTrace): boolean {
  return trace.entries.some((entry) =>
    isTextBlock(entry) ? entry.text.trim() !== '' : entry.type === 'activity-group' && entry.activities.length > 0,
  );
}
