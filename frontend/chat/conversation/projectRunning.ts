// Whether a project chat counts as running (the thread's working state, Stop, the decisions'
// "working"): no turn error shows for it, and the view is busy with a run or its first turn is
// still pending. A pending first turn counts until its reply shows, unless its start failed and it
// waits for the user's Retry.

export interface ProjectRunningInput {
  busy: boolean;
  turnError: string | null;
  hasPendingSend: boolean;
  replyShown: boolean;
  /** The pending send's start failed: it waits for the user's Retry. */
  pendingSendParked: boolean;
}

export function isProjectChatRunning({ busy, turnError, hasPendingSend, replyShown, pendingSendParked }: ProjectRunningInput): boolean {
  if (turnError !== null) return false;
  return busy || (hasPendingSend && !replyShown && !pendingSendParked);
}
