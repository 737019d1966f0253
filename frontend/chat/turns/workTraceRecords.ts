// The records of a turn's work trace, what reading a stored turn needs of them (its final reply and
// the agent's work steps) and the clock the traces are stamped with. The stream's delta handling is
// in `workTrace`: only a running turn needs it, so the start of the page does not carry it.
import { fieldsOf } from '../../platform/records';

export type WorkTraceStatus = 'running' | 'completed' | 'failed' | 'stopped';
export type BlockStatus = 'running' | 'completed' | 'interrupted';
export type ReplyDisposition = 'pending' | 'intermediate' | 'final';
export type ActivityStatus = 'running' | 'completed' | 'failed';

/** One received piece of a block's text. */
export interface TextSegment {
  offset: number;
  text: string;
}

export interface TextBlockBase {
  id: string;
  /** The contiguous text from offset 0. */
  text: string;
  /** Received pieces, sorted by offset. */
  segments: TextSegment[];
  status: BlockStatus;
  totalLength?: number;
}

export interface ReplyBlock extends TextBlockBase {
  type: 'assistant-message';
  generationId: string;
  disposition: ReplyDisposition;
}

export interface SummaryBlock extends TextBlockBase {
  type: 'provider-summary';
  source: string;
}

export interface NarrativeBlock extends TextBlockBase {
  type: 'native-narrative';
  source: string;
}

export type TextBlock = ReplyBlock | SummaryBlock | NarrativeBlock;

export type ActivityTarget = { kind: 'file'; name: string } | { kind: 'files'; count: number };

export interface WorkStep {
  title: string;
  status: 'pending' | 'in_progress' | 'completed';
}

export interface ToolActivity {
  toolCallId: string;
  toolName: string;
  label: string;
  target?: ActivityTarget;
  status: ActivityStatus;
  summary?: string;
  response?: unknown;
  workSteps?: unknown;
  stepProgress?: unknown;
  errorCode?: string;
  nextAction?: string;
  supportReference?: string;
  /** "live" for activities made from the stream; stored activities carry their turn's id. */
  turnId?: string;
  affectedNodeIds?: string[];
}

export interface ActivityGroup {
  type: 'activity-group';
  id: string;
  activities: ToolActivity[];
}

/** Stored traces may hold progress entries; the client makes none and shows none. */
export interface ProgressEntry {
  type: 'progress';
  [field: string]: unknown;
}

export type WorkTraceEntry = TextBlock | ActivityGroup | ProgressEntry;

export interface WorkTrace {
  status: WorkTraceStatus;
  startedAt: string;
  completedAt?: string;
  stopReason?: string;
  entries: WorkTraceEntry[];
}

export function nowIso(): string {
  return new Date().toISOString();
}

/** Separates the final reply's blocks of one generation when they are joined. */
const REPLY_BLOCK_SEPARATOR = '\n\n';

/**
 * The turn's final reply: the texts of the reply blocks of the latest generation that still
 * stands (not intermediate, not cut off), in entry order.
 */
export function finalReplyText(entries: readonly WorkTraceEntry[]): string {
  const standing = entries.filter(
    (entry): entry is ReplyBlock =>
      entry.type === 'assistant-message' && entry.disposition !== 'intermediate' && entry.status !== 'interrupted',
  );
  const last = standing.at(-1);
  if (!last) return '';
  return standing
    .filter((block) => block.generationId === last.generationId && block.text !== '')
    .map((block) => block.text)
    .join(REPLY_BLOCK_SEPARATOR);
}

const WORK_STEP_STATUSES: readonly WorkStep['status'][] = ['pending', 'in_progress', 'completed'];

/**
 * The agent's list of work steps, or undefined when the list breaks a rule (1 to 20 steps, titles
 * not blank and at most 300 characters, at most one step in progress): an invalid list is ignored
 * as a whole.
 */
export function parseWorkSteps(value: unknown): WorkStep[] | undefined {
  if (!Array.isArray(value) || value.length < 1 || value.length > 20) return undefined;
  const steps: WorkStep[] = [];
  for (const item of value) {
    const { title, status } = fieldsOf(item);
    if (typeof title !== 'string' || title.length > 300 || title.trim() === '') return undefined;
    if (!WORK_STEP_STATUSES.includes(status as WorkStep['status'])) return undefined;
    steps.push({ title: title.trim(), status: status as WorkStep['status'] });
  }
  if (steps.filter((step) => step.status === 'in_progress').length > 1) return undefined;
  return steps;
}

export const WORK_STEPS_TOOL = 'update_work_steps';
