// The event blocks of a run's stream and the data parts they carry. The block rules are the
// protocol's own (values trimmed on both sides, only "\n" separates lines), so they are parsed here
// by hand rather than by an event-source implementation.
import { validateDecisionRequest } from '../decisions/decisionRequest';
import type { EffectBoundary } from './agentRunTypes';

/** The legacy id base of a question that arrives as a client action without its own id. */
const STREAM_LEGACY_DECISION_BASE = 'sse';

export interface StreamEvent {
  id?: string;
  event: string;
  data: string;
}

/** The complete events of the buffer, in order, and the unfinished tail for the next chunk. */
export function parseEventStreamBuffer(buffer: string): { events: StreamEvent[]; rest: string } {
  const events: StreamEvent[] = [];
  let start = 0;
  for (;;) {
    const end = buffer.indexOf('\n\n', start);
    if (end < 0) break;
    const event = parseBlock(buffer.slice(start, end));
    if (event) events.push(event);
    start = end + 2;
  }
  return { events, rest: buffer.slice(start) };
}

function parseBlock(block: string): StreamEvent | null {
  if (block.trim() === '' || block.startsWith(':')) return null;
  let name = 'message';
  let id = '';
  const data: string[] = [];
  for (const line of block.split('\n')) {
    if (line.startsWith('event:')) name = line.slice(6).trim();
    else if (line.startsWith('id:')) id = line.slice(3).trim();
    else if (line.startsWith('data:')) data.push(line.slice(5).trim());
  }
  if (data.length === 0) return null;
  const event: StreamEvent = { event: name, data: data.join('\n') };
  if (id !== '') event.id = id;
  return event;
}

/** The positioned text of one part (offsets and lengths in UTF-16 code units). */
export interface TextDelta {
  blockId: string;
  offset: number;
  delta: string;
  totalLength?: number;
}

export type ClientAction =
  | ({ type: 'ask_user_question' } & Record<string, unknown>)
  | { type: 'automation_workspace_updated'; projectId: string; automationId: string; reveal: boolean }
  | { type: 'show_artifact'; chatId: string; artifactId: string; title: string; version: number }
  | { type: 'bind_chat_to_project'; projectId: string; chatId: string }
  | { type: 'open_surface' | 'close_surface'; surface: string };

interface PartBase {
  turnKey?: string;
  attempt?: number;
  occurredAt?: string;
}

/**
 * One data part of the stream, discriminated by type. Parts of types the client does not know are
 * handed on unchanged at run time; consumers ignore them.
 */
export type StreamPart = PartBase &
  (
    | { type: 'turn-started'; chatId: string; acceptedAt?: string }
    | { type: 'mode-selected' }
    | { type: 'public-progress'; status: string }
    | { type: 'text-delta'; delta: string }
    | { type: 'reasoning-delta' }
    | ({ type: 'assistant-message'; generationId: string; disposition: 'pending' | 'intermediate' | 'final' } & TextDelta)
    | ({ type: 'provider-summary'; source: string } & TextDelta)
    | ({ type: 'native-narrative'; source: string } & TextDelta)
    | { type: 'tool-started'; toolCallId: string; toolName: string; label: string; target?: unknown }
    | {
        type: 'tool-completed';
        toolCallId: string;
        toolName: string;
        label: string;
        target?: unknown;
        summary: string;
        response?: unknown;
        workSteps?: unknown;
        stepProgress?: unknown;
      }
    | {
        type: 'tool-failed';
        toolCallId: string;
        toolName: string;
        label: string;
        target?: unknown;
        summary: string;
        errorCode: string;
        nextAction: string;
        supportReference?: string;
      }
    | { type: 'turn-failed'; message: string }
    | { type: 'turn-completed'; stopReason?: string }
    | { type: 'client-action'; action: ClientAction }
    | { type: 'plan-updated' }
    | { type: 'approval-updated'; authorization: unknown }
    | { type: 'task-updated'; task: unknown }
    | {
        type:
          | 'context-usage'
          | 'context-compaction-started'
          | 'context-compaction-completed'
          | 'context-compaction-failed'
          | 'context-budget-blocked';
      }
  );

const MAX_BLOCK_LENGTH = 65536;

function isInteger(value: unknown, min: number, max: number): value is number {
  return typeof value === 'number' && Number.isInteger(value) && value >= min && value <= max;
}

function isText(value: unknown, min: number, max: number): value is string {
  return typeof value === 'string' && value.length >= min && value.length <= max;
}

/** Whether the part's positioned-text fields keep within their limits. */
export function hasValidTextDelta(part: Record<string, unknown>): boolean {
  const { blockId, offset, delta, totalLength } = part;
  if (!isText(blockId, 1, 384) || !isInteger(offset, 0, MAX_BLOCK_LENGTH) || !isText(delta, 0, 4096)) return false;
  const end = offset + delta.length;
  if (end > MAX_BLOCK_LENGTH) return false;
  return totalLength === undefined || isInteger(totalLength, end, MAX_BLOCK_LENGTH);
}

const REPLY_DISPOSITIONS = ['pending', 'intermediate', 'final'];
const NARRATIVE_SOURCES = ['openai-commentary', 'anthropic-updates'];
const SUMMARY_SOURCE = 'gemini-thought-summary';

/** Whether a reply, summary or narrative part carries valid positioned text and its own fields. */
export function hasValidDeltaFields(part: Record<string, unknown>): boolean {
  if (!hasValidTextDelta(part) || typeof part.turnKey !== 'string') return false;
  switch (part.type) {
    case 'assistant-message':
      return isText(part.generationId, 1, 384) && REPLY_DISPOSITIONS.includes(part.disposition as string);
    case 'provider-summary':
      return part.source === SUMMARY_SOURCE;
    case 'native-narrative':
      return NARRATIVE_SOURCES.includes(part.source as string);
    default:
      return false;
  }
}

/** The parsed part of an event's data, or null when the data is not a valid part. */
export function parseStreamPart(data: string): StreamPart | null {
  let value: unknown;
  try {
    value = JSON.parse(data);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const part = value as Record<string, unknown>;
  if (typeof part.type !== 'string') return null;
  switch (part.type) {
    case 'assistant-message':
    case 'provider-summary':
    case 'native-narrative':
      if (!hasValidDeltaFields(part)) return null;
      break;
    case 'client-action':
      if (!isValidClientAction(part.action)) return null;
      break;
    default:
      break;
  }
  return part as unknown as StreamPart;
}

const UUID = '[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}';
const UUID_ONLY = new RegExp(`^${UUID}$`);
const NAME = '[A-Za-z0-9_-]{1,128}';
const SURFACE = new RegExp(
  `^(?:map|(?:automation|parameter-table|scheduled):${UUID}|app:(?:aa:)?${NAME}|plan:${NAME}(?::v[0-9]{1,8})?|recon:${UUID}:${NAME})$`,
);

function isUuid(value: unknown): boolean {
  return typeof value === 'string' && UUID_ONLY.test(value);
}

/** Whether a surface reference names one of the contextual panel's tabs. */
export function isValidSurfaceRef(value: unknown): value is string {
  return typeof value === 'string' && SURFACE.test(value);
}

export function isValidClientAction(action: unknown): action is ClientAction {
  if (typeof action !== 'object' || action === null || Array.isArray(action)) return false;
  const fields = action as Record<string, unknown>;
  switch (fields.type) {
    case 'ask_user_question':
      // The dock follows the stored message only; the action is checked so a malformed one is dropped.
      return validateDecisionRequest(fields, STREAM_LEGACY_DECISION_BASE) !== null;
    case 'automation_workspace_updated':
      return isUuid(fields.projectId) && isUuid(fields.automationId) && typeof fields.reveal === 'boolean';
    case 'show_artifact':
      return (
        isUuid(fields.chatId) &&
        isUuid(fields.artifactId) &&
        isText(fields.title, 1, 200) &&
        typeof fields.version === 'number' &&
        Number.isInteger(fields.version) &&
        fields.version > 0
      );
    case 'bind_chat_to_project':
      return typeof fields.projectId === 'string' && typeof fields.chatId === 'string';
    case 'open_surface':
    case 'close_surface':
      return isValidSurfaceRef(fields.surface);
    default:
      return false;
  }
}

/** The effect boundary of an effect-boundary-crossed event's data, or null. */
export function parseEffectBoundary(data: string): EffectBoundary | null {
  try {
    const value: unknown = JSON.parse(data);
    if (typeof value !== 'object' || value === null) return null;
    const { toolName, summary } = value as Record<string, unknown>;
    return typeof toolName === 'string' && typeof summary === 'string' ? { toolName, summary } : null;
  } catch {
    return null;
  }
}
