// Moving a chat into another project, or out of its project, from a menu: one change at a time per
// owner; the chat lists reload after it, and the outcome is told by toast, never thrown.
import { CHAT_PINS_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { fixedTexts } from '../../platform/i18n';
import { toast } from '../../platform/ui';
import { moveChatToProject, notifyChatsChanged, removeChatFromProject } from './chatOperations';
import { CHAT_OPERATION_TEXTS } from './chatOperationTexts';
import type { ChatProjectOption } from './chatWorkspaceHosts';
import { failureMessage } from './useDialogWork';

export interface ProjectChangeGate {
  /** True while a change runs. */
  isChanging: () => boolean;
  setChanging: (changing: boolean) => void;
}

export interface ProjectChangeOptions {
  /** The pinned list reloads too (a chat's own menu; the sessions page leaves it). */
  announcePins?: boolean;
  /** Hears the move before the lists are told. */
  onMoved?: () => void;
  move?: typeof moveChatToProject;
}

/** Moves the chat unless it is in that project already or another change runs; answers whether it moved. */
export async function changeChatProject(
  gate: ProjectChangeGate,
  chatId: string,
  currentProjectId: string | null,
  project: ChatProjectOption,
  { announcePins = true, onMoved, move = moveChatToProject }: ProjectChangeOptions = {},
): Promise<boolean> {
  if (project.id === currentProjectId || gate.isChanging()) return false;
  gate.setChanging(true);
  const t = fixedTexts('sessions');
  try {
    await move(chatId, project.id);
    onMoved?.();
    if (announcePins) dispatchWindowEvent(CHAT_PINS_CHANGED_EVENT);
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

/** Takes the chat out of its project, as `changeChatProject` moves it. */
export async function removeChatProject(
  gate: ProjectChangeGate,
  chatId: string,
  currentProjectId: string | null,
  onRemoved: () => void,
  remove: typeof removeChatFromProject = removeChatFromProject,
): Promise<boolean> {
  if (currentProjectId === null || gate.isChanging()) return false;
  gate.setChanging(true);
  const t = fixedTexts('sessions');
  try {
    await remove(chatId);
    onRemoved();
    notifyChatsChanged();
    toast.success(t('toasts.removed'));
    return true;
  } catch (failure) {
    toast.error(t('toasts.removeFailed'), failureMessage(failure, CHAT_OPERATION_TEXTS.removeFromProjectFailed));
    return false;
  } finally {
    gate.setChanging(false);
  }
}
