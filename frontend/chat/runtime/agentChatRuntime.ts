// The chat runtime over a page's message list: the thread state that the thread view renders
// (each message in its display form, keeping the records it came from), the thread's composer,
// the composer of a message being edited, and the page's operations behind them. The page hands
// it a new list on every change; messages whose record did not change (the same object, or a copy
// with the same fields in the same place) keep their display object, so their views do not render
// again while a live turn streams. The reply in progress comes from a store the runtime follows
// itself, so a streamed part changes that row alone and the page does not render for it.
import { messageToDisplay, type DisplayMessage } from '../messages/displayMessage';
import type { ChatMessage } from '../messages/chatMessage';
import { withCurrentLiveAssistant } from '../messages/liveAssistantRow';
import { createComposerRuntime, type ComposedMessage, type ComposerRuntime, type MessageHandler } from './composerRuntime';
import type { ComposerAttachmentAdapter, SentAttachment } from './composerAttachments';
import { NO_ROW_KEYS, nextRowKeys, withoutRowKeys, type RowKeys } from './rowKeys';
import { createStore, patched, type ReadableStore } from './store';
import type { DictationAdapter } from '../dictation/dictationAdapter';

export interface ThreadMessage {
  readonly display: DisplayMessage;
  /** The records the message was made from; the first is its source record. */
  readonly sources: readonly ChatMessage[];
}

export interface ThreadCapabilities {
  readonly cancel: boolean;
  readonly edit: boolean;
  readonly reload: boolean;
  readonly attachments: boolean;
  readonly dictation: boolean;
  readonly feedback: boolean;
}

export interface ThreadState {
  readonly messages: readonly ThreadMessage[];
  /** The key each row is rendered under (a stored reply keeps the key of the live row it replaced). */
  readonly rowKeys: RowKeys;
  readonly isRunning: boolean;
  readonly isLoading: boolean;
  /** Sending is disabled (files of the upload scope are not ready to send). */
  readonly isDisabled: boolean;
  /** The id of the user message being edited. */
  readonly editingMessageId: string | null;
  readonly capabilities: ThreadCapabilities;
}

/** A message the user sends from the thread's composer. */
export interface NewMessage {
  text: string;
  attachments: SentAttachment[];
}

/** A sent user message, edited and sent again. */
export interface EditedMessage {
  /** The id of the message in the thread. */
  messageId: string;
  text: string;
}

/** The page's side of the runtime. */
export interface AgentChatRuntimeInput {
  messages: readonly ChatMessage[];
  isRunning: boolean;
  isLoading: boolean;
  /** Answers "returned" when it does not take the message, which then goes back into the composer. */
  onNew: MessageHandler<NewMessage>;
  onCancel: () => Promise<void> | void;
  onEdit?: (message: EditedMessage) => Promise<void> | void;
  onReload?: (messageId: string) => Promise<void> | void;
  /** Null when attachments are off. */
  attachmentAdapter: ComposerAttachmentAdapter | null;
  /** Null (or left out) when dictation is not offered. */
  dictationAdapter?: DictationAdapter | null;
  /** The files of the upload scope are ready to send (true without files). */
  uploadsReady: boolean;
  chatId?: string;
  /** The interface language, in which messages are converted. */
  language: string;
  /**
   * The record of the reply in progress as it streams. The row of `messages` with its id shows it
   * (with the fields the page added to the row), and changes of it reach the thread while the
   * runtime follows it (`followLiveMessage`).
   */
  liveMessage?: ReadableStore<ChatMessage | null>;
}

export type RunStartListener = () => void;

export interface AgentChatRuntime {
  readonly thread: ReadableStore<ThreadState>;
  readonly composer: ComposerRuntime;
  /** The composer of the message being edited, or null. */
  editComposer: () => ComposerRuntime | null;
  /** Opens the edit composer of a user message with its text. */
  startEdit: (messageId: string) => void;
  reload: (messageId: string) => void;
  /** Sends a text as a new message of the user, by the page's road for new messages. */
  sendText: (text: string) => Promise<void>;
  /** "thread.runStart": the thread began running. */
  onRunStart: (listener: RunStartListener) => () => void;
  /** Takes the page's current list, flags and operations. */
  update: (input: AgentChatRuntimeInput) => void;
  /** Shows each change of the input's live record in the thread until the answer is called. */
  followLiveMessage: () => () => void;
}

interface ConvertedMessage {
  language: string;
  message: ThreadMessage;
}

function capabilitiesOf(input: AgentChatRuntimeInput): ThreadCapabilities {
  return {
    cancel: true,
    edit: input.onEdit !== undefined,
    reload: input.onReload !== undefined,
    attachments: input.attachmentAdapter !== null,
    dictation: (input.dictationAdapter ?? null) !== null,
    feedback: input.chatId !== undefined,
  };
}

function sameCapabilities(a: ThreadCapabilities, b: ThreadCapabilities): boolean {
  return (Object.keys(a) as (keyof ThreadCapabilities)[]).every((key) => a[key] === b[key]);
}

/** A user message's text as the edit composer starts with it. */
export function userTextOf(message: DisplayMessage): string {
  return message.content
    .flatMap((part) => (part.type === 'text' ? [part.text] : []))
    .join('\n\n');
}

/** Two records with the same fields holding the same values. */
function sameRecord(a: ChatMessage, b: ChatMessage): boolean {
  const keys = Object.keys(a) as (keyof ChatMessage)[];
  return keys.length === Object.keys(b).length && keys.every((key) => Object.prototype.hasOwnProperty.call(b, key) && Object.is(a[key], b[key]));
}

const displaysOf = (messages: readonly ThreadMessage[]) => messages.map((message) => message.display);

function reportError(error: unknown): void {
  // The page shows its own failures; what reaches here is a fault of the page's operation.
  console.error('The chat operation failed.', error);
}

export function createAgentChatRuntime(initial: AgentChatRuntimeInput): AgentChatRuntime {
  let input = initial;
  const converted = new WeakMap<ChatMessage, ConvertedMessage>();
  const runStartListeners = new Set<RunStartListener>();
  let editing: { messageId: string; composer: ComposerRuntime } | null = null;

  const convert = (record: ChatMessage, previous: ThreadMessage | undefined): ThreadMessage => {
    const cached = converted.get(record);
    if (cached && cached.language === input.language) return cached.message;
    // A page that builds a record again on every change (the live user message) gets the same view.
    const message: ThreadMessage =
      previous?.sources[0] !== undefined && sameRecord(previous.sources[0], record) && converted.get(previous.sources[0])?.language === input.language
        ? previous
        : { display: messageToDisplay(record, input.language), sources: [record] };
    converted.set(record, { language: input.language, message });
    return message;
  };

  // The live row brought up to date is made once per pair of row and record, so it converts once.
  let liveRow: { row: ChatMessage; live: ChatMessage; record: ChatMessage } | null = null;
  const withLive = (records: readonly ChatMessage[], live: ChatMessage | null): readonly ChatMessage[] => {
    if (live === null) return records;
    const index = records.findLastIndex((record) => record.id === live.id);
    const row = records[index];
    if (row === undefined) return records;
    if (liveRow?.row !== row || liveRow.live !== live) liveRow = { row, live, record: withCurrentLiveAssistant(row, live) };
    return records.with(index, liveRow.record);
  };

  const convertAll = (records: readonly ChatMessage[], previous: readonly ThreadMessage[]): readonly ThreadMessage[] => {
    const next = withLive(records, input.liveMessage?.getState() ?? null).map((record, index) => convert(record, previous[index]));
    const unchanged = next.length === previous.length && next.every((message, index) => message === previous[index]);
    return unchanged ? previous : next;
  };

  const thread = createStore<ThreadState>({
    messages: [],
    rowKeys: NO_ROW_KEYS,
    isRunning: false,
    isLoading: false,
    isDisabled: false,
    editingMessageId: null,
    capabilities: capabilitiesOf(initial),
  });
  const initialMessages = convertAll(initial.messages, []);
  thread.setState({
    ...thread.getState(),
    messages: initialMessages,
    rowKeys: nextRowKeys(NO_ROW_KEYS, [], displaysOf(initialMessages)),
    isRunning: initial.isRunning,
    isLoading: initial.isLoading,
    isDisabled: !initial.uploadsReady,
  });

  const composer = createComposerRuntime({
    kind: 'thread',
    attachmentAdapter: () => input.attachmentAdapter,
    dictationAdapter: () => input.dictationAdapter ?? null,
    isSendBlocked: () => !input.uploadsReady,
    canCancel: () => true,
    deliver: (message: ComposedMessage) => input.onNew(message),
    cancel: () => void Promise.resolve(input.onCancel()).catch(reportError),
    reportError,
  });

  const endEdit = (composerOfEdit: ComposerRuntime): void => {
    if (editing?.composer !== composerOfEdit) return;
    editing = null;
    thread.setState(patched(thread.getState(), { editingMessageId: null }));
  };

  let lastMessages = initial.messages;
  let lastLanguage = initial.language;
  let lastLive = initial.liveMessage?.getState() ?? null;

  const showMessages = (state: ThreadState, otherChat = false): ThreadState => {
    const live = input.liveMessage?.getState() ?? null;
    const same = input.messages === lastMessages && input.language === lastLanguage && live === lastLive;
    lastMessages = input.messages;
    lastLanguage = input.language;
    lastLive = live;
    if (same && !otherChat) return state;
    const messages = convertAll(input.messages, state.messages);
    const rowKeys = otherChat
      ? nextRowKeys(withoutRowKeys(state.rowKeys), [], displaysOf(messages))
      : nextRowKeys(state.rowKeys, displaysOf(state.messages), displaysOf(messages));
    return patched(state, { messages, rowKeys });
  };

  return {
    thread,
    composer,
    editComposer: () => editing?.composer ?? null,
    startEdit(messageId) {
      const message = thread.getState().messages.find((candidate) => candidate.display.id === messageId);
      if (message?.display.role !== 'user') return;
      const editComposer: ComposerRuntime = createComposerRuntime({
        kind: 'edit',
        initialText: userTextOf(message.display),
        attachmentAdapter: () => null,
        isSendBlocked: () => false,
        canCancel: () => true,
        deliver: async ({ text }) => {
          endEdit(editComposer);
          await input.onEdit?.({ messageId, text });
        },
        cancel: () => endEdit(editComposer),
        reportError,
      });
      editing = { messageId, composer: editComposer };
      thread.setState(patched(thread.getState(), { editingMessageId: messageId }));
    },
    reload(messageId) {
      void Promise.resolve(input.onReload?.(messageId)).catch(reportError);
    },
    async sendText(text) {
      await input.onNew({ text, attachments: [] });
    },
    onRunStart(listener) {
      runStartListeners.add(listener);
      return () => runStartListeners.delete(listener);
    },
    update(next) {
      const wasRunning = input.isRunning;
      const blockedBefore = !input.uploadsReady;
      const adapterBefore = input.attachmentAdapter;
      // Another chat's rows take over none of this one's: its keys start afresh. A chat that gets its
      // id (the first send made it) is the same chat, whose rows keep theirs.
      const otherChat = input.chatId !== undefined && next.chatId !== input.chatId;
      input = next;
      const state = showMessages(thread.getState(), otherChat);
      const capabilities = capabilitiesOf(next);
      thread.setState(
        patched(state, {
          isRunning: next.isRunning,
          isLoading: next.isLoading,
          isDisabled: !next.uploadsReady,
          capabilities: sameCapabilities(capabilities, state.capabilities) ? state.capabilities : capabilities,
        }),
      );
      if (blockedBefore !== !next.uploadsReady || adapterBefore !== next.attachmentAdapter) composer.refresh();
      if (!wasRunning && next.isRunning) for (const listener of [...runStartListeners]) listener();
    },
    followLiveMessage() {
      const source = input.liveMessage;
      if (!source) return () => undefined;
      const show = () => thread.setState(showMessages(thread.getState()));
      const stop = source.subscribe(show);
      // A change between the last update and now shows at once.
      show();
      return stop;
    },
  };
}
