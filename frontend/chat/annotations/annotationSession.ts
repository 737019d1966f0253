// The annotation session of the current surface: review comments with screenshots that go with
// the next message. Review comments are not built yet, so there is never a session; the run
// controller already reads and tells it through this interface.

export interface AnnotationCapture {
  uploadId?: string;
  [field: string]: unknown;
}

export interface AnnotationDraft {
  annotation: { id: string; comment: string; capture: AnnotationCapture; capturedAt: string; [field: string]: unknown };
  image?: File;
  captureState?: string;
  uploadId?: string;
  retryContent?: string;
  retryFiles?: File[];
}

export interface AnnotationSessionState {
  isRestoring: boolean;
  active: boolean;
  submitting: boolean;
  busy: boolean;
  prompt: string;
  error: string | null;
  attempt: { key: string; fingerprint: string } | null;
  draft: AnnotationDraft | null;
  drafts: AnnotationDraft[];
}

export interface AnnotationSession {
  getSnapshot(): AnnotationSessionState;
  subscribe(listener: () => void): () => void;
  update(changes: Partial<AnnotationSessionState>): void;
  claimConversation(chatId: string): void;
}

/** The session of the current surface, or null outside one (always, until review comments exist). */
export function useAnnotationSession(): AnnotationSession | null {
  return null;
}
