// The model, reasoning effort and permission level of an open chat outside React: the changes the
// user makes, stored on the server, with the error a failed one leaves for its chat. A part of
// the conversation (`createConversation`), told which chat the view shows; the two chat views
// differ by their mode.
import { apiRoute } from '../../platform/api';
import { writeCachedResource } from '../../platform/cache';
import type { AgentModelCatalogState } from '../composer/useAgentModels';
import type { RequestFunction } from '../runs/followAgentRun';
import { patched, createStore, type ReadableStore } from '../runtime/store';
import { notifyChatsChanged } from '../sessions/chatOperations';
import { chatSummaryCacheKey, type Chat } from '../sessions/chatRecord';
import { readAnswer, sendChatRequest } from '../sessions/chatRequest';
import type { ConversationMode } from './conversationMode';

export const MODEL_CHANGE_RUNNING_TEXT = 'A model change is already in progress';
export const QUEUED_AUTONOMY_NOT_RESTORED_TEXT = 'The queued permission level could not be restored';
export const CONVERSATION_UNAVAILABLE_TEXT = 'The conversation is unavailable';

/** A setting of the chat the server took. */
export type StoredSetting = { model: string } | { effort: string };

export interface ConversationSettingsOptions {
  /**
   * Where the settings are stored, whether a stored model is the chat's own choice (or its thread
   * list's), how a model change meets another one or a turn being sent, and the texts' full stop.
   */
  mode: Pick<ConversationMode, 'addressedInProject' | 'modelIsChatsOwn' | 'modelChanges' | 'textsEndWithStop'>;
  /** The model chosen when the view opens: the chat's own, or none yet. */
  initialModel: string | null;
  /** The permission level the server answered, or one chosen before the chat exists. */
  updateAutonomy: (value: unknown) => void;
  /** In place of the page's fetch. */
  request?: RequestFunction;
}

/** What the settings part knows of the view: the chat it shows and whether a turn is being sent. */
export interface SettingsView {
  chatId: string | null;
  projectId: string | null;
  busy: boolean;
  /** The server took a setting: what shows it elsewhere is brought up to date. A failure counts as the change's. */
  onStored: (chatId: string, setting: StoredSetting) => Promise<void> | void;
}

export interface ConversationSettingsState {
  /** The model the user chose: a standalone chat's, or a project view's before its thread exists. */
  chosenModel: string | null;
  /** The effort the user chose last, for the chat it was chosen in (null: before the thread exists). */
  effort: { chatId: string | null; value: string } | null;
  /** The text of the last failed change, with its chat. */
  error: { chatId: string | null; message: string } | null;
  modelChanging: boolean;
}

export interface ConversationSettings extends ReadableStore<ConversationSettingsState> {
  /** The view's chat and busy state; answers for a chat it no longer shows are dropped. */
  setView: (view: SettingsView) => void;
  /** The view went: answers still in flight are dropped. */
  detach: () => void;
  /** Stores the model of the chat (before a thread exists, only chooses it); rejects when it cannot be stored. */
  changeModel: (modelId: string) => Promise<void>;
  /** Takes the effort at once and stores it; a failure shows as the chat's error, the chosen level stays. */
  changeEffort: (level: string) => Promise<void>;
  /** The effort chosen before the thread existed goes with the thread just created; a failure is ignored. */
  carryEffort: (chatId: string, level: string) => void;
  /** Stores the permission level (before the chat exists, only chooses it); a failure changes nothing. */
  changeAutonomy: (level: string, budget: number) => Promise<void>;
  /** Puts back the permission level of a queued turn; rejects when it cannot. */
  restoreAutonomy: (level: string, budget: number) => Promise<void>;
}

/** What the standalone view brings up to date once a setting is stored: the chat list, or the chat's cached summary. */
export function storedInChatList(chatId: string, setting: StoredSetting, chat: Chat | null): void {
  if ('model' in setting) notifyChatsChanged();
  else if (chat) writeCachedResource(chatSummaryCacheKey(chatId), { ...chat, effort: setting.effort });
}

/**
 * The model the view sends with: a standalone chat's choice; a project chat's stored model; before
 * a project thread exists, the choice, unless the loaded catalog does not hold it, when the
 * catalog's default model takes its place. Without any of them, the catalog's default.
 */
export function shownModelId(input: {
  /** The chat's model is the one the user chose (`modelIsChatsOwn`). */
  chatsOwn: boolean;
  chatId: string | null;
  storedModel: string | null;
  chosenModel: string | null;
  catalog: AgentModelCatalogState;
}): string {
  const { chatsOwn, chatId, storedModel, chosenModel, catalog } = input;
  const loaded = catalog === 'error' || catalog === null ? null : catalog;
  const threadless = loaded && !loaded.models.some((model) => model.id === chosenModel) ? loaded.defaultModelId : chosenModel;
  return (chatsOwn ? chosenModel : chatId ? storedModel : threadless) ?? loaded?.defaultModelId ?? '';
}

/** The effort the view shows: the one chosen in this chat, else `stored`. */
export function shownEffort(state: ConversationSettingsState, chatId: string | null, stored: string): string {
  return state.effort && state.effort.chatId === chatId ? state.effort.value : stored;
}

export function createConversationSettings(options: ConversationSettingsOptions): ConversationSettings {
  const { mode, request } = options;
  const store = createStore<ConversationSettingsState>({ chosenModel: options.initialModel, effort: null, error: null, modelChanging: false });
  const update = (patch: Partial<ConversationSettingsState>) => store.setState(patched(store.getState(), patch));
  let view: SettingsView = { chatId: null, projectId: null, busy: false, onStored: () => undefined };
  let detached = false;
  // Overlapping changes of one setting: only the answer of the last one counts.
  let effortGeneration = 0;
  let autonomyGeneration = 0;
  const isActive = (chatId: string) => !detached && view.chatId === chatId;
  const route = (chatId: string, setting: string) =>
    !mode.addressedInProject || view.projectId === null ? apiRoute('chats', chatId, setting) : apiRoute('projects', view.projectId, 'chats', chatId, setting);
  const fail = (chatId: string, message: string) => {
    if (isActive(chatId)) update({ error: { chatId, message: mode.textsEndWithStop ? `${message}.` : message } });
  };
  const sendEffort = (chatId: string, level: string) =>
    sendChatRequest(route(chatId, 'effort'), {
      method: 'PATCH',
      json: { effort: level },
      request,
      failure: 'chat effort update failed',
      refusal: (code) => `chat effort update failed: ${String(code)}`,
      showsServerMessage: false,
    });

  const putAutonomy = async (chatId: string, level: string, budget: number): Promise<boolean> => {
    const generation = ++autonomyGeneration;
    try {
      const answer = await sendChatRequest(apiRoute('chats', chatId, 'autonomy'), {
        method: 'PUT',
        json: { level, budget },
        request,
        failure: QUEUED_AUTONOMY_NOT_RESTORED_TEXT,
        showsServerMessage: false,
      });
      const value = await readAnswer(answer);
      if (isActive(chatId) && generation === autonomyGeneration) options.updateAutonomy(value);
      return true;
    } catch {
      return false;
    }
  };

  return {
    getState: store.getState,
    subscribe: store.subscribe,
    setView(next) {
      view = next;
      detached = false;
    },
    detach() {
      detached = true;
    },
    async changeModel(modelId) {
      const { chatId } = view;
      if (!chatId) {
        update({ chosenModel: modelId });
        return;
      }
      if (store.getState().modelChanging) {
        if (mode.modelChanges === 'one-at-a-time') throw new Error(MODEL_CHANGE_RUNNING_TEXT);
        return;
      }
      if (mode.modelChanges === 'while-idle' && view.busy) return;
      update({ modelChanging: true });
      try {
        await sendChatRequest(route(chatId, 'model'), {
          method: 'PATCH',
          json: { modelId },
          request,
          failure: 'chat model update failed',
          refusal: (code) => `chat model update failed: ${String(code)}`,
          showsServerMessage: false,
        });
        if (mode.modelIsChatsOwn && isActive(chatId)) update({ chosenModel: modelId });
        await view.onStored(chatId, { model: modelId });
      } catch (error) {
        fail(chatId, 'The model for this chat could not be changed');
        throw error;
      } finally {
        update({ modelChanging: false });
      }
    },
    async changeEffort(level) {
      const { chatId } = view;
      update({ effort: { chatId, value: level } });
      if (!chatId) return;
      const generation = ++effortGeneration;
      update({ error: null });
      try {
        await sendEffort(chatId, level);
        // A later change stores its own level; this one's is already outdated.
        if (generation !== effortGeneration) return;
        await view.onStored(chatId, { effort: level });
      } catch {
        if (generation === effortGeneration) fail(chatId, 'The reasoning effort for this chat could not be saved');
      }
    },
    carryEffort(chatId, level) {
      update({ effort: { chatId, value: level } });
      void sendEffort(chatId, level).catch(() => undefined);
    },
    async changeAutonomy(level, budget) {
      const { chatId } = view;
      if (!chatId) {
        options.updateAutonomy({ level, budget });
        return;
      }
      await putAutonomy(chatId, level, budget);
    },
    async restoreAutonomy(level, budget) {
      const { chatId } = view;
      if (!chatId) throw new Error(CONVERSATION_UNAVAILABLE_TEXT);
      if (!(await putAutonomy(chatId, level, budget))) throw new Error(QUEUED_AUTONOMY_NOT_RESTORED_TEXT);
    },
  };
}
