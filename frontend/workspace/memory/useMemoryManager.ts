// The memory list's view of one endpoint: the list's resource, the editing state, and the
// operations' workflow, aborted when the list goes. The error shown is the last one: an operation's
// failure, or a failed load of the list until an action starts or the list loads again.
import { useEffect, useReducer, useState } from 'react';
import { type ApiErrorInfo } from '../../platform/api';
import { useResource } from '../../platform/cache';
import { createMemoryOperations, MEMORY_LIST_RESOURCE } from './memoryList';
import { canActOn, INITIAL_MEMORY_WORK_STATE, isCorrection, memoryWorkReducer, type MemoryManagerState } from './memoryManagerState';
import type { ProjectMemory } from './memoryRecords';

/** The list's workflow for one endpoint; mount it afresh (a key) for another endpoint. */
export function useMemoryManager(endpoint: string, canManage: boolean) {
  const [work, dispatch] = useReducer(memoryWorkReducer, INITIAL_MEMORY_WORK_STATE);
  // Each visit shows the list loading until its own load answers; a failed reload keeps the list.
  const listView = useResource(MEMORY_LIST_RESOURCE, { endpoint }, { startsUnknown: true });
  const { reload: reloadList } = listView;
  const [operations] = useState(() => createMemoryOperations(endpoint, { dispatch, reload: reloadList }));
  useEffect(() => () => operations.abort(), [operations]);

  const listState = listView.state;
  const loadError = listState.status === 'error' ? listState.error : listState.status === 'ready' ? listState.refreshError : null;
  // The load failure that an action has replaced on screen.
  const [dismissedLoadError, setDismissedLoadError] = useState<ApiErrorInfo | null>(null);
  const state: MemoryManagerState = {
    ...work,
    list: listState.status === 'ready' ? listState.data : null,
    error: work.error ?? (loadError !== null && loadError !== dismissedLoadError ? 'loadFailed' : null),
  };

  const reload = () => {
    dispatch({ type: 'reload' });
    void reloadList();
  };

  const mayAct = (memory: ProjectMemory) => canManage && canActOn(state, memory);

  const saveCorrection = (memory: ProjectMemory) => {
    const draft = state.editor?.memoryId === memory.id ? state.editor.draft : '';
    if (!mayAct(memory) || !isCorrection(draft, memory)) return;
    setDismissedLoadError(loadError);
    void operations.correct(memory, draft.trim());
  };

  const confirmForget = () => {
    const memory = state.forgetting;
    if (memory === null || !mayAct(memory)) return;
    setDismissedLoadError(loadError);
    void operations.forget(memory);
  };

  return {
    state,
    reload,
    edit: (memory: ProjectMemory) => dispatch({ type: 'edit', memory }),
    setDraft: (text: string) => dispatch({ type: 'draft', text }),
    cancelEdit: () => dispatch({ type: 'cancelEdit' }),
    saveCorrection,
    askForget: (memory: ProjectMemory) => {
      setDismissedLoadError(loadError);
      dispatch({ type: 'askForget', memory });
    },
    closeForget: () => dispatch({ type: 'closeForget' }),
    confirmForget,
  };
}
