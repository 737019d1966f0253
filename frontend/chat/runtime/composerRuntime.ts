// One composer of a thread: its text and files, whether it may send or cancel, and the send
// itself. The thread's composer hands new messages to the page; the composer that edits a sent
// message hands the edited text back. Views follow it as a store.
import { patched, createStore, type ReadableStore } from './store';
import type { ComposerAttachment, ComposerAttachmentAdapter, SentAttachment } from './composerAttachments';
import type { DictationAdapter } from '../dictation/dictationAdapter';
import type { DictationSession } from '../dictation/dictationSession';

/** A dictation of the composer, from its start until its session ends. */
export interface ComposerDictationState {
  /** Typing is off while it runs. */
  readonly inputDisabled: boolean;
}

export interface ComposerState {
  readonly text: string;
  readonly attachments: readonly ComposerAttachment[];
  /** A send is between its start and the page's answer. */
  readonly isSending: boolean;
  readonly canSend: boolean;
  readonly canCancel: boolean;
  /** The running dictation, or null. */
  readonly dictation: ComposerDictationState | null;
}

/** What a send hands on: the text and the attachments as the adapter sent them. */
export interface ComposedMessage {
  text: string;
  attachments: SentAttachment[];
}

/** What the page answers a send: "returned" when it did not take the message (the draft comes back). */
export type DeliveryOutcome = 'returned' | undefined;

/** Hands a message on; a handler that may hand it back answers a `DeliveryOutcome`. */
export type MessageHandler<Message> = ((message: Message) => Promise<void> | void) | ((message: Message) => Promise<DeliveryOutcome> | DeliveryOutcome);

/** A further rule for sending (the composer box adds the plan and length rules); all must hold. */
export type SendGuard = (draft: { text: string; attachments: readonly ComposerAttachment[] }) => boolean;

export interface ComposerRuntime extends ReadableStore<ComposerState> {
  readonly kind: 'thread' | 'edit';
  setText: (text: string) => void;
  /** Throws what the attachment adapter throws (a file that cannot be attached). */
  addAttachment: (file: File) => Promise<void>;
  removeAttachment: (id: string) => Promise<void>;
  /**
   * Sends when `canSend` holds: the text is emptied at once, the attachments go through the
   * adapter, then the message goes to the page. When an attachment cannot be sent, or the page
   * hands the message back, while the composer is still empty, the text and files are put back.
   */
  send: () => Promise<void>;
  cancel: () => void;
  /**
   * Starts a dictation through the adapter (stopping the one still held first); its final texts are
   * appended to the composer text. Nothing happens without an adapter.
   */
  startDictation: () => void;
  stopDictation: () => void;
  addSendGuard: (guard: SendGuard) => () => void;
  /** Asks the guards again, when something they read other than the draft changed. */
  refresh: () => void;
}

export interface ComposerDependencies {
  kind: 'thread' | 'edit';
  initialText?: string;
  attachmentAdapter: () => ComposerAttachmentAdapter | null;
  /** Null when dictation is not offered. */
  dictationAdapter?: () => DictationAdapter | null;
  /** The runtime holds sends back (files of the scope are not ready to send). */
  isSendBlocked: () => boolean;
  canCancel: () => boolean;
  /** Hands the message on (see `MessageHandler`); "returned", or a promise of it, hands it back. */
  deliver: (message: ComposedMessage) => unknown;
  cancel: () => void;
  reportError: (error: unknown) => void;
}

/** The composer text with a dictated text appended, one space between unless the text ends with one. */
export function appendDictatedText(text: string, dictated: string): string {
  if (text === '' || text.endsWith(' ')) return text + dictated;
  return `${text} ${dictated}`;
}

function isDraftEmpty(state: Pick<ComposerState, 'text' | 'attachments'>): boolean {
  return state.text === '' && state.attachments.length === 0;
}

export function createComposerRuntime(dependencies: ComposerDependencies): ComposerRuntime {
  const guards = new Set<SendGuard>();
  const store = createStore<ComposerState>({
    text: dependencies.initialText ?? '',
    attachments: [],
    isSending: false,
    canSend: false,
    canCancel: false,
    dictation: null,
  });

  const withRules = (state: ComposerState): ComposerState => {
    const draft = { text: state.text, attachments: state.attachments };
    const canSend =
      (state.text.trim() !== '' || state.attachments.length > 0) &&
      !state.isSending &&
      !dependencies.isSendBlocked() &&
      [...guards].every((guard) => guard(draft));
    return patched(state, { canSend, canCancel: dependencies.canCancel() });
  };
  const update = (patch: Partial<ComposerState>): void => store.setState(withRules(patched(store.getState(), patch)));
  update({});

  let heldDictation: DictationSession | null = null;
  const startDictation = () => {
    const dictation = dependencies.dictationAdapter?.() ?? null;
    if (!dictation) return;
    const previous = heldDictation;
    heldDictation = null;
    if (previous) void previous.stop();
    const session = dictation.listen();
    heldDictation = session;
    // An earlier session that is still stopping keeps appending its text until it ends.
    const stopSpeech = session.onSpeech(({ transcript, isFinal }) => {
      if (isFinal && transcript !== '') update({ text: appendDictatedText(store.getState().text, transcript) });
    });
    const end = () => {
      stopSpeech();
      stopEnd();
      if (heldDictation !== session) return;
      heldDictation = null;
      update({ dictation: null });
    };
    const stopEnd = session.onSpeechEnd(end);
    update({ dictation: { inputDisabled: dictation.disableInputDuringDictation } });
    if (session.status.type === 'ended') end();
  };

  const adapter = (): ComposerAttachmentAdapter => {
    const current = dependencies.attachmentAdapter();
    if (!current) throw new Error('This composer takes no attachments.');
    return current;
  };

  return {
    kind: dependencies.kind,
    getState: store.getState,
    subscribe: store.subscribe,
    setText: (text) => update({ text }),
    async addAttachment(file) {
      const attachment = await adapter().add({ file });
      const current = store.getState().attachments;
      if (current.some((existing) => existing.id === attachment.id)) return;
      update({ attachments: [...current, attachment] });
    },
    async removeAttachment(id) {
      const attachment = store.getState().attachments.find((candidate) => candidate.id === id);
      if (!attachment) return;
      update({ attachments: store.getState().attachments.filter((candidate) => candidate.id !== id) });
      await dependencies.attachmentAdapter()?.remove(attachment);
    },
    async send() {
      const state = store.getState();
      if (!state.canSend) return;
      heldDictation?.cancel();
      const { text, attachments } = state;
      update({ text: '', attachments: [], isSending: true });
      try {
        let sent: SentAttachment[];
        try {
          sent = attachments.length === 0 ? [] : await Promise.all(attachments.map(async (attachment) => adapter().send(attachment)));
        } catch (error) {
          if (isDraftEmpty(store.getState())) update({ text, attachments });
          dependencies.reportError(error);
          return;
        }
        const outcome = await dependencies.deliver({ text, attachments: sent });
        if (outcome === 'returned' && isDraftEmpty(store.getState())) update({ text, attachments });
      } catch (error) {
        dependencies.reportError(error);
      } finally {
        update({ isSending: false });
      }
    },
    cancel() {
      if (dependencies.canCancel()) dependencies.cancel();
    },
    startDictation,
    stopDictation: () => void heldDictation?.stop(),
    addSendGuard(guard) {
      guards.add(guard);
      update({});
      return () => {
        guards.delete(guard);
        update({});
      };
    },
    refresh: () => update({}),
  };
}
