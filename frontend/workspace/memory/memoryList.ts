// The memory list of an endpoint: the list as a resource (loaded on each visit, and anew for
// another organization), and the corrections and forgettings sent on it. One operation at a time;
// a success reloads the list, which replaces a load that started before it, so an answer read
// before the change never shows over it. An operation aborted (its list went) reports nothing.
import { defineResource } from '../../platform/cache';
import { correctMemory, fetchMemories, forgetMemory, MemoryRequestError } from './memoryClient';
import type { MemoryOperation, MemoryOperationError, MemoryWorkAction } from './memoryManagerState';
import type { ProjectMemory } from './memoryRecords';

export interface MemoryListArguments {
  /** The list's URL under the API base. */
  endpoint: string;
}

export const MEMORY_LIST_RESOURCE = defineResource<MemoryListArguments, ProjectMemory[]>({
  key: ({ endpoint }) => `memories:${endpoint}`,
  load: ({ endpoint }, signal) => fetchMemories(endpoint, signal),
  revalidate: true,
});

/** Where the operations report: the list's actions, and the reload of the list's view. */
export interface MemoryOperationsHost {
  dispatch: (action: MemoryWorkAction) => void;
  reload: () => Promise<void>;
}

export interface MemoryOperations {
  /** Saves the content as the entry's correction, naming the version seen; nothing while another runs. */
  correct: (memory: ProjectMemory, content: string) => Promise<void>;
  /** Forgets the entry, naming the content seen; nothing while another runs. */
  forget: (memory: ProjectMemory) => Promise<void>;
  /** Aborts the operation that runs; its end changes nothing. */
  abort: () => void;
}

export function createMemoryOperations(endpoint: string, host: MemoryOperationsHost): MemoryOperations {
  let running: AbortController | null = null;
  let serial = 0;

  const run = async (kind: MemoryOperation['kind'], memory: ProjectMemory, send: (signal: AbortSignal) => Promise<void>, failure: MemoryOperationError) => {
    if (running !== null) return;
    const controller = new AbortController();
    serial += 1;
    const operation: MemoryOperation = { serial, kind, memoryId: memory.id };
    running = controller;
    host.dispatch({ type: 'started', operation });
    try {
      await send(controller.signal);
      if (controller.signal.aborted) return;
      host.dispatch({ type: 'succeeded', operation });
      void host.reload();
    } catch (error) {
      if (controller.signal.aborted) return;
      host.dispatch({ type: 'failed', operation, error: error instanceof MemoryRequestError && error.changed ? 'changed' : failure });
    } finally {
      if (running === controller) running = null;
    }
  };

  return {
    correct: (memory, content) => run('correct', memory, (signal) => correctMemory(endpoint, memory, content, signal), 'correctFailed'),
    forget: (memory) => run('forget', memory, (signal) => forgetMemory(endpoint, memory, signal), 'forgetFailed'),
    abort: () => running?.abort(),
  };
}
