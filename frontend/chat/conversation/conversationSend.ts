// The sends of a chat view outside React: the one submission path (`submitTurn`) with its
// optimistic live turn and failure handling, the retry memory of what was last submitted and the
// stored message it produced, and the operations built on them (Retry, reload of a message, the
// not-sent message sent again, the composer's send, Stop). The view tells it what it shows through
// `setView`; the two chat views differ by their mode.
import { sortedAnnotationDrafts, type AnnotationSession } from '../annotations/annotationSession';
import { parseComposerMessage } from '../composer/parseComposerMessage';
import type { SendOptions } from '../controller/AgentRunController';
import { notSentMessageOf, type NotSentMessage } from '../controller/notSentMessages';
import type { AgentRunResult } from '../controller/useAgentRun';
import { isTaskWaitingForUser, type AgentTask } from '../decisions/agentTask';
import { isStoredMessageId, type ChatMessage } from '../messages/chatMessage';
import { stripDecisionReceipt } from '../messages/controlMarkers';
import { AgentTurnUnavailableError } from '../runs/agentRunErrors';
import type { AgentRunMode, InvokedSkill, PlanReviewRef } from '../runs/agentRunTypes';
import type { DeliveryOutcome } from '../runtime/composerRuntime';
import type { LiveTurn } from '../turns/liveTurn';
import { nowIso, startWorkTrace, type WorkTrace } from '../turns/workTrace';
import type { LiveTurnStore } from './liveTurnStore';
import type { ConversationMode } from './conversationMode';
import { carriesAnnotationDrafts, openOptimisticTurn } from './optimisticTurn';

/** The retry memory of a view: what was last submitted, and the stored message it produced. */
export interface LastSubmission {
  chatId: string | null;
  content: string;
  files: readonly File[];
  mode?: AgentRunMode;
  planReview?: PlanReviewRef;
  invokedSkill?: InvokedSkill;
  parentMessageId?: string;
}

/** A submission's options: the run controller's send options (the sends follow the turn's chat themselves), and what only a submission knows. */
export type SubmitOptions = Omit<SendOptions, 'onTurnChat'> & {
  /** A failed turn is handed back to the caller (the standalone view always hands it back). */
  rethrow?: boolean;
  /** The turn's text already reached the waiting task (a decision answer), so it is not handed over again. */
  skipTaskInput?: boolean;
};

export const TURN_FAILED_TEXT = 'The agent turn could not be completed';

/** The run controller as the sends use it: its send and Stop, and whether a turn is in flight. */
export type SendRun = Pick<AgentRunResult, 'send' | 'cancel' | 'recoveredRunId' | 'enviando' | 'recoveryPending'>;

/** What the view shows, which the sends read when they run. */
export interface SendView {
  run: SendRun;
  /** The agent's task of the chat shown: one waiting for the user first gets the turn's text (project view). */
  task: AgentTask | null;
  /** The chat's shown messages, which Retry and reload pick from. */
  messages: readonly ChatMessage[];
  /** The chat's live turn as shown: once it holds the user's text, the memory learns its stored message. */
  liveTurn: LiveTurn | null;
  /** The chat's message that was not sent, which `retryNotSent` sends again. */
  notSent: NotSentMessage | null;
  /** The annotation drafts a send can carry. */
  session: AnnotationSession | null;
}

export interface ConversationSendOptions {
  /** How the view's sends differ: the turn's chat, the drafts, a waiting task, where a failure goes. */
  mode: Pick<
    ConversationMode,
    'oneLiveTurn' | 'sendWaitsForRecovery' | 'handsTextToWaitingTask' | 'sendFailuresToCaller' | 'reloadsAfterFailedStart' | 'draftsWithEverySend'
  >;
  liveTurns: Pick<LiveTurnStore, 'set' | 'fail' | 'dropOptimistic' | 'moveToChat' | 'freeze'>;
  provideTaskInput: (response: string) => Promise<unknown>;
  loadTranscript: (chatId: string) => Promise<void>;
  /** Told of every submission, an empty one too (the standalone view's first turn is no longer its own). */
  onSubmit?: () => void;
  /** The text of the chat's message that was not sent; the page's not-sent messages by default. */
  notSentText?: (chatId: string) => string | undefined;
}

export interface ConversationSend {
  /** The chat the view shows: the retry memory starts again when it changes. */
  setActiveChat: (chatId: string | null) => void;
  setView: (view: SendView) => void;
  /** Sends a turn of the composer's message; rejects (standalone view, or `rethrow`) when it fails. */
  submitTurn: (text: string, submit?: SubmitOptions) => Promise<void>;
  /**
   * Sends the last submission again, as a retry, when it is the message to retry, else the last user
   * message; its failure shows through the controller and the live turn, so it settles either way.
   */
  retry: () => Promise<void>;
  /** Sends the user message again (the remembered submission, when it produced that message and it is the last). */
  reload: (messageId: string) => Promise<void>;
  /** Sends the message that was not sent again, under its key; its failure shows through the controller. */
  retryNotSent: () => Promise<void>;
  /**
   * The composer's send. An unavailable agent answers "returned", so the composer takes back the
   * text and the files when it is still empty. The composer is free again once the turn is accepted
   * or queued, while the run goes on streaming, so a follow-up can be queued meanwhile; a later
   * failure shows in the page's banner.
   */
  composerSend: (text: string, files: readonly File[]) => Promise<DeliveryOutcome>;
  /** The user's Stop: the reply received so far shows whole at once, and no more words appear. */
  cancel: () => Promise<void>;
  readonly lastSubmission: { current: LastSubmission };
}

const NO_FILES: readonly File[] = Object.freeze([]);

function resetSubmission(chatId: string | null): LastSubmission {
  return { chatId, content: '', files: NO_FILES };
}

function lastUserMessage(messages: readonly ChatMessage[]): ChatMessage | undefined {
  return messages.findLast((message) => message.role === 'user');
}

function holdsSubmission(memory: LastSubmission): boolean {
  return memory.content !== '' || memory.files.length > 0;
}

const NO_RUN: SendRun = {
  send: () => Promise.resolve(),
  cancel: () => Promise.resolve(),
  recoveredRunId: null,
  enviando: false,
  recoveryPending: false,
};

export function createConversationSend(options: ConversationSendOptions): ConversationSend {
  const { mode: viewMode, liveTurns, provideTaskInput, loadTranscript } = options;
  const notSentText = options.notSentText ?? ((chatId: string) => notSentMessageOf(chatId)?.text);
  let activeChat: string | null = null;
  let view: SendView = { run: NO_RUN, task: null, messages: [], liveTurn: null, notSent: null, session: null };
  const lastSubmission = { current: resetSubmission(null) };

  // The retry memory learns which stored message its submission produced.
  const learnProduced = () => {
    const memory = lastSubmission.current;
    if (!view.liveTurn?.userText || memory.chatId !== activeChat) return;
    const produced = view.messages.findLast((message) => message.role === 'user' && stripDecisionReceipt(message.content) === memory.content);
    if (produced) lastSubmission.current = { ...memory, parentMessageId: produced.id };
  };

  const submitTurn = async (text: string, submit: SubmitOptions = {}): Promise<void> => {
    options.onSubmit?.();
    const { run, session } = view;
    const files = submit.files ?? NO_FILES;
    const parsed = parseComposerMessage(text);
    const mode = submit.mode ?? (parsed.planDirective ? 'plan' : undefined);
    const invokedSkill = submit.invokedSkill ?? parsed.invokedSkill;
    const content = parsed.content;
    if (mode === 'plan' && content === '') return;
    if (content === '' && files.length === 0) return;
    const inFlight = run.recoveredRunId !== null || run.enviando || (viewMode.sendWaitsForRecovery && run.recoveryPending);
    let trace: WorkTrace | null = null;
    if (!inFlight) {
      trace = startWorkTrace(nowIso());
      const id = activeChat;
      lastSubmission.current = { chatId: id, content: content.trim(), files, mode, planReview: submit.planReview, invokedSkill };
      liveTurns.set(
        openOptimisticTurn({
          content,
          files,
          trace,
          ...(viewMode.oneLiveTurn ? {} : { chatId: id }),
          ...(invokedSkill ? { invokedSkill } : {}),
          ...(parsed.invokedSkill?.name ? { skillName: parsed.invokedSkill.name } : {}),
          drafts: session ? sortedAnnotationDrafts(session.getSnapshot()) : [],
          withDrafts: carriesAnnotationDrafts(viewMode.draftsWithEverySend, submit.intent),
          isRetry: submit.isRetry === true,
        }),
      );
    }
    // A task that waits for the user first receives the turn's text, once the message shows; the
    // turn goes whatever the outcome.
    if (viewMode.handsTextToWaitingTask && !submit.skipTaskInput && submit.intent !== 'resume_authorized_action' && isTaskWaitingForUser(view.task)) {
      await provideTaskInput(content);
    }
    const dropOptimistic = () => {
      if (trace) liveTurns.dropOptimistic(trace);
    };
    const sendOptions: SendOptions = {
      files,
      isRetry: submit.isRetry,
      intent: submit.intent,
      authorizationId: submit.authorizationId,
      key: submit.key,
      mode,
      planReview: submit.planReview,
      invokedSkill,
      onAccepted: submit.onAccepted,
      onUnavailable: submit.onUnavailable,
      onQueued: () => {
        submit.onQueued?.();
        dropOptimistic();
      },
      onTurnChat: (newChat) => {
        lastSubmission.current = { ...lastSubmission.current, chatId: newChat };
        if (trace) liveTurns.moveToChat(trace, newChat);
      },
    };
    try {
      await run.send(content, sendOptions);
    } catch (error) {
      if (error instanceof AgentTurnUnavailableError) {
        dropOptimistic();
        if (submit.rethrow || viewMode.sendFailuresToCaller) throw error;
        return;
      }
      if (!inFlight) {
        const id = activeChat;
        if (id && notSentText(id) === content.trim()) {
          // The agent never got it: the thread shows it as not sent, as it will after a reload.
          dropOptimistic();
        } else {
          liveTurns.fail(error instanceof Error && error.message ? error.message : TURN_FAILED_TEXT, submit.key);
        }
        if (viewMode.reloadsAfterFailedStart && id) void loadTranscript(id).catch(() => undefined);
      }
      if (submit.rethrow || viewMode.sendFailuresToCaller) throw error;
    }
  };

  const resend = (memory: LastSubmission) =>
    submitTurn(memory.content, { files: memory.files, mode: memory.mode, planReview: memory.planReview, invokedSkill: memory.invokedSkill, isRetry: true });

  return {
    setActiveChat(chatId) {
      if (chatId === activeChat) return;
      activeChat = chatId;
      // A first turn that created its thread keeps its memory when the view moves to that thread.
      if (lastSubmission.current.chatId !== chatId) lastSubmission.current = resetSubmission(chatId);
    },
    setView(next) {
      const changed = next.messages !== view.messages || next.liveTurn !== view.liveTurn;
      view = next;
      if (changed) learnProduced();
    },
    submitTurn,
    async retry() {
      const memory = lastSubmission.current;
      const { messages } = view;
      const lastUser = lastUserMessage(messages);
      // A failure shows in the banner and the live turn (the standalone view's sends hand it back too).
      const settled = () => undefined;
      if (
        memory.chatId === activeChat &&
        holdsSubmission(memory) &&
        // The submission is the last user message (stored, or still the page's), or the chat's messages
        // do not hold it yet (a failed attempt not read back, or an older answer of the transcript that
        // came late): Retry sends the submission again, never an older message in its place.
        (memory.parentMessageId === lastUser?.id ||
          !messages.some((message) => message.id === memory.parentMessageId) ||
          (lastUser !== undefined && !isStoredMessageId(lastUser.id)))
      ) {
        await resend(memory).catch(settled);
      } else if (lastUser) {
        await submitTurn(stripDecisionReceipt(lastUser.content)).catch(settled);
      }
    },
    async reload(messageId) {
      const { messages } = view;
      const message = messages.find((candidate) => candidate.id === messageId);
      if (message?.role !== 'user') return;
      const memory = lastSubmission.current;
      const isLastUser = lastUserMessage(messages)?.id === messageId;
      if (memory.chatId === activeChat && memory.parentMessageId === messageId && isLastUser && holdsSubmission(memory)) {
        await resend(memory);
      } else {
        await submitTurn(stripDecisionReceipt(message.content));
      }
    },
    async retryNotSent() {
      const { notSent } = view;
      if (!notSent) return;
      const { text, files, key, mode, planReview, invokedSkill } = notSent;
      await submitTurn(text, { files, key, isRetry: true, mode, planReview, invokedSkill, skipTaskInput: true }).catch(() => undefined);
    },
    composerSend(text, files) {
      let handedOver = false;
      let release: () => void = () => undefined;
      const released = new Promise<undefined>((resolve) => {
        release = () => resolve(undefined);
      });
      const handOver = () => {
        handedOver = true;
        release();
      };
      const turn = submitTurn(text, { files, rethrow: true, onAccepted: handOver, onQueued: handOver }).then(
        (): DeliveryOutcome => undefined,
        (error: unknown): DeliveryOutcome => {
          if (error instanceof AgentTurnUnavailableError) return 'returned';
          if (!viewMode.sendFailuresToCaller || handedOver) return undefined;
          throw error;
        },
      );
      return Promise.race([released, turn]);
    },
    cancel() {
      liveTurns.freeze();
      return view.run.cancel();
    },
    lastSubmission,
  };
}
