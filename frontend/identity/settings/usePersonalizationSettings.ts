// The personalization page's workflow: the user's settings loaded (again on each reload, the previous
// load aborted), and one write at a time (instructions, learning, a memory) whose failure keeps the
// drafts. Leaving the page aborts the load and the write; an aborted answer changes nothing.
import { useCallback, useEffect, useReducer, useRef } from 'react';
import { defineResource, useResource } from '../../platform/cache';
import { useAuthSession } from '../auth/authStores';
import {
  addPersonalMemory,
  fetchPersonalizationSettings,
  PersonalizationRequestError,
  updatePersonalizationSettings,
  type PersonalizationSettings,
} from './personalizationClient';

export type PersonalizationSaveError = 'conflict' | 'saveFailedKept' | 'saveFailed';
export type PersonalizationStatus = 'saved' | 'memorySaved';

export interface PersonalizationState {
  settings: PersonalizationSettings | null;
  instructionsDraft: string;
  memoryDraft: string;
  saving: boolean;
  saveError: PersonalizationSaveError | null;
  loadFailed: boolean;
  status: PersonalizationStatus | null;
  /** Raised after a memory is saved, so that the memory list is mounted afresh and reloads. */
  memoryListMount: number;
  /** The key of the memory being written: kept through failed attempts, drawn anew after a success. */
  memoryKey: string;
}

type Action =
  | { type: 'reload' }
  | { type: 'loaded'; settings: PersonalizationSettings }
  | { type: 'loadFailed' }
  | { type: 'instructionsDraft'; text: string }
  | { type: 'memoryDraft'; text: string }
  | { type: 'writeStarted' }
  | { type: 'writeEnded'; error: PersonalizationSaveError | null }
  | { type: 'settingsSaved'; settings: PersonalizationSettings }
  | { type: 'memorySaved'; nextKey: string };

export function newMemoryKey(): string {
  return `manual-${crypto.randomUUID()}`;
}

export function initialPersonalizationState(memoryKey: string): PersonalizationState {
  return {
    settings: null,
    instructionsDraft: '',
    memoryDraft: '',
    saving: false,
    saveError: null,
    loadFailed: false,
    status: null,
    memoryListMount: 0,
    memoryKey,
  };
}

export function personalizationReducer(state: PersonalizationState, action: Action): PersonalizationState {
  switch (action.type) {
    case 'reload':
      return { ...state, saveError: null, loadFailed: false };
    case 'loaded':
      return { ...state, settings: action.settings, instructionsDraft: action.settings.instructions };
    case 'loadFailed':
      return { ...state, loadFailed: true };
    case 'instructionsDraft':
      return { ...state, instructionsDraft: action.text };
    case 'memoryDraft':
      return { ...state, memoryDraft: action.text };
    case 'writeStarted':
      return { ...state, saving: true, saveError: null, loadFailed: false, status: null };
    case 'writeEnded':
      return { ...state, saving: false, saveError: action.error };
    case 'settingsSaved':
      return { ...state, settings: action.settings, status: 'saved' };
    case 'memorySaved':
      return { ...state, memoryDraft: '', memoryKey: action.nextKey, memoryListMount: state.memoryListMount + 1, status: 'memorySaved' };
    default: {
      const unknown: never = action;
      return unknown;
    }
  }
}

/** The cache key of the user's settings: one entry, however often the page reloads them. */
export function personalizationSettingsKey(userId: string): string {
  return `personalization:settings:${userId}`;
}

interface SettingsArguments {
  userId: string;
  /** How many reloads the page has asked for, sent with each read; no part of the key. */
  reloadsAsked: () => number;
}

const PERSONALIZATION_SETTINGS = defineResource<SettingsArguments, PersonalizationSettings>({
  key: ({ userId }) => personalizationSettingsKey(userId),
  staleTimeMs: 0,
  load: ({ reloadsAsked }, signal) => fetchPersonalizationSettings(reloadsAsked(), signal),
});

function saveErrorOf(failure: unknown): PersonalizationSaveError {
  if (failure instanceof PersonalizationRequestError) return failure.status === 409 ? 'conflict' : 'saveFailedKept';
  // No answer at all (or an unreadable one): the request's own message is no text for the user.
  return 'saveFailed';
}

export function usePersonalizationSettings() {
  const [state, dispatch] = useReducer(personalizationReducer, undefined, () => initialPersonalizationState(newMemoryKey()));
  const write = useRef<AbortController | null>(null);
  const userId = useAuthSession().data?.user.id ?? null;
  const reloads = useRef(0);
  const reloadsAsked = useCallback(() => reloads.current, []);

  // The page starts from a read of its own, never from settings cached by an earlier visit; a reload
  // reads again in place of the read in progress, whose answer is then dropped.
  const settingsArguments = userId === null ? null : { userId, reloadsAsked };
  const { state: read, reload: readAgain } = useResource(PERSONALIZATION_SETTINGS, settingsArguments, { startsUnknown: true });
  useEffect(() => {
    // The loaded settings replace the drafts once a read ends; a failed one keeps them. A later
    // write keeps its own answer until the next read.
    if (read.status === 'error') dispatch({ type: 'loadFailed' });
    else if (read.status === 'ready' && !read.refreshing) {
      dispatch(read.refreshError === null ? { type: 'loaded', settings: read.data } : { type: 'loadFailed' });
    }
  }, [read]);

  useEffect(() => () => write.current?.abort(), []);

  /** Runs one write unless another runs; the answer is handed on unless the write was aborted. */
  const runWrite = async <T>(send: (signal: AbortSignal) => Promise<T>, succeeded: (answer: T) => void) => {
    if (write.current !== null) return;
    const controller = new AbortController();
    write.current = controller;
    dispatch({ type: 'writeStarted' });
    try {
      const answer = await send(controller.signal);
      if (controller.signal.aborted) return;
      succeeded(answer);
      dispatch({ type: 'writeEnded', error: null });
    } catch (failure) {
      if (!controller.signal.aborted) dispatch({ type: 'writeEnded', error: saveErrorOf(failure) });
    } finally {
      if (write.current === controller) write.current = null;
    }
  };

  const saveSettings = (instructions: string, automaticMemory: boolean) => {
    const loaded = state.settings;
    if (loaded === null) return;
    void runWrite(
      (signal) => updatePersonalizationSettings({ instructions, automaticMemory, expectedVersion: loaded.version }, signal),
      (settings) => dispatch({ type: 'settingsSaved', settings }),
    );
  };

  return {
    state,
    reload: () => {
      reloads.current += 1;
      dispatch({ type: 'reload' });
      void readAgain();
    },
    setInstructionsDraft: (text: string) => dispatch({ type: 'instructionsDraft', text }),
    setMemoryDraft: (text: string) => dispatch({ type: 'memoryDraft', text }),
    saveInstructions: () => saveSettings(state.instructionsDraft.trim(), state.settings?.automaticMemory ?? false),
    // Learning saves the stored instructions, never the unsaved draft.
    setLearning: (on: boolean) => saveSettings(state.settings?.instructions ?? '', on),
    saveMemory: () => {
      const content = state.memoryDraft.trim();
      if (content === '') return;
      const key = state.memoryKey;
      void runWrite(
        (signal) => addPersonalMemory(key, content, signal),
        () => dispatch({ type: 'memorySaved', nextKey: newMemoryKey() }),
      );
    },
  };
}
