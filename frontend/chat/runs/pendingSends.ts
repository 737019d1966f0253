// The message being sent in each chat, kept in memory for the life of the page so that the chat
// page can show it before the server has it and send it again under the same key.
import type { AgentRunMode, InvokedSkill, PlanReviewRef, WorkspaceContext } from './agentRunTypes';

export interface PendingSend {
  /** The message text as typed, without attachment markers. */
  content: string;
  files: readonly File[];
  key: string;
  workspaceContext?: WorkspaceContext;
  mode?: AgentRunMode;
  planReview?: PlanReviewRef;
  invokedSkill?: InvokedSkill;
}

const pendingSends = new Map<string, PendingSend>();
export const pendingSubmissionListeners = new Set<() => void>();

function notify(): void {
  for (const listener of [...pendingSubmissionListeners]) listener();
}

export function setPendingSend(chatId: string, pendingSend: PendingSend): void {
  pendingSends.set(chatId, pendingSend);
  notify();
}

export function getPendingSend(chatId: string): PendingSend | undefined {
  return pendingSends.get(chatId);
}

export function clearPendingSend(chatId: string): void {
  if (pendingSends.delete(chatId)) notify();
}

export function subscribePendingSends(callback: () => void): () => void {
  pendingSubmissionListeners.add(callback);
  return () => {
    pendingSubmissionListeners.delete(callback);
  };
}
