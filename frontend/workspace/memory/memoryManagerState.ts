// The memory list's state: the list loaded for its endpoint, the one error shown, the row being
// edited, the entry whose forgetting is being confirmed, and the one operation that runs. The
// editing part is a pure reducer, so the rules (which entry may be acted on, which answer still
// counts) are tested without a page; the list and its load error come from the list's resource.
import type { ProjectMemory } from './memoryRecords';

export type MemoryManagerError = 'loadFailed' | 'changed' | 'correctFailed' | 'forgetFailed';

/** The failure of an operation; a failed load is told by the list's resource. */
export type MemoryOperationError = Exclude<MemoryManagerError, 'loadFailed'>;

export interface MemoryOperation {
  /** Tells this operation from a later one, so only its own end clears the busy mark. */
  serial: number;
  kind: 'correct' | 'forget';
  memoryId: string;
}

/** What the list's own actions hold: the editor, the open "Forget" dialog, what runs and how the last one failed. */
export interface MemoryWorkState {
  error: MemoryOperationError | null;
  editor: { memoryId: string; draft: string } | null;
  /** The entry whose "Forget" dialog is open. */
  forgetting: ProjectMemory | null;
  running: MemoryOperation | null;
}

export interface MemoryManagerState extends Omit<MemoryWorkState, 'error'> {
  list: readonly ProjectMemory[] | null;
  error: MemoryManagerError | null;
}

export const INITIAL_MEMORY_WORK_STATE: MemoryWorkState = { error: null, editor: null, forgetting: null, running: null };

export type MemoryWorkAction =
  | { type: 'reload' }
  | { type: 'edit'; memory: ProjectMemory }
  | { type: 'draft'; text: string }
  | { type: 'cancelEdit' }
  | { type: 'askForget'; memory: ProjectMemory }
  | { type: 'closeForget' }
  | { type: 'started'; operation: MemoryOperation }
  | { type: 'succeeded'; operation: MemoryOperation }
  | { type: 'failed'; operation: MemoryOperation; error: MemoryOperationError };

/** An entry can be acted on while nothing runs and the list still holds it as shown. */
export function canActOn(state: MemoryManagerState, memory: ProjectMemory): boolean {
  return state.running === null && (state.list?.some((entry) => entry.id === memory.id && entry.contentHash === memory.contentHash) ?? false);
}

/** The editor's text is a correction: not empty once trimmed, and not the entry's content. */
export function isCorrection(draft: string, memory: ProjectMemory): boolean {
  const trimmed = draft.trim();
  return trimmed !== '' && trimmed !== memory.content;
}

export function memoryWorkReducer(state: MemoryWorkState, action: MemoryWorkAction): MemoryWorkState {
  switch (action.type) {
    case 'reload':
      return { ...state, error: null };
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
