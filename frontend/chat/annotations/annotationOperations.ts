// What the views and the sender do to an annotation session. Each operation reads the current
// state first, so a change made meanwhile by another part is never lost.
import { setLocalStorageItem } from '../../platform/storage';
import { MAX_ANNOTATION_DRAFTS, type AnnotationTarget } from './annotationRecords';
import { INCLUDE_SCREENSHOT_STORAGE_KEY, sortedAnnotationDrafts, type AnnotationDraft, type AnnotationSession, type AnnotationSessionState } from './annotationSession';

export { isDraftSendable, sortedAnnotationDrafts } from './annotationSession';


export function annotationTargetLabel(target: Pick<AnnotationTarget, 'kind' | 'label' | 'rowId'>): string {
  if (target.kind === 'column') return `Columna ${target.label}`;
  if (target.kind === 'cell') return target.rowId ? `Celda ${target.label} · fila ${target.rowId}` : `Celda ${target.label}`;
  return target.label;
}


/** Drafts the user would lose by leaving ask mode are kept: a comment or a failed send's retry. */
function keepsWork(draft: AnnotationDraft): boolean {
  return draft.annotation.comment.trim() !== '' || draft.retryContent !== undefined || (draft.retryFiles?.length ?? 0) > 0;
}

export function setIncludeScreenshot(session: AnnotationSession, value: boolean): void {
  const state = session.getSnapshot();
  if (state.submitting) return;
  setLocalStorageItem(INCLUDE_SCREENSHOT_STORAGE_KEY, value ? 'true' : 'false');
  const draft = state.draft;
  if (!draft) {
    session.update({ includeScreenshot: value });
    return;
  }
  if (value) {
    if (draft.recapture) {
      session.update({ includeScreenshot: true });
      draft.recapture();
    } else {
      session.update({ includeScreenshot: true, selecting: true, isRecapturing: true });
    }
    return;
  }
  const rest = { ...draft };
  delete rest.image;
  delete rest.uploadId;
  delete rest.error;
  const capture = { ...draft.annotation.capture };
  delete capture.uploadId;
  session.update({
    includeScreenshot: false,
    draft: {
      ...rest,
      captureState: draft.versionPending ? 'pending' : 'ready',
      annotation: { ...draft.annotation, capture: { ...capture, status: 'omitted' } },
    },
  });
}

export function queueAnnotationDraft(session: AnnotationSession): void {
  const state = session.getSnapshot();
  const draft = state.draft;
  if (state.submitting || !draft || draft.annotation.comment.trim() === '') return;
  if (sortedAnnotationDrafts(state).length >= MAX_ANNOTATION_DRAFTS) return;
  session.update({ drafts: [...state.drafts, draft], draft: null, selecting: state.active, highlight: null, error: null });
}

export function editAnnotationDraft(session: AnnotationSession, id: string): void {
  const state = session.getSnapshot();
  if (state.submitting) return;
  const all = state.draft ? [...state.drafts, state.draft] : state.drafts;
  const chosen = all.find((draft) => draft.annotation.id === id);
  if (!chosen) return;
  session.update({
    draft: chosen,
    drafts: all.filter((draft) => draft !== chosen),
    active: true,
    selecting: false,
    highlight: null,
    error: null,
  });
}

export function updateAnnotationDraft(session: AnnotationSession, id: string, changes: Partial<AnnotationDraft>): void {
  const state = session.getSnapshot();
  if (state.draft?.annotation.id === id) {
    session.update({ draft: { ...state.draft, ...changes } });
    return;
  }
  if (!state.drafts.some((draft) => draft.annotation.id === id)) return;
  session.update({ drafts: state.drafts.map((draft) => (draft.annotation.id === id ? { ...draft, ...changes } : draft)) });
}

export function removeAnnotationDrafts(session: AnnotationSession, ids: readonly string[], reset = false): void {
  const state = session.getSnapshot();
  const removed = new Set(ids);
  const draft = state.draft && !removed.has(state.draft.annotation.id) ? state.draft : null;
  const changes: Partial<AnnotationSessionState> = {
    draft,
    drafts: state.drafts.filter((queued) => !removed.has(queued.annotation.id)),
    selecting: state.active && draft === null,
    highlight: null,
    error: null,
  };
  if (reset) Object.assign(changes, { prompt: '', attempt: null, submitting: false });
  session.update(changes);
}

export function exitAnnotateMode(session: AnnotationSession): void {
  const state = session.getSnapshot();
  const keep = state.draft !== null && (state.submitting || keepsWork(state.draft));
  session.update({
    active: false,
    selecting: false,
    isRecapturing: false,
    highlight: null,
    draft: keep ? state.draft : null,
    error: keep ? state.error : null,
  });
}

export function closeAnnotationComment(session: AnnotationSession): void {
  const state = session.getSnapshot();
  const keep = state.draft !== null && (state.submitting || keepsWork(state.draft));
  session.update({
    selecting: state.active,
    isRecapturing: false,
    highlight: null,
    draft: keep ? state.draft : null,
    error: keep ? state.error : null,
  });
}

export function discardCurrentDraft(session: AnnotationSession, id?: string): void {
  const state = session.getSnapshot();
  if (id !== undefined && state.draft?.annotation.id !== id) return;
  session.update({ draft: null, error: null, selecting: state.active, highlight: null, submitting: false });
}
