// The turn in progress as the chat views show it before the server has stored it: the work trace,
// a plain timeline of streamed text and tool calls, the status line and how the turn ended. Each
// stream part yields a new turn, or the very same object when the part changes nothing, so views
// can skip work by identity.
import type { AttachmentDescriptor, MessageSkill } from '../runs/agentRunTypes';
import type { StreamPart } from '../runs/streamParts';
import { extendPlainText, startPlainText, stripAgentControlBlocks, type PlainTextProgress } from './agentText';
import {
  applyPartToWorkTrace,
  finalReplyText,
  finishWorkTrace,
  normalizeActivityTarget,
  nowIso,
  settledActivityFields,
  startWorkTrace,
  type ToolActivity,
  type WorkTrace,
} from './workTrace';

export interface TimelineTextItem {
  type: 'text';
  /** rawText cleaned for display. */
  text: string;
  /** The streamed text as received; absent on items made elsewhere (a timeline kept by a view). */
  rawText?: string;
  attempt?: number;
}

export interface TimelineToolItem {
  type: 'tool';
  activity: ToolActivity;
  attempt?: number;
}

export type TimelineItem = TimelineTextItem | TimelineToolItem;

export interface LiveTurn {
  /** Absent on a turn the page opened for a send, until the run's first part arrives. */
  turnKey?: string;
  /** Highest run attempt seen. */
  attempt?: number;
  acceptedAt?: string;
  /** The current status line. */
  publicProgress?: string;
  workTrace: WorkTrace;
  timeline: TimelineItem[];
  failure?: string;
  stopped?: boolean;
  /** An external action may still finish after the stop. */
  hasExternalEffects?: boolean;
  /**
   * The user pressed Stop: the reply received so far shows whole at once, and text that still
   * arrives is not added (the stored transcript then holds what the server kept).
   */
  textFrozen?: boolean;

  // Fields the chat views add; the reducers carry them along unchanged.
  chatId?: string | null;
  userText?: string;
  invokedSkill?: MessageSkill;
  attachments?: AttachmentDescriptor[];
  annotations?: { version: 1; items: unknown[] };
  annotationPreview?: { id: string; image: unknown }[];
  /** The run failed after some reply was shown; the stored transcript is awaited. */
  awaitingTranscript?: boolean;
  /**
   * The turn is a Retry of a failed one: the failed attempt it replaces (the stored failed reply
   * after the retried message) is not shown while it runs.
   */
  replacesFailedTurn?: boolean;
}

export const RUNNING_TOOL_SUMMARY = 'Running an authorized MCP function…';

/** The turn id of activities made from the stream. */
export const LIVE_TURN_ID = 'live';

function partFields(part: StreamPart): Record<string, unknown> {
  return part as unknown as Record<string, unknown>;
}

function textOf(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

function attemptOf(value: { attempt?: number }): number {
  return typeof value.attempt === 'number' ? value.attempt : 0;
}

function partAttempt(part: StreamPart): number | undefined {
  return typeof part.attempt === 'number' ? part.attempt : undefined;
}

function sameAttempt(item: TimelineItem, attempt: number | undefined): boolean {
  return (item.attempt ?? 0) === (attempt ?? 0);
}

function isRunningTool(item: TimelineItem): item is TimelineToolItem {
  return item.type === 'tool' && item.activity.status === 'running';
}

function liveActivity(part: Record<string, unknown>, fields: Partial<ToolActivity>): ToolActivity {
  const activity: ToolActivity = {
    turnId: LIVE_TURN_ID,
    toolCallId: typeof part.toolCallId === 'string' ? part.toolCallId : '',
    toolName: typeof part.toolName === 'string' ? part.toolName : '',
    label: typeof part.label === 'string' ? part.label : '',
    status: 'running',
    ...fields,
    affectedNodeIds: [],
  };
  const target = normalizeActivityTarget(part.target);
  if (target) activity.target = target;
  return activity;
}

/**
 * The progress of each text item whose received text holds no control block and no tools tag, as
 * the delta that made it left it. Each delta of such an item costs its own length, not the
 * item's: stripping the whole received text again for every delta took the page down on a reply
 * of megabytes.
 */
const plainTextProgress = new WeakMap<TimelineTextItem, PlainTextProgress>();

/** The text item with a delta added. */
function withTextDelta(item: TimelineTextItem, delta: string): TimelineTextItem {
  // Without the received text, the shown one is what the stream said so far.
  const rawText = (item.rawText ?? item.text) + delta;
  const progress = plainTextProgress.get(item);
  const extended = progress ? extendPlainText(item.text, progress, delta) : null;
  const next: TimelineTextItem = { ...item, rawText, text: extended ? extended.shown : stripAgentControlBlocks(rawText) };
  if (extended) plainTextProgress.set(next, extended.progress);
  return next;
}

/**
 * The timeline with one stream part applied. A part of a newer attempt first drops the text and
 * the running tools of earlier attempts; finished tools stay.
 */
export function applyPartToTimeline(timeline: readonly TimelineItem[], part: StreamPart): TimelineItem[] {
  const attempt = partAttempt(part);
  const highest = timeline.reduce((max, item) => Math.max(max, item.attempt ?? 0), 0);
  const reset =
    attempt !== undefined && attempt > highest
      ? timeline.filter((item) => item.type === 'tool' && item.activity.status !== 'running')
      : [...timeline];
  const fields = partFields(part);

  switch (part.type) {
    case 'turn-started':
      return attempt === undefined ? [] : reset;
    case 'text-delta': {
      const delta = typeof fields.delta === 'string' ? fields.delta : '';
      const last = reset.at(-1);
      if (last?.type === 'text' && sameAttempt(last, attempt)) return [...reset.slice(0, -1), withTextDelta(last, delta)];
      const item: TimelineTextItem = { type: 'text', text: stripAgentControlBlocks(delta), rawText: delta };
      if (attempt !== undefined) item.attempt = attempt;
      const progress = startPlainText(delta);
      if (progress) plainTextProgress.set(item, progress);
      return [...reset, item];
    }
    case 'reasoning-delta':
      return reset;
    case 'tool-started': {
      const exists = reset.some(
        (item) => item.type === 'tool' && sameAttempt(item, attempt) && item.activity.toolCallId === fields.toolCallId,
      );
      if (exists) return reset;
      const item: TimelineToolItem = { type: 'tool', activity: liveActivity(fields, { summary: RUNNING_TOOL_SUMMARY }) };
      if (attempt !== undefined) item.attempt = attempt;
      return [...reset, item];
    }
    case 'tool-completed':
    case 'tool-failed': {
      const settled = liveActivity(fields, settledActivityFields(fields, part.type === 'tool-failed'));
      const index = reset.findLastIndex(
        (item) =>
          isRunningTool(item) &&
          sameAttempt(item, attempt) &&
          (item.activity.toolCallId ? item.activity.toolCallId === settled.toolCallId : item.activity.toolName === settled.toolName),
      );
      if (index >= 0) {
        return reset.map((item, at) => (at === index ? { ...(item as TimelineToolItem), activity: settled } : item));
      }
      const alreadySettled = reset.some(
        (item) =>
          item.type === 'tool' &&
          sameAttempt(item, attempt) &&
          item.activity.status !== 'running' &&
          item.activity.toolCallId === settled.toolCallId,
      );
      if (alreadySettled) return reset;
      const item: TimelineToolItem = { type: 'tool', activity: settled };
      if (attempt !== undefined) item.attempt = attempt;
      return [...reset, item];
    }
    case 'turn-failed': {
      const message = typeof fields.message === 'string' ? fields.message : '';
      return reset.map((item) =>
        isRunningTool(item) ? { ...item, activity: { ...item.activity, status: 'failed', summary: message } } : item,
      );
    }
    default:
      return timeline as TimelineItem[];
  }
}

function isValidTime(value: unknown): value is string {
  return typeof value === 'string' && !Number.isNaN(Date.parse(value));
}

/**
 * The next live turn after one stream part: the same object when the part is ignored (another
 * turn's non-starting part, an older attempt), null when the turn completed and is not kept.
 * keepOnComplete keeps a completed turn with its trace closed, for views that show it until the
 * stored transcript arrives.
 */
export function applyPartToLiveTurn(turn: LiveTurn | null, part: StreamPart, keepOnComplete = false): LiveTurn | null {
  const foreign = turn !== null && turn.turnKey !== undefined && part.turnKey !== turn.turnKey;
  const starting = part.type === 'turn-started' || part.type === 'mode-selected';
  if (foreign && !starting) return turn;
  const at = part.occurredAt ?? nowIso();
  // A start older than the turn on screen is a replay of an earlier turn.
  if (foreign && at < turn.workTrace.startedAt) return turn;
  // After the user's Stop no more words appear.
  if (!foreign && turn?.textFrozen === true && part.type === 'text-delta') return turn;

  const base: LiveTurn =
    turn === null || foreign
      ? { ...(part.turnKey !== undefined ? { turnKey: part.turnKey } : {}), workTrace: startWorkTrace(at), timeline: [] }
      : turn;
  const attempt = partAttempt(part);
  if (attempt !== undefined && attempt < attemptOf(base)) return turn;

  if (part.type === 'turn-completed') {
    return keepOnComplete && turn !== null ? { ...turn, workTrace: finishWorkTrace(turn.workTrace, 'completed', at) } : null;
  }

  const newAttempt = attempt !== undefined && attempt > attemptOf(base);
  let workTrace = base.workTrace;
  if (newAttempt) {
    // Close what the old attempt left running, then run on.
    const reopened: WorkTrace = { ...finishWorkTrace(workTrace, 'stopped', at), status: 'running' };
    delete reopened.completedAt;
    workTrace = reopened;
  }

  let acceptedAt = base.acceptedAt;
  if (acceptedAt === undefined && part.type === 'turn-started' && isValidTime(part.acceptedAt)) acceptedAt = part.acceptedAt;
  if (acceptedAt !== undefined && workTrace.startedAt !== acceptedAt) workTrace = { ...workTrace, startedAt: acceptedAt };

  workTrace = applyPartToWorkTrace(workTrace, part);
  const next: LiveTurn = { ...base, workTrace, timeline: applyPartToTimeline(base.timeline, part) };
  if (part.turnKey !== undefined) next.turnKey = part.turnKey;
  if (attempt !== undefined) next.attempt = attempt;
  if (acceptedAt !== undefined) next.acceptedAt = acceptedAt;

  if (part.type === 'public-progress') next.publicProgress = textOf(partFields(part).status);
  else if (newAttempt || part.type === 'text-delta' || part.type === 'tool-started' || part.type === 'turn-failed') {
    delete next.publicProgress;
  }
  if (newAttempt) {
    delete next.failure;
    delete next.stopped;
    delete next.hasExternalEffects;
  }
  if (part.type === 'turn-failed') {
    next.failure = textOf(partFields(part).message);
    next.workTrace = finishWorkTrace(next.workTrace, 'failed', at);
  }
  // A part that changed nothing (progress of other kinds, usage figures) leaves the very same turn,
  // so that views comparing by identity do not draw again.
  return turn !== null && base === turn && sameFields(next, turn) ? turn : next;
}

function sameFields(one: LiveTurn, other: LiveTurn): boolean {
  const keys = Object.keys(one) as (keyof LiveTurn)[];
  return keys.length === Object.keys(other).length && keys.every((key) => one[key] === other[key]);
}

/**
 * applyPartToLiveTurn for the project chat view: completed turns are kept, and the turn names its
 * chat (from a turn-started part) and always has a user text.
 */
export function applyWorkspaceLiveTurnEvent(turn: LiveTurn | null, part: StreamPart): LiveTurn | null {
  const next = applyPartToLiveTurn(turn, part, true);
  if (next === null || next === turn) return next;
  const startedChat = part.type === 'turn-started' && typeof part.chatId === 'string' ? part.chatId : undefined;
  return { ...next, chatId: startedChat ?? next.chatId ?? turn?.chatId ?? null, userText: next.userText ?? '' };
}

/** Whether reply text is already shown: streamed text that is not blank, or a final reply. */
export function liveTurnHasReply(turn: LiveTurn): boolean {
  return (
    turn.timeline.some((item) => item.type === 'text' && item.text.trim() !== '') ||
    finalReplyText(turn.workTrace.entries).trim() !== ''
  );
}

/**
 * null when the turn is still the optimistic one opened for a send that ended up queued or
 * refused (no run part reached it and it carries the very trace made for that send); the turn
 * otherwise.
 */
export function discardOptimisticTurn(turn: LiveTurn | null, trace: WorkTrace): LiveTurn | null {
  if (turn === null) return null;
  return turn.turnKey === undefined && turn.workTrace === trace ? null : turn;
}

/** The turn as the user's Stop leaves it: its text shown whole and added to no more. */
export function freezeLiveTurnText(turn: LiveTurn | null): LiveTurn | null {
  return turn === null || turn.textFrozen === true ? turn : { ...turn, textFrozen: true };
}

/** The turn marked as stopped by the user, its trace closed as "stopped". */
export function markLiveTurnStopped(turn: LiveTurn, hasExternalEffects = false, at: string = nowIso()): LiveTurn {
  const stopped: LiveTurn = { ...turn, stopped: true, hasExternalEffects, workTrace: finishWorkTrace(turn.workTrace, 'stopped', at) };
  delete stopped.publicProgress;
  delete stopped.failure;
  return stopped;
}
