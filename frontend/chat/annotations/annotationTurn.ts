// What a chat turn takes from the annotation session: the drafts that go with it, the text and
// screenshots they add, the group sent with the run start, and the session's side of the send's
// outcome. The run controller loads it only when a session holds drafts.
import type { Annotation, AnnotationGroup } from './annotationRecords';
import type { AnnotationDraft, AnnotationSession } from './annotationSession';
import { isDraftSendable, removeAnnotationDrafts, sortedAnnotationDrafts, updateAnnotationDraft } from './annotationOperations';
import { ANNOTATION_INCOMPLETE_SESSION_TEXT, ANNOTATION_INCOMPLETE_TEXT, sendErrorMessage } from './annotationTexts';

export interface AnnotationTurn {
  /** The drafts sent, oldest pick first. */
  readonly drafts: readonly AnnotationDraft[];
  /** The turn text: the typed text, else the drafts' comments joined by a blank line. */
  readonly text: string;
  /** The files that carry a marker in the message: the given ones, else the first draft's retry files. */
  readonly files: readonly File[];
  /** The drafts' screenshots, sent after the files. */
  readonly screenshots: readonly File[];
  /** The drafts' annotations as JSON, part of what tells one send from another. */
  readonly digest: string;
  /** The upload id each screenshot already has, by position. */
  knownUploadIds: () => (string | undefined)[];
  /** Writes the screenshots' upload ids back to their drafts, so a retry reuses them. */
  recordUploads: (uploadIds: readonly (string | undefined)[]) => void;
  /** The group of the run start, each capture naming its screenshot's upload. */
  group: (uploadIds: readonly (string | undefined)[]) => AnnotationGroup;
  /** The key of the session's last attempt with this fingerprint. */
  rememberedKey: (fingerprint: string) => string | undefined;
  remember: (key: string, fingerprint: string) => void;
  /** The server took the turn (started or queued it): the drafts went with it. */
  sent: () => void;
  /** The send failed before the server took it: the drafts stay, with the turn kept for a retry. */
  failed: (error: unknown, failedChatId: string | null, activeChatId: string | null) => void;
}

/**
 * The session's drafts as a turn's part, or null when the session has none. Drafts that are not
 * ready with a comment stop the send, and the overlay shows why.
 */
export function beginAnnotationTurn(session: AnnotationSession, content: string, givenFiles: readonly File[]): AnnotationTurn | null {
  const drafts = sortedAnnotationDrafts(session.getSnapshot());
  if (drafts.length === 0) return null;
  if (!drafts.every(isDraftSendable)) {
    session.update({ active: true, error: ANNOTATION_INCOMPLETE_SESSION_TEXT });
    throw new Error(ANNOTATION_INCOMPLETE_TEXT);
  }
  const typed = content.trim();
  const text = typed !== '' ? typed : drafts.map((draft) => draft.annotation.comment.trim()).join('\n\n');
  const withImages = drafts.filter((draft): draft is AnnotationDraft & { image: File } => draft.image !== undefined);
  const screenshots = [...new Set(withImages.map((draft) => draft.image))];
  const isScreenshot = new Set<File>(screenshots);
  const base = givenFiles.length > 0 ? givenFiles : (drafts[0]?.retryFiles ?? []);
  const files = base.filter((file) => !isScreenshot.has(file));
  const ids = drafts.map((draft) => draft.annotation.id);
  const draftOfScreenshot = (index: number) => withImages.find((draft) => draft.image === screenshots[index]);

  return {
    drafts,
    text,
    files,
    screenshots,
    digest: JSON.stringify(drafts.map((draft) => draft.annotation)),
    knownUploadIds: () => screenshots.map((_, index) => draftOfScreenshot(index)?.uploadId),
    recordUploads(uploadIds) {
      for (const [index, uploadId] of uploadIds.entries()) {
        if (!uploadId) continue;
        for (const draft of withImages) {
          if (draft.image === screenshots[index] && draft.uploadId !== uploadId) updateAnnotationDraft(session, draft.annotation.id, { uploadId });
        }
      }
    },
    group(uploadIds) {
      const uploadOf = new Map(screenshots.map((image, index) => [image, uploadIds[index]]));
      const items = drafts.map((draft): Annotation => {
        const uploadId = draft.image ? uploadOf.get(draft.image) : undefined;
        // An upload id left from an earlier send never names another screenshot.
        const capture = { ...draft.annotation.capture };
        delete capture.uploadId;
        if (uploadId) capture.uploadId = uploadId;
        return { ...draft.annotation, capture };
      });
      return { version: 1, items };
    },
    rememberedKey(fingerprint) {
      const attempt = session.getSnapshot().attempt;
      return attempt?.fingerprint === fingerprint ? attempt.key : undefined;
    },
    remember(key, fingerprint) {
      session.update({ attempt: { key, fingerprint } });
    },
    sent() {
      removeAnnotationDrafts(session, ids, true);
    },
    failed(error, failedChatId, activeChatId) {
      const first = drafts[0];
      if (first) updateAnnotationDraft(session, first.annotation.id, { retryContent: text, retryFiles: [...files] });
      session.update({ error: sendErrorMessage(error, failedChatId, activeChatId) });
    },
  };
}
