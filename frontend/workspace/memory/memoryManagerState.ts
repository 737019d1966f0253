// The memory list's state: the list loaded for its endpoint, the one error shown, the row being
// edited, the entry whose forgetting is being confirmed, and the one operation that runs. Pure, so
// the rules (which entry may be acted on, which answer still counts) are tested without a page.
import type { ProjectMemory } from './memoryRecords';

export type MemoryManagerError = 'loadFailed' | 'changed' | 'correctFailed' | 'forgetFailed';

export interface MemoryOperation {
  /** Tells this operation from a later one, so only its own end clears the busy mark. */
  serial: number;
  kind: 'correct' | 'forget';
  memoryId: string;
}

export interface MemoryManagerState {
  list: readonly ProjectMemory[] | null;
  error: MemoryManagerError | null;
  editor: { memoryId: string; draft: string } | null;
  /** The entry whose "Forget" dialog is open. */
  forgetting: ProjectMemory | null;
  running: MemoryOperation | null;
}

export const INITIAL_MEMORY_MANAGER_STATE: MemoryManagerState = { list: null, error: null, editor: null, forgetting: null, running: null };

export type MemoryManagerAction =
  | { type: 'reload' }
  | { type: 'loaded'; list: readonly ProjectMemory[] }
  | { type: 'loadFailed' }
  | { type: 'edit'; memory: ProjectMemory }
  | { type: 'draft'; text: string }
  | { type: 'cancelEdit' }
  | { type: 'askForget'; memory: ProjectMemory }
  | { type: 'closeForget' }
  | { type: 'started'; operation: MemoryOperation }
  | { type: 'succeeded'; operation: MemoryOperation }
  | { type: 'failed'; operation: MemoryOperation; error: MemoryManagerError };

/** An entry can be acted on while nothing runs and the list still holds it as shown. */
export function canActOn(state: MemoryManagerState, memory: ProjectMemory): boolean {
  return state.running === null && (state.list?.some((entry) => entry.id === memory.id && entry.contentHash === memory.contentHash) ?? false);
}

/** The editor's text is a correction: not empty once trimmed, and not the entry's content. */
export function isCorrection(draft: string, memory: ProjectMemory): boolean {
  const trimmed = draft.trim();
  return trimmed !== '' && trimmed !== memory.content;
}

export function memoryManagerReducer(state: MemoryManagerState, action: MemoryManagerAction): MemoryManagerState {
  switch (action.type) {
    case 'reload':
      return { ...state, error: null };
    case 'loaded':
      return { ...state, list: action.list };
    case 'loadFailed':
      return { ...state, error: 'loadFailed' };
    case 'edit':
      return { ...state, editor: { memoryId: action.memory.id, draft: action.memory.content } };
    case 'draft':
      return state.editor === null ? state : { ...state, editor: { ...state.editor, draft: action.text } };
    case 'cancelEdit':
      return state.running?.kind === 'correct' ? state : { ...state, editor: null };
    case 'askForget':
      return { ...state, error: null, forgetting: action.memory };
    case 'closeForget':
      return state.running?.kind === 'forget' ? state : { ...state, forgetting: null };
    case 'started':
      return { ...state, error: null, running: action.operation };
    case 'succeeded': {
      const running = state.running === action.operation ? null : state.running;
      return action.operation.kind === 'correct' ? { ...state, running, editor: null } : { ...state, running, forgetting: null };
    }
    case 'failed':
      return { ...state, running: state.running === action.operation ? null : state.running, error: action.error };
    default: {
      const unknown: never = action;
      return unknown;
    }
  }
}
