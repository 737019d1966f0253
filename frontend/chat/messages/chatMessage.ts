// The record of one stored chat message, as the server answers a chat's transcript, and the
// message ids the client makes for messages the server does not have yet.
import type { AttachmentDescriptor, MessageSkill } from '../runs/agentRunTypes';
import type { TimelineItem } from '../turns/liveTurn';
import type { ToolActivity, WorkTrace } from '../turns/workTrace';

export type ChatMessageRole = 'user' | 'assistant';

export interface ChatMessage {
  id: string;
  role: ChatMessageRole;
  /**
   * A user's text with attachment markers (and, for an answer to an agent question, a decision
   * receipt); the assistant's Markdown, which may end in control blocks.
   */
  content: string;
  /** ISO timestamp text. */
  createdAt: string;
  /** Present on messages the page makes; otherwise read from the content's markers. */
  attachments?: AttachmentDescriptor[];

  // Assistant messages.
  reasoning?: string;
  taskPlanMarkdown?: string;
  workTrace?: WorkTrace;
  toolActivities?: ToolActivity[];
  /** The older single-activity form. */
  toolActivity?: ToolActivity;
  publicProgress?: string;
  acceptedAt?: string;
  stopped?: boolean;
  failure?: string;
  hasExternalEffects?: boolean;
  /** Only on the live turn's message. */
  timeline?: TimelineItem[];
  /** Only on the live turn's message, after the user's Stop: its text shows whole, without a reveal. */
  textFrozen?: boolean;

  // User messages.
  origin?: unknown;
  invokedSkill?: MessageSkill;
  decisionReceiptSummary?: unknown;

  // Either role.
  annotations?: unknown;
  annotationPreview?: unknown;
  planDocuments?: unknown[];
  userFeedback?: 'up' | 'down';
}

/** The assistant entry of the turn in progress. */
export const LIVE_TURN_MESSAGE_ID = '__agent-turn-live__';
/** The user's message of the turn in progress. */
export const LIVE_USER_MESSAGE_ID = '__live-user__';

/** The id of a first message that the server has not answered yet. */
export function pendingMessageId(key: string): string {
  return `pending:${key}`;
}

/** Whether the server has the message (its id is not one the client made). */
export function isStoredMessageId(id: string): boolean {
  return !id.startsWith('pending:') && !id.startsWith('__live-') && id !== LIVE_TURN_MESSAGE_ID;
}
