// What the thread shows, worked out from its messages: where the action bar goes, whether the
// working footer shows and what it says, how a turn's parts are grouped, the labels of work traces
// and the states of tool lines, and the texts under a user's message. Pure functions of their arguments.
import { formatMonthDayTime, toSupportedLanguage } from '../../platform/i18n';
import type { DisplayMessage, DisplayPart, DisplayStatus, ToolCallPart } from '../messages/displayMessage';
import type { MessageSkill } from '../runs/agentRunTypes';
import type { WorkTrace } from '../turns/workTrace';
import type { ThreadMessage } from '../runtime/agentChatRuntime';

/** A user message that answers an agent's question; the thread skips it when it looks for neighbours. */
export function isReceiptMessage(message: DisplayMessage): boolean {
  return message.role === 'user' && message.metadata.custom.decisionReceipt === true;
}

/**
 * Whether the message closes a run of assistant messages: the next message that is not a receipt
 * is a user message, or there is none.
 */
export function closesAssistantRun(messages: readonly DisplayMessage[], index: number): boolean {
  if (messages[index]?.role !== 'assistant') return false;
  for (let next = index + 1; next < messages.length; next += 1) {
    const message = messages[next];
    if (!message || isReceiptMessage(message)) continue;
    return message.role === 'user';
  }
  return true;
}

/**
 * For every message, the id of the first assistant message of the run of assistant messages that
 * holds it (receipts skipped), in one pass over the thread.
 */
export function firstAssistantsOfTurns(messages: readonly DisplayMessage[]): ReadonlyMap<string, string> {
  const firsts = new Map<string, string>();
  let runFirst: string | null = null;
  for (const message of messages) {
    firsts.set(message.id, runFirst ?? message.id);
    if (isReceiptMessage(message)) continue;
    runFirst = message.role === 'assistant' ? (runFirst ?? message.id) : null;
  }
  return firsts;
}

function isBlank(text: string): boolean {
  return text.trim() === '';
}

/** Whether a part counts as work shown in a trace: text, reasoning, a tool call or a narrative. */
function isTraceContent(part: DisplayPart): boolean {
  switch (part.type) {
    case 'text':
    case 'reasoning':
      return !isBlank(part.text);
    case 'data':
      return !isBlank(part.data.text);
    case 'tool-call':
      return true;
    default: {
      const unknownPart: never = part;
      return Boolean(unknownPart);
    }
  }
}

/** The work trace of the message's source record. */
export function workTraceOf(message: ThreadMessage): WorkTrace | undefined {
  return message.sources[0]?.workTrace;
}

/** Whether the message shows its parts inside a work trace view. */
export function showsWorkTrace(message: ThreadMessage): boolean {
  return workTraceOf(message) !== undefined && message.display.content.some(isTraceContent);
}

/** Whether the current run (back to the last user message) already shows a work trace. */
export function currentRunShowsWorkTrace(messages: readonly ThreadMessage[]): boolean {
  for (let index = messages.length - 1; index >= 0; index -= 1) {
    const message = messages[index];
    if (!message || message.display.role === 'user') return false;
    if (showsWorkTrace(message)) return true;
  }
  return false;
}

export type IndicatorText = 'reconnecting' | 'preparing' | 'working';

export interface WorkingFooter {
  visible: boolean;
  /** The text beside the dot, or null when a trace already shows the work. */
  text: IndicatorText | null;
  label: IndicatorText;
}

export function workingFooter(messages: readonly ThreadMessage[], isRunning: boolean, isReconnecting: boolean): WorkingFooter {
  const last = messages.at(-1)?.display;
  const lastRuns = last?.role === 'assistant' && last.status?.type === 'running';
  const visible = messages.length > 0 && last?.status?.type !== 'incomplete' && (isRunning || lastRuns);
  const traced = currentRunShowsWorkTrace(messages);
  const spoken: IndicatorText = isReconnecting ? 'reconnecting' : 'preparing';
  return { visible, text: traced ? null : spoken, label: isReconnecting ? 'reconnecting' : traced ? 'working' : 'preparing' };
}

/** Whole seconds with "s" under a minute (42s), else minutes and two-digit seconds (3m 05s). */
export function formatElapsed(milliseconds: number): string {
  const seconds = Math.max(0, Math.floor(Number.isFinite(milliseconds) ? milliseconds / 1000 : 0));
  if (seconds < 60) return `${seconds}s`;
  return `${Math.floor(seconds / 60)}m ${String(seconds % 60).padStart(2, '0')}s`;
}

export type TraceLabel =
  | { kind: 'reconnecting' }
  | { kind: 'status'; status: WorkTrace['status']; elapsed: string; failed: boolean };

export function workTraceLabel(trace: WorkTrace, now: number, isReconnecting: boolean): TraceLabel {
  if (trace.status === 'running' && isReconnecting) return { kind: 'reconnecting' };
  const started = Date.parse(trace.startedAt);
  let duration = 0;
  if (trace.status === 'running') duration = now - started;
  else if (trace.completedAt !== undefined) duration = Date.parse(trace.completedAt) - started;
  return { kind: 'status', status: trace.status, elapsed: formatElapsed(duration), failed: trace.status === 'failed' };
}

/** Whether a trace has something to open: a tool call, a narrative or reasoning text. */
export function traceHasDetails(parts: readonly DisplayPart[]): boolean {
  return parts.some(
    (part) => part.type === 'tool-call' || (part.type === 'data' && !isBlank(part.data.text)) || (part.type === 'reasoning' && !isBlank(part.text)),
  );
}

export type PartGroup =
  | { kind: 'reasoning'; key: string; parts: Extract<DisplayPart, { type: 'reasoning' }>[]; last: boolean }
  | { kind: 'tools'; key: string; parts: ToolCallPart[]; last: boolean }
  | { kind: 'narrative'; key: string; part: Extract<DisplayPart, { type: 'data' }>; last: boolean };

/**
 * The parts other than text, in order, with consecutive reasoning parts in one group and
 * consecutive tool calls in one group. `last` marks the group that ends the message's parts.
 */
export function groupParts(parts: readonly DisplayPart[]): PartGroup[] {
  const groups: PartGroup[] = [];
  const lastIndex = parts.length - 1;
  parts.forEach((part, index) => {
    const previous = groups.at(-1);
    const last = index === lastIndex;
    if (part.type === 'reasoning') {
      if (previous?.kind === 'reasoning' && parts[index - 1]?.type === 'reasoning') {
        previous.parts.push(part);
        previous.last = last;
      } else groups.push({ kind: 'reasoning', key: `reasoning-${index}`, parts: [part], last });
    } else if (part.type === 'tool-call') {
      if (previous?.kind === 'tools' && parts[index - 1]?.type === 'tool-call') {
        previous.parts.push(part);
        previous.last = last;
      } else groups.push({ kind: 'tools', key: `tools-${part.toolCallId}`, parts: [part], last });
    } else if (part.type === 'data') {
      groups.push({ kind: 'narrative', key: `narrative-${index}`, part, last });
    }
  });
  return groups;
}

export type ToolPartState = 'running' | 'completed' | 'failed' | 'stopped';

/** A tool line's state, by the first rule that applies, given its message's status. */
export function toolPartState(part: ToolCallPart, status: DisplayStatus | undefined): ToolPartState {
  const withoutResult = part.result === undefined;
  if (withoutResult && status?.type === 'incomplete' && status.reason === 'cancelled') return 'stopped';
  if (part.isError || (withoutResult && status?.type === 'incomplete')) return 'failed';
  if (withoutResult) return 'running';
  return 'completed';
}

/** The text parts of a message joined as one text (what copying the message copies). */
export function messageText(message: DisplayMessage): string {
  return message.content
    .flatMap((part) => (part.type === 'text' && !isBlank(part.text) ? [part.text] : []))
    .join('\n\n');
}

/** The element id of an assistant message: "message-" and its source record's id, URL-encoded. */
export function messageElementId(sourceId: string): string {
  return `message-${encodeURIComponent(sourceId)}`;
}

export interface UserBubble {
  skill: { id: string; name: string } | null;
  showText: boolean;
}

/** The invoked skill's chip, and the text unless it is only "/" and the skill's name. */
export function userBubble(text: string, skill: MessageSkill | undefined): UserBubble {
  if (!skill) return { skill: null, showText: text.trim() !== '' };
  const name = skill.name !== undefined && skill.name !== '' ? skill.name : skill.id;
  return { skill: { id: skill.id, name }, showText: text.trim() !== '' && text.trim() !== `/${name}` };
}

/** Times under user messages are shown in this zone. */
export const SEND_TIME_ZONE = 'America/Bogota';

/**
 * The send time under a user message: short month, day, hour and minute in the interface
 * language; in English "Mar 14 at 9:30 AM". Null for a time that is not valid.
 */
export function sendTimeText(createdAt: Date, language: string): string | null {
  if (Number.isNaN(createdAt.getTime())) return null;
  const uiLanguage = toSupportedLanguage(language);
  const text = formatMonthDayTime(createdAt, uiLanguage, { timeZone: SEND_TIME_ZONE }).replace(/[\u00a0\u202f]/g, ' ');
  return uiLanguage === 'en' ? text.replace(', ', ' at ') : text;
}
