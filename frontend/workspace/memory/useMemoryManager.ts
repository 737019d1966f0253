// The memory list's workflow over its state: the list loaded for the endpoint (aborted when it goes
// or reloads), and one correction or forgetting at a time, aborted when the list goes. An answer
// that comes after its abort changes nothing.
import { useEffect, useReducer, useRef, useState } from 'react';
import { correctMemory, forgetMemory, fetchMemories, MemoryRequestError } from './memoryClient';
import {
  INITIAL_MEMORY_MANAGER_STATE,
  canActOn,
  isCorrection,
  memoryManagerReducer,
  type MemoryManagerError,
  type MemoryOperation,
} from './memoryManagerState';
import type { ProjectMemory } from './memoryRecords';

/** The list's workflow for one endpoint; mount it afresh (a key) for another endpoint. */
export function useMemoryManager(endpoint: string, canManage: boolean) {
  const [state, dispatch] = useReducer(memoryManagerReducer, INITIAL_MEMORY_MANAGER_STATE);
  const [loadRound, setLoadRound] = useState(0);
  const operation = useRef<AbortController | null>(null);
  const serial = useRef(0);

  useEffect(() => {
    const controller = new AbortController();
    fetchMemories(endpoint, controller.signal).then(
      (list) => {
        if (!controller.signal.aborted) dispatch({ type: 'loaded', list });
      },
      () => {
        if (!controller.signal.aborted) dispatch({ type: 'loadFailed' });
      },
    );
    return () => controller.abort();
  }, [endpoint, loadRound]);

  useEffect(() => () => operation.current?.abort(), []);

  const reload = () => {
    dispatch({ type: 'reload' });
    setLoadRound((round) => round + 1);
  };

  const run = async (
    kind: MemoryOperation['kind'],
    memory: ProjectMemory,
    send: (signal: AbortSignal) => Promise<void>,
    failure: MemoryManagerError,
  ) => {
    if (!canManage || !canActOn(state, memory) || operation.current !== null) return;
    const controller = new AbortController();
    serial.current += 1;
    const started: MemoryOperation = { serial: serial.current, kind, memoryId: memory.id };
    operation.current = controller;
    dispatch({ type: 'started', operation: started });
    try {
      await send(controller.signal);
      if (controller.signal.aborted) return;
      dispatch({ type: 'succeeded', operation: started });
      setLoadRound((round) => round + 1);
    } catch (error) {
      if (controller.signal.aborted) return;
      dispatch({ type: 'failed', operation: started, error: error instanceof MemoryRequestError && error.changed ? 'changed' : failure });
    } finally {
      if (operation.current === controller) operation.current = null;
    }
  };

  const saveCorrection = (memory: ProjectMemory) => {
    const draft = state.editor?.memoryId === memory.id ? state.editor.draft : '';
    if (!isCorrection(draft, memory)) return;
    void run('correct', memory, (signal) => correctMemory(endpoint, memory, draft.trim(), signal), 'correctFailed');
  };

  const confirmForget = () => {
    const memory = state.forgetting;
    if (memory !== null) void run('forget', memory, (signal) => forgetMemory(endpoint, memory, signal), 'forgetFailed');
  };

  return {
    state,
    reload,
    edit: (memory: ProjectMemory) => dispatch({ type: 'edit', memory }),
    setDraft: (text: string) => dispatch({ type: 'draft', text }),
    cancelEdit: () => dispatch({ type: 'cancelEdit' }),
    saveCorrection,
    askForget: (memory: ProjectMemory) => dispatch({ type: 'askForget', memory }),
    closeForget: () => dispatch({ type: 'closeForget' }),
    confirmForget,
  };
}
