// The annotation session of a conversation scope: the comments about a surface's elements that go
// with the next message, ask mode, and the geometry the surface reports. A small store outside React
// that the provider hands out, the composer and run controller read and write, and the browser
// storage keeps. The operations on it live in annotationOperations.ts, which loads with the views.
import { createContext, useCallback, useContext, useSyncExternalStore } from 'react';
import { readLocalStorageItem } from '../../platform/storage';
import type { Annotation, AnnotationBounds, AnnotationCaptureRecord } from './annotationRecords';

export type AnnotationCapture = AnnotationCaptureRecord;

export type AnnotationCaptureState = 'pending' | 'ready' | 'failed';

/** Finds a picked element again after its surface reloads. */
export interface AnnotationLiveAnchor {
  appId: string;
  declarationKey?: string;
  /** Child indexes from the surface root. */
  path: number[];
  tagName: string;
  columnKey?: string;
  rowId?: string;
}

export interface AnnotationDraft {
  annotation: Annotation;
  /** The page's "surface" parameter at pick time: the panel surface to return to. */
  surfaceToken?: string;
  captureState: AnnotationCaptureState;
  /** True until the surface's version text is computed. */
  versionPending?: boolean;
  /** The screenshot, named "anotacion-<id>.png". */
  image?: File;
  /** The screenshot's upload, reused when the send is tried again. */
  uploadId?: string;
  /** The text of a failed capture. */
  error?: string;
  /** The turn's text and files of a send that failed before the server took it. */
  retryContent?: string;
  retryFiles?: File[];
  /** Captures the same element again; never stored. */
  recapture?: () => void;
  liveAnchor?: AnnotationLiveAnchor;
}

/** A box to outline, with what it is. */
export interface AnnotationHighlight extends AnnotationBounds {
  label?: string;
}

/** The composer's send of the current text with the drafts. */
export type AnnotationSender = () => Promise<unknown>;

export interface AnnotationSessionState {
  includeScreenshot: boolean;
  /** Ask mode is on. */
  active: boolean;
  /** Waiting for the user to pick an element. */
  selecting: boolean;
  /** The next pick captures the current draft again. */
  isRecapturing: boolean;
  surfaceVisible: boolean;
  surfaceBounds: AnnotationBounds | null;
  highlight: AnnotationHighlight | null;
  /** The draft being commented. */
  draft: AnnotationDraft | null;
  /** The other, queued drafts. */
  drafts: AnnotationDraft[];
  isRestoring: boolean;
  storageError: string | null;
  isSaving: boolean;
  /** The composer's text, kept with the drafts. */
  prompt: string;
  /** The last send attempt: its idempotency key is reused while the fingerprint is the same. */
  attempt: { key: string; fingerprint: string } | null;
  /** The chat's agent run is working. */
  busy: boolean;
  /** A turn with these drafts is being sent. */
  submitting: boolean;
  sender: AnnotationSender | null;
  error: string | null;
}

export interface AnnotationSession {
  getSnapshot: () => AnnotationSessionState;
  subscribe: (listener: () => void) => () => void;
  /** Merges the changes and tells every listener (nothing when nothing changes). */
  update: (changes: Partial<AnnotationSessionState>) => void;
  /**
   * Sets the current draft's comment, the one change made on every key typed. It tells the comment's
   * readers (`subscribeComment`), and every listener only when the comment becomes empty or stops
   * being empty, which is all the rest of the session's readers depend on.
   */
  setDraftComment: (id: string, comment: string) => void;
  /** Listens to `setDraftComment`; `subscribe` hears every other change. */
  subscribeComment: (listener: () => void) => () => void;
  /** The conversation got its chat: its drafts move to the chat's key. */
  claimConversation: (chatId: string) => void;
}

/** The session holds a draft: a queued one or the current one. */
export function hasAnnotationDrafts(state: Pick<AnnotationSessionState, 'draft' | 'drafts'>): boolean {
  return state.draft !== null || state.drafts.length > 0;
}

/** The queued drafts and the current one, oldest pick first. */
export function sortedAnnotationDrafts(state: Pick<AnnotationSessionState, 'draft' | 'drafts'>): AnnotationDraft[] {
  const all = state.draft ? [...state.drafts, state.draft] : [...state.drafts];
  return all.sort((a, b) => (a.annotation.capturedAt < b.annotation.capturedAt ? -1 : a.annotation.capturedAt > b.annotation.capturedAt ? 1 : 0));
}

/** The draft is ready to go: its capture settled and it has a comment. */
export function isDraftSendable(draft: AnnotationDraft): boolean {
  return draft.captureState === 'ready' && draft.annotation.comment.trim() !== '';
}

export const INCLUDE_SCREENSHOT_STORAGE_KEY = 'surface-annotations:include-screenshot';

/** Only a stored "true" attaches screenshots. */
export function readIncludeScreenshot(): boolean {
  return readLocalStorageItem(INCLUDE_SCREENSHOT_STORAGE_KEY) === 'true';
}

export function createAnnotationSession(restoring: boolean, claimConversation: (chatId: string) => void): AnnotationSession {
  let state: AnnotationSessionState = {
    includeScreenshot: readIncludeScreenshot(),
    active: false,
    selecting: false,
    isRecapturing: false,
    surfaceVisible: false,
    surfaceBounds: null,
    highlight: null,
    draft: null,
    drafts: [],
    isRestoring: restoring,
    storageError: null,
    isSaving: false,
    prompt: '',
    attempt: null,
    busy: false,
    submitting: false,
    sender: null,
    error: null,
  };
  const listeners = new Set<() => void>();
  const commentListeners = new Set<() => void>();
  const listen = (set: Set<() => void>, listener: () => void) => {
    set.add(listener);
    return () => {
      set.delete(listener);
    };
  };
  const tell = (set: Set<() => void>) => {
    for (const listener of [...set]) listener();
  };
  return {
    getSnapshot: () => state,
    subscribe: (listener) => listen(listeners, listener),
    subscribeComment: (listener) => listen(commentListeners, listener),
    update(changes) {
      // A change that changes nothing keeps the same state, so nothing renders or stores again.
      const keys = Object.keys(changes) as (keyof AnnotationSessionState)[];
      if (keys.every((key) => Object.is(state[key], changes[key]))) return;
      state = { ...state, ...changes };
      tell(listeners);
    },
    setDraftComment(id, comment) {
      const draft = state.draft;
      if (draft?.annotation.id !== id || draft.annotation.comment === comment) return;
      const wasEmpty = draft.annotation.comment.trim() === '';
      state = { ...state, draft: { ...draft, annotation: { ...draft.annotation, comment } } };
      tell(commentListeners);
      if (wasEmpty !== (comment.trim() === '')) tell(listeners);
    },
    claimConversation,
  };
}

/** Listens to every change of the session, the comment being typed included. */
export function subscribeWithComment(session: AnnotationSession, listener: () => void): () => void {
  const stopChanges = session.subscribe(listener);
  const stopComment = session.subscribeComment(listener);
  return () => {
    stopChanges();
    stopComment();
  };
}

export const AnnotationSessionContext = createContext<AnnotationSession | null>(null);

/** The session of the current scope, or null outside a provider. */
export function useAnnotationSession(): AnnotationSession | null {
  return useContext(AnnotationSessionContext);
}

/**
 * One part of a session's state, read so that the caller renders again only when that part changes.
 * The part must not depend on the current comment's text beyond whether it is empty; a part that
 * shows the text reads it with `useAnnotationDraftComment`.
 */
export function useAnnotationSessionPart<Part>(session: AnnotationSession, select: (state: AnnotationSessionState) => Part): Part {
  return useSyncExternalStore(session.subscribe, () => select(session.getSnapshot()));
}

/** The comment of the draft `id` (current or queued), or '' without one; it follows every key typed. */
export function useAnnotationDraftComment(session: AnnotationSession, id: string): string {
  const subscribe = useCallback((listener: () => void) => subscribeWithComment(session, listener), [session]);
  return useSyncExternalStore(subscribe, () => {
    const state = session.getSnapshot();
    const draft = state.draft?.annotation.id === id ? state.draft : state.drafts.find((queued) => queued.annotation.id === id);
    return draft?.annotation.comment ?? '';
  });
}

const noSubscription = () => () => undefined;
const noSnapshot = () => null;

/** The current session's state, or null without a session. */
export function useAnnotationSessionState(): AnnotationSessionState | null {
  const session = useAnnotationSession();
  const subscribe = useCallback((listener: () => void) => (session ? subscribeWithComment(session, listener) : noSubscription()), [session]);
  return useSyncExternalStore(subscribe, session?.getSnapshot ?? noSnapshot);
}

/** Whether ask mode is on (false without a session). */
export function useAnnotateModeActive(): boolean {
  const session = useAnnotationSession();
  return useSyncExternalStore(session?.subscribe ?? noSubscription, () => session?.getSnapshot().active ?? false);
}
