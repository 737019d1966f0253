// What a send puts in its turn: the typed text and files, with the annotation drafts' part when
// the session holds drafts (their text when none was typed, their screenshots after the files).
// A turn over the files' limit is refused; an empty one is not sent.
import type { UploadLimits } from '../../platform/files';
import { onDemandModule } from '../../platform/routing';
import { hasAnnotationDrafts, type AnnotationSession } from '../annotations/annotationSession';
import type { AnnotationTurn } from '../annotations/annotationTurn';
import { attachmentErrorMessage } from '../attachments/attachmentRules';
import { messageWithAttachmentMarkers } from '../messages/attachmentMarkers';
import type { AgentRunIntent } from '../runs/agentRunTypes';
import { ANNOTATION_INCOMPLETE_SESSION_TEXT, ANNOTATION_INCOMPLETE_TEXT } from './agentRunTexts';

// The drafts' part of a turn loads only when a session holds drafts.
const annotationTurns = onDemandModule(() => import('../annotations/annotationTurn'));

export interface SendTurn {
  /** The drafts' part, or null. */
  annotations: AnnotationTurn | null;
  /** The turn's text without markers. */
  text: string;
  /** The files that get a marker in the message. */
  files: File[];
  /** Every file sent: the marked files, then the drafts' screenshots (upload ids match by position). */
  sentFiles: File[];
  /** The message as typed, with its files' markers: what tells one message from another. */
  messageContent: string;
}

export interface SendTurnInput {
  files?: readonly File[];
  intent?: AgentRunIntent;
}

/** The session's drafts as the turn's part; none for other intents or without drafts. */
async function annotationTurnOf(session: AnnotationSession | null, content: string, files: readonly File[], input: SendTurnInput): Promise<AnnotationTurn | null> {
  if (!session || (input.intent !== undefined && input.intent !== 'chat')) return null;
  if (!hasAnnotationDrafts(session.getSnapshot())) return null;
  const { beginAnnotationTurn } = await annotationTurns.load();
  return beginAnnotationTurn(session, content, files);
}

/**
 * The turn to send, or null when it holds nothing. Throws while the session is still restoring its
 * drafts (the overlay shows why), when a draft is not ready, and when the turn has too many files.
 */
export async function sendTurnOf(
  session: AnnotationSession | null,
  content: string,
  input: SendTurnInput,
  limits: Pick<UploadLimits, 'maxFileBytes' | 'maxImageBytes' | 'maxFilesPerTurn'>,
): Promise<SendTurn | null> {
  if (session?.getSnapshot().isRestoring) {
    session.update({ active: true, error: ANNOTATION_INCOMPLETE_SESSION_TEXT });
    throw new Error(ANNOTATION_INCOMPLETE_TEXT);
  }
  const annotations = await annotationTurnOf(session, content, input.files ?? [], input);
  const text = annotations?.text ?? content.trim();
  const files = [...(annotations?.files ?? input.files ?? [])];
  const sentFiles = [...files, ...(annotations?.screenshots ?? [])];
  if (sentFiles.length > limits.maxFilesPerTurn) throw new Error(attachmentErrorMessage('too-many-files', limits));
  if (text === '' && sentFiles.length === 0) return null;
  return { annotations, text, files, sentFiles, messageContent: messageWithAttachmentMarkers(text, files) };
}
