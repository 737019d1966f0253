// The chat runtime of a page: made once, then given the page's list, flags and operations after
// every render (before the browser paints), so the thread shows what the page holds.
import { useLayoutEffect, useMemo, useState } from 'react';
import { useUiLanguage } from '../../platform/i18n';
import { useScopeUploadsReady } from '../uploads/uploadHooks';
import { uploadScopeKey, type UploadScope } from '../uploads/uploadRecords';
import type { ChatMessage } from '../messages/chatMessage';
import {
  createAgentChatRuntime,
  type AgentChatRuntime,
  type AgentChatRuntimeInput,
  type EditedMessage,
  type NewMessage,
} from './agentChatRuntime';
import { composerAttachmentAdapter } from './composerAttachments';
import { createDictationAdapter, type DictationAdapter } from '../dictation/dictationAdapter';
import { useDictationEnabled } from '../dictation/dictationApi';
import type { MessageHandler } from './composerRuntime';
import type { ReadableStore } from './store';

export interface AgentChatRuntimeOptions {
  messages: readonly ChatMessage[];
  isRunning: boolean;
  isLoading?: boolean;
  /** Answers "returned" when it does not take the message, which then goes back into the composer. */
  onNew: MessageHandler<NewMessage>;
  onCancel: () => Promise<void> | void;
  onEdit?: (message: EditedMessage) => Promise<void> | void;
  onReload?: (messageId: string) => Promise<void> | void;
  enableAttachments?: boolean;
  uploadScope?: UploadScope | null;
  chatId?: string;
  /** The record of the reply in progress as it streams, which the runtime follows itself. */
  liveMessage?: ReadableStore<ChatMessage | null>;
}


export function useAgentChatRuntime(options: AgentChatRuntimeOptions): AgentChatRuntime {
  const language = useUiLanguage();
  // Sending waits while a file of the scope is not ready to send.
  const uploadsReady = useScopeUploadsReady(options.uploadScope);
  const enableAttachments = options.enableAttachments ?? false;
  // Files go to the upload manager under the composer's scope; a new scope makes a new adapter.
  const scope = options.uploadScope ?? null;
  const scopeKey = scope ? uploadScopeKey(scope) : null;
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the scope's key, not the object, decides
  const adapter = useMemo(() => (enableAttachments ? composerAttachmentAdapter(scope) : null), [enableAttachments, scopeKey]);

  // Dictation is offered once the server's configuration says so; one adapter serves the page.
  const dictationEnabled = useDictationEnabled();
  const [dictationAdapter] = useState<DictationAdapter>(() => createDictationAdapter());

  const input: AgentChatRuntimeInput = {
    messages: options.messages,
    isRunning: options.isRunning,
    isLoading: options.isLoading ?? false,
    onNew: options.onNew,
    onCancel: options.onCancel,
    attachmentAdapter: adapter,
    dictationAdapter: dictationEnabled ? dictationAdapter : null,
    uploadsReady,
    language,
  };
  if (options.onEdit) input.onEdit = options.onEdit;
  if (options.onReload) input.onReload = options.onReload;
  if (options.chatId !== undefined) input.chatId = options.chatId;
  if (options.liveMessage) input.liveMessage = options.liveMessage;

  const [runtime] = useState(() => createAgentChatRuntime(input));
  useLayoutEffect(() => {
    runtime.update(input);
  });
  const { liveMessage } = options;
  useLayoutEffect(() => (liveMessage ? runtime.followLiveMessage() : undefined), [runtime, liveMessage]);
  return runtime;
}
