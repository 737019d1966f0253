// The personalization page's workflow: the settings loaded (again on each reload, the previous load
// aborted), and one write at a time (instructions, learning, a memory) whose failure keeps the
// drafts. Leaving the page aborts the load and the write; an aborted answer changes nothing.
import { useEffect, useReducer, useRef } from 'react';
import { defineResource, useResource } from '../../platform';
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
  refresh: number;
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
    refresh: 0,
    memoryListMount: 0,
    memoryKey,
  };
}

export function personalizationReducer(state: PersonalizationState, action: Action): PersonalizationState {
  switch (action.type) {
    case 'reload':
      return { ...state, refresh: state.refresh + 1, saveError: null, loadFailed: false };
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

const PERSONALIZATION_SETTINGS = defineResource<number, PersonalizationSettings>({
  key: (refresh) => `personalization:settings:${String(refresh)}`,
  staleTimeMs: 0,
  load: (refresh, signal) => fetchPersonalizationSettings(refresh, signal),
});

function saveErrorOf(failure: unknown): PersonalizationSaveError {
  if (failure instanceof PersonalizationRequestError) return failure.status === 409 ? 'conflict' : 'saveFailedKept';
  // No answer at all (or an unreadable one): the request's own message is no text for the user.
  return 'saveFailed';
}

export function usePersonalizationSettings() {
  const [state, dispatch] = useReducer(personalizationReducer, undefined, () => initialPersonalizationState(newMemoryKey()));
  const write = useRef<AbortController | null>(null);

  // Each reload is a read of its own, so that the page never shows an answer older than it asked for.
  const { state: read } = useResource(PERSONALIZATION_SETTINGS, state.refresh, { startsUnknown: true });
  useEffect(() => {
    // The loaded settings replace the drafts; a later write keeps its own answer until the next read.
    if (read.status === 'ready') dispatch({ type: 'loaded', settings: read.data });
    else if (read.status === 'error') dispatch({ type: 'loadFailed' });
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
    reload: () => dispatch({ type: 'reload' }),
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
