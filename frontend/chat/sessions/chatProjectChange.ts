// Moving a chat into another project from a menu: one change at a time per owner; the pinned list
// and every chat list reload after it, and the outcome is told by toast, never thrown.
import { CHAT_PINS_CHANGED_EVENT, dispatchWindowEvent, fixedTexts, toast } from '../../platform';
import { moveChatToProject, notifyChatsChanged } from './chatOperations';
import { CHAT_OPERATION_TEXTS } from './chatOperationTexts';
import type { ChatProjectOption } from './chatWorkspaceHosts';
import { failureMessage } from './useDialogWork';

export interface ProjectChangeGate {
  /** True while a change runs. */
  isChanging: () => boolean;
  setChanging: (changing: boolean) => void;
}

/** Moves the chat unless it is in that project already or another change runs; answers whether it moved. */
export async function changeChatProject(
  gate: ProjectChangeGate,
  chatId: string,
  currentProjectId: string | null,
  project: ChatProjectOption,
  move: typeof moveChatToProject = moveChatToProject,
): Promise<boolean> {
  if (project.id === currentProjectId || gate.isChanging()) return false;
  gate.setChanging(true);
  const t = fixedTexts('sessions');
  try {
    await move(chatId, project.id);
    dispatchWindowEvent(CHAT_PINS_CHANGED_EVENT);
    notifyChatsChanged();
    toast.success(t('toasts.moved', { name: project.name }));
    return true;
  } catch (failure) {
    toast.error(t('toasts.moveFailed'), failureMessage(failure, CHAT_OPERATION_TEXTS.moveFailed));
    return false;
  } finally {
    gate.setChanging(false);
  }
}
