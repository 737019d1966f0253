// The run controller of a chat view: the controller object kept for the view's life, its options
// refreshed every render, an attach whenever the active chat or the recovery key changes, and the
// result refresh recovery scoped to the active chat.
import { useEffect, useLayoutEffect, useState, useSyncExternalStore } from 'react';
import { useAnnotationSession } from '../annotations/annotationSession';
import { uploadManager } from '../uploads';
import { AgentRunController, type AgentRunOptions, type AgentRunState, type SendOptions } from './AgentRunController';
import { useResultRefreshRecovery, type ResultRefreshRecovery } from './resultRefreshRecovery';

export interface AgentRunResult extends AgentRunState {
  send: (content: string, options?: SendOptions) => Promise<void>;
  attachActiveRun: (runId?: string) => void;
  cancel: () => Promise<void>;
  isRefreshingResult: boolean;
  /** The view's result refresh recovery, for other reads that should be recovered the same way. */
  recoverResult: ResultRefreshRecovery['recover'];
}

export function useAgentRun(options: AgentRunOptions): AgentRunResult {
  const { recover, isRecovering } = useResultRefreshRecovery(options.activeChatId);
  const session = useAnnotationSession();
  const [controller] = useState(() => new AgentRunController(options, { uploads: uploadManager, recover }));
  useLayoutEffect(() => {
    controller.configure(options, session);
  });
  useEffect(() => {
    controller.mount();
    return () => controller.dispose();
  }, [controller]);
  const { activeChatId, recoveryKey = 0 } = options;
  useEffect(() => {
    controller.activate();
  }, [controller, activeChatId, recoveryKey]);
  const state = useSyncExternalStore(controller.subscribe, controller.getSnapshot);
  useEffect(() => {
    session?.update({ busy: state.enviando || (state.recoveryPending && state.recoveredRunId === null) });
  }, [session, state.enviando, state.recoveryPending, state.recoveredRunId]);
  return {
    ...state,
    send: controller.send,
    attachActiveRun: controller.attachActiveRun,
    cancel: controller.cancel,
    isRefreshingResult: isRecovering,
    recoverResult: recover,
  };
}
