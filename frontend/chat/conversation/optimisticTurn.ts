// The turn a send opens before its run reports anything: the user's message as the thread shows it
// at once, with its files, the skill it invokes, the annotation drafts it carries and whether it
// retries a failed turn.
import type { AnnotationDraft } from '../annotations/annotationSession';
import { attachmentDescriptor } from '../messages/attachmentMarkers';
import type { AgentRunIntent, InvokedSkill } from '../runs/agentRunTypes';
import type { LiveTurn } from '../turns/liveTurn';
import type { WorkTrace } from '../turns/workTrace';

export interface OptimisticTurnInput {
  /** The message text without its directives. */
  content: string;
  files: readonly File[];
  trace: WorkTrace;
  /** The chat the project view's turn belongs to; the standalone view's turn names none. */
  chatId?: string | null;
  invokedSkill?: InvokedSkill;
  /** The skill's name as the message spelled it; without it the turn shows no skill. */
  skillName?: string;
  /** The session's annotation drafts, oldest first. */
  drafts: readonly AnnotationDraft[];
  /** The drafts ride along (see `carriesAnnotationDrafts`). */
  withDrafts: boolean;
  /** The send is a Retry: the turn takes the place of the failed attempt it repeats. */
  isRetry?: boolean;
}

/**
 * Whether a send carries the annotation drafts: every send of the standalone view, and a project
 * view's plain chat turn (not an approval's resume or another internal turn).
 */
export function carriesAnnotationDrafts(withEverySend: boolean, intent: AgentRunIntent | undefined): boolean {
  return withEverySend || intent === undefined || intent === 'chat';
}

export function openOptimisticTurn({ content, files, trace, chatId, invokedSkill, skillName, drafts, withDrafts, isRetry }: OptimisticTurnInput): LiveTurn {
  const turn: LiveTurn = { userText: content, workTrace: trace, timeline: [] };
  if (isRetry === true) turn.replacesFailedTurn = true;
  // Without file objects (a message sent again after a reload) its file markers show its files.
  if (files.length > 0) turn.attachments = files.map((file) => attachmentDescriptor(file));
  if (chatId !== undefined) turn.chatId = chatId;
  if (invokedSkill && skillName) turn.invokedSkill = { ...invokedSkill, name: skillName };
  if (withDrafts && drafts.length > 0) {
    turn.annotations = { version: 1, items: drafts.map((draft) => draft.annotation) };
    const previews = drafts.flatMap((draft) => (draft.image ? [{ id: draft.annotation.id, image: draft.image }] : []));
    if (previews.length > 0) turn.annotationPreview = previews;
  }
  return turn;
}
