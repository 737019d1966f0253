// Drafts and sessions for the annotation tests.
import { openDB } from 'idb';
import { ANNOTATION_DRAFTS_DATABASE, ANNOTATION_DRAFTS_STORE } from './annotationDraftStorage';
import type { Annotation } from './annotationRecords';
import { createAnnotationSession, type AnnotationDraft, type AnnotationSession, type AnnotationSessionState } from './annotationSession';

export function testAnnotation(id: string, comment = '', capturedAt = `2026-01-01T00:00:0${id.slice(-1)}Z`): Annotation {
  return {
    id,
    comment,
    capturedAt,
    surface: { kind: 'resource', chatId: 'c1', resourceKey: 'doc:1', title: 'Sales', version: 'v1' },
    target: { kind: 'cell', componentPath: 'table/0/1', label: 'Total', role: 'cell', value: '42', rowId: '7', metadata: {} },
    capture: { status: 'captured', width: 800, height: 600, bounds: { x: 1, y: 2, width: 30, height: 10 }, uploadId: 'up-1' },
  };
}

export function testDraft(id: string, comment = '', changes: Partial<AnnotationDraft> = {}): AnnotationDraft {
  return { annotation: testAnnotation(id, comment), captureState: 'ready', ...changes };
}

export function testSession(state: Partial<AnnotationSessionState> = {}, claim: (chatId: string) => void = () => undefined): AnnotationSession {
  const session = createAnnotationSession(false, claim);
  session.update(state);
  return session;
}

/** Resolves once the session's state satisfies the condition. */
export function untilAnnotationState(session: AnnotationSession, condition: (state: AnnotationSessionState) => boolean): Promise<AnnotationSessionState> {
  return new Promise((resolve) => {
    const check = () => {
      const state = session.getSnapshot();
      if (!condition(state)) return;
      unsubscribe();
      resolve(state);
    };
    const unsubscribe = session.subscribe(check);
    check();
  });
}

/** Resolves once the session has read its drafts and written its last change. */
export const settledAnnotationSession = (session: AnnotationSession) => untilAnnotationState(session, (state) => !state.isRestoring && !state.isSaving);

/** The drafts database, as the storage makes it. */
export const openAnnotationDraftsDatabase = () =>
  openDB(ANNOTATION_DRAFTS_DATABASE, 1, {
    upgrade(db) {
      db.createObjectStore(ANNOTATION_DRAFTS_STORE);
    },
  });
