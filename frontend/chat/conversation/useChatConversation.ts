// The conversation core of the two chat views: the stored transcript with its loads, the agent
// context, the run controller with the live turn, the one submission path (`submitTurn`) and the
// operations built on it, the pending first turn, the settlement of a run, and the model, effort
// and permission operations. The project view (`ChatSession`) and the standalone view
// (`StandaloneChatView`) differ in a few documented ways, chosen by `kind`.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { sortedAnnotationDrafts, useAnnotationSession } from '../annotations/annotationSession';
import { parseComposerMessage } from '../composer/parseComposerMessage';
import { effortForProvider, resolveEffort } from '../composer/effort';
import { useAgentModels, useDefaultEffort } from '../composer/useAgentModels';
import type { RunSettledOutcome, SendOptions } from '../controller/AgentRunController';
import { RESULT_REFRESH_TIMEOUT_MS } from '../controller/resultRefreshRecovery';
import { isParkedSend, notSentMessageOf, useNotSentMessage } from '../controller/notSentMessages';
import { useAgentRun } from '../controller/useAgentRun';
import { WorkingRunAttach } from '../controller/workingRunAttach';
import { useUnseenResultLoader } from '../controller/useUnseenResultLoader';
import { isStoredMessageId, type ChatMessage } from '../messages/chatMessage';
import { stripDecisionReceipt } from '../messages/controlMarkers';
import { AgentTurnUnavailableError } from '../runs/agentRunErrors';
import { isTaskWaitingForUser, readAgentTask, type AgentTask } from '../decisions/agentTask';
import type { AgentRunEffort, AgentRunIntent, AgentRunMode, InvokedSkill, PlanReviewRef, WorkspaceContext } from '../runs/agentRunTypes';
import { clearPendingSend, getPendingSend, subscribePendingSends, type PendingSend } from '../runs/pendingSends';
import type { ClientAction, StreamPart } from '../runs/streamParts';
import type { DeliveryOutcome } from '../runtime/composerRuntime';
import { useChatRunStatus, useRunResultAcknowledger } from '../runStatus/ChatRunStatusProvider';
import { nowIso, startWorkTrace, type WorkTrace } from '../turns/workTrace';
import { notifyChatsChanged } from '../sessions/chatOperations';
import type { Chat } from '../sessions/chatRecord';
import { createFirstTurnSend, firstSendsInFlight, isAwaitingFirstReply } from './firstTurnSend';
import { createLiveTurnStore } from './liveTurnStore';
import { carriesAnnotationDrafts, openOptimisticTurn } from './optimisticTurn';
import { scopedSignal } from './scopedSignal';
import { isProjectChatRunning } from './projectRunning';
import { INITIAL_AUTONOMY, type AutonomySettings } from './autonomySettings';
import { createChatConversationCore } from './conversationCore';
import { createConversationSettings, shownEffort, shownModelId, storedInChatList } from './conversationSettings';
import { createConversationTranscript, shownTranscriptOf } from './conversationTranscript';
import type { EnsureThreadOptions, ThreadAutonomy } from '../sessions/projectThreadsContext';
import { hasReplyAfterLastUser, projectShownMessages, standaloneShownMessages } from './shownMessages';

export type ConversationKind = 'standalone' | 'project';

export { INITIAL_AUTONOMY, type AutonomySettings };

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

export interface SubmitOptions {
  files?: readonly File[];
  intent?: AgentRunIntent;
  authorizationId?: string;
  key?: string;
  rethrow?: boolean;
  onAccepted?: (runId: string) => void;
  onUnavailable?: () => void;
  onQueued?: () => void;
  mode?: AgentRunMode;
  planReview?: PlanReviewRef;
  isRetry?: boolean;
  invokedSkill?: InvokedSkill;
  /** The turn's text already reached the waiting task (a decision answer), so it is not handed over again. */
  skipTaskInput?: boolean;
}

export { MODEL_CHANGE_RUNNING_TEXT, QUEUED_AUTONOMY_NOT_RESTORED_TEXT, CONVERSATION_UNAVAILABLE_TEXT } from './conversationSettings';
export const THREAD_START_FAILED_TEXT = 'The thread could not be started';
export { AGENT_NOT_READY_TEXT } from './decisionSendOutcome';

export interface ConversationOptions {
  kind: ConversationKind;
  /** The active chat; null while a project view has no thread. */
  chatId: string | null;
  projectId: string | null;
  /** The active chat's record, when known (its model and effort). */
  chat: Chat | null;
  /** The standalone view's first message, fixed at mount. */
  initialFirstSend?: PendingSend | null;
  /** The effort the navigation carried (a chat created a moment ago). */
  navigationEffort?: string;
  workspaceContext?: WorkspaceContext;
  onClientAction?: (action: ClientAction) => void;
  /** The agent bound the chat to a project (standalone view). */
  onBound?: (projectId: string) => void;
  /** The first turn was accepted or queued: the navigation's first-send fields have done their work. */
  onFirstTurnDelivered?: () => void;
  /** Creates the thread of a first turn (project view). */
  ensureThread?: (modelId: string, autonomy: ThreadAutonomy, options?: EnsureThreadOptions) => Promise<string | null>;
  /** Reloads the project's threads (project view). */
  refreshThreads?: () => Promise<void>;
  /** Drops "thread" from the address when it names the chat (project view, on a 404). */
  discardRouteThread?: (chatId: string) => boolean;
}

const NO_FILES: readonly File[] = Object.freeze([]);

function resetSubmission(chatId: string | null): LastSubmission {
  return { chatId, content: '', files: NO_FILES };
}

function lastUserMessage(messages: readonly ChatMessage[]): ChatMessage | undefined {
  return messages.findLast((message) => message.role === 'user');
}

export function useChatConversation(options: ConversationOptions) {
  const { kind, chatId, projectId, chat } = options;
  const standalone = kind === 'standalone';
  const latest = useRef(options);
  useLayoutEffect(() => {
    latest.current = options;
  });
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  const activeChat = useRef(chatId);
  useLayoutEffect(() => {
    activeChat.current = chatId;
  });

  const catalog = useAgentModels();
  const defaultEffort = useDefaultEffort();
  const session = useAnnotationSession();
  const restoring = useSyncExternalStore(
    (listener) => session?.subscribe(listener) ?? (() => undefined),
    () => session?.getSnapshot().isRestoring ?? false,
  );

  // --- State -----------------------------------------------------------------------------------
  // The live turn is held outside React: its workflows change the store. The view renders for its
  // frame only; the thread runtime follows the streamed reply itself.
  const [liveTurns] = useState(() => createLiveTurnStore({ standalone }));
  const liveTurn = useSyncExternalStore(liveTurns.frame.subscribe, liveTurns.frame.getState, liveTurns.frame.getState);
  // The agent's context of the chat, the task commands and the decision answers live in the core.
  const [core] = useState(() => createChatConversationCore({ standalone }));
  useLayoutEffect(() => core.setActiveChat(chatId), [core, chatId]);
  useEffect(() => () => core.detach(), [core]);
  const coreState = useSyncExternalStore(core.subscribe, core.getState, core.getState);
  const shownContext = coreState.chatId === chatId;
  const plan = shownContext ? coreState.plan : null;
  const task = shownContext ? coreState.task : null;
  const authorization = shownContext ? coreState.authorization : null;
  const { autonomy, taskBusy, taskError } = coreState;
  const [threadStartError, setThreadStartError] = useState<string | null>(null);
  const [recoveryKey, setRecoveryKey] = useState(0);
  const [firstSendStarted, setFirstSendStarted] = useState(false);
  const firstSendInFlight = useSyncExternalStore(firstSendsInFlight.subscribe, () => chatId !== null && firstSendsInFlight.has(chatId));
  const pendingBinding = useRef<string | null>(null);
  const lastSubmission = useRef<LastSubmission>(resetSubmission(chatId));

  const pendingSend = useSyncExternalStore(subscribePendingSends, () => (chatId ? getPendingSend(chatId) : undefined)) ?? null;
  const [initialFirstSend] = useState(() => (chatId ? (getPendingSend(chatId) ?? options.initialFirstSend ?? null) : null));
  const firstSend = standalone ? (pendingSend ?? (firstSendStarted ? null : initialFirstSend)) : pendingSend;
  // A message whose start ended in failure shows as not sent until the user sends it again.
  const notSent = useNotSentMessage(chatId);

  const isActive = (id: string) => mounted.current && activeChat.current === id;

  // --- Model and effort ------------------------------------------------------------------------
  // The user's changes of the model, effort and permission level live in the settings part.
  const [settings] = useState(() => createConversationSettings({ standalone, initialModel: chat?.modelId ?? null, updateAutonomy: core.updateAutonomy }));
  const settingsState = useSyncExternalStore(settings.subscribe, settings.getState, settings.getState);
  const modelId = shownModelId({ standalone, chatId, storedModel: chat?.modelId ?? null, chosenModel: settingsState.chosenModel, catalog });
  const provider = catalog === 'error' ? undefined : catalog?.models.find((model) => model.id === modelId)?.provider;
  const chatEffort = shownEffort(settingsState, chatId, resolveEffort(chat?.effort ?? options.navigationEffort, defaultEffort));
  const effort: AgentRunEffort = effortForProvider(chatEffort, provider);

  // --- Transcript ------------------------------------------------------------------------------
  // The stored transcript, its loads and Retry, and the drop of another chat's, live in a plain part.
  const [transcripts] = useState(() => createConversationTranscript({ standalone, refreshContext: core.refreshContext }));
  useLayoutEffect(() => transcripts.setView({ projectId, discardRouteThread: options.discardRouteThread }));
  useLayoutEffect(() => transcripts.setActiveChat(chatId), [transcripts, chatId]);
  useEffect(() => () => transcripts.detach(), [transcripts]);
  const transcriptState = useSyncExternalStore(transcripts.subscribe, transcripts.getState, transcripts.getState);
  // What the view held of the previous chat is dropped at once, in the render that changes the chat.
  const { transcript } = shownTranscriptOf(transcriptState, chatId);
  const { load: loadTranscript, loadRunResult, retry: retryTranscript } = transcripts;
  const { refreshContext } = core;

  // The chat's loads start; those of the previous chat are aborted.
  useEffect(() => {
    lastSubmission.current = resetSubmission(chatId);
    transcripts.openChat(chatId);
    return transcripts.closeChat;
  }, [transcripts, chatId]);

  // --- The unseen result -----------------------------------------------------------------------
  const status = useChatRunStatus(chatId);
  const unseenRun = status?.indicator === 'unseen_result' ? status.runId : null;
  useLayoutEffect(() => transcripts.setUnseenRun(unseenRun), [transcripts, unseenRun]);
  const { acknowledgeResult } = useRunResultAcknowledger();

  // --- Run controller --------------------------------------------------------------------------
  const settleRun = useCallback(
    async (settledChat: string, runId: string, outcome: RunSettledOutcome | undefined, signal: AbortSignal) => {
      if (standalone) clearPendingSend(settledChat);
      const turnAtSettle = liveTurns.settle(settledChat, outcome);
      await loadRunResult(settledChat, runId, signal);
      if (signal.aborted) return;
      if (standalone && isActive(settledChat)) notifyChatsChanged();
      liveTurns.releaseAfterResult(turnAtSettle, outcome);
      if (standalone && pendingBinding.current !== null) {
        const project = pendingBinding.current;
        pendingBinding.current = null;
        latest.current.onBound?.(project);
      }
    },
    [standalone, loadRunResult, liveTurns],
  );

  const onProgress = useCallback(
    (part: StreamPart) => {
      const id = activeChat.current;
      if (core.applyPart(part)) return;
      liveTurns.applyPart(part);
      const reloads = standalone ? ['turn-started', 'turn-completed', 'turn-failed'] : ['turn-completed', 'turn-failed'];
      if (id && reloads.includes(part.type)) void loadTranscript(id).catch(() => undefined);
    },
    [standalone, core, loadTranscript, liveTurns],
  );

  const onClientAction = useCallback(
    (action: ClientAction) => {
      if (standalone && action.type === 'bind_chat_to_project') {
        pendingBinding.current = action.projectId;
        return;
      }
      latest.current.onClientAction?.(action);
    },
    [standalone],
  );

  const run = useAgentRun({
    projectId: standalone ? null : projectId,
    workspaceContext: options.workspaceContext,
    ensureThread: async (model, initial, ensureOptions) => {
      if (standalone) return activeChat.current;
      const before = activeChat.current;
      const created = (await latest.current.ensureThread?.(model, { level: initial.level, budget: Number(initial.budget ?? 5) }, ensureOptions)) ?? null;
      if (before === null && created !== null && latest.current.projectId) settings.carryEffort(created, chatEffort);
      return created;
    },
    modelId,
    effort,
    initialAutonomy: { level: autonomy.level, budget: autonomy.budget },
    onRunSettled: settleRun,
    onProgress,
    onClientAction,
    activeChatId: chatId,
    recoveryKey,
  });

  useLayoutEffect(() => {
    core.setRecovery(run.recoverResult);
  });

  // A run that starts while the view is idle (another tab, a schedule, the server) is followed:
  // its live turn, the working footer and Stop show as for a run sent from here.
  const workingRun = status?.indicator === 'working' ? status.runId : null;
  const [workingRunAttach] = useState(() => new WorkingRunAttach());
  const attachActiveRun = run.attachActiveRun;
  useEffect(() => {
    const view = { chatId, workingRunId: workingRun, recoveredRunId: run.recoveredRunId, sending: run.enviando, recovering: run.recoveryPending };
    if (workingRun !== null && workingRunAttach.shouldAttach(view)) attachActiveRun(workingRun);
  }, [workingRunAttach, chatId, workingRun, run.recoveredRunId, run.enviando, run.recoveryPending, attachActiveRun]);

  const busy =
    (run.turnChatId === chatId || run.turnChatId === null) && (run.enviando || run.recoveryPending);
  const turnError = run.error !== null && (run.turnChatId === chatId || run.turnChatId === null) ? run.error : null;
  const running = standalone
    ? run.error === null && (run.enviando || run.recoveryPending || firstSendInFlight)
    : isProjectChatRunning({
        busy,
        turnError,
        hasPendingSend: pendingSend !== null,
        replyShown: hasReplyAfterLastUser(transcript),
        pendingSendParked: pendingSend !== null && chatId !== null && isParkedSend(chatId, pendingSend.key),
      });

  // A binding waits for the run to end; it also goes once the controller stops sending.
  useEffect(() => {
    if (!standalone || run.enviando || pendingBinding.current === null) return;
    const project = pendingBinding.current;
    pendingBinding.current = null;
    latest.current.onBound?.(project);
  }, [standalone, run.enviando]);

  // --- The agent task ---------------------------------------------------------------------------
  const agentTask = useMemo(() => readAgentTask(task), [task]);
  const latestTask = useRef<AgentTask | null>(agentTask);
  useLayoutEffect(() => {
    latestTask.current = agentTask;
  });
  const { provideTaskInput } = core;

  const submitTurn = useCallback(
    async (text: string, submit: SubmitOptions = {}): Promise<void> => {
      if (standalone) setFirstSendStarted(true);
      const files = submit.files ?? NO_FILES;
      const parsed = parseComposerMessage(text);
      const mode = submit.mode ?? (parsed.planDirective ? 'plan' : undefined);
      const invokedSkill = submit.invokedSkill ?? parsed.invokedSkill;
      const content = parsed.content;
      if (mode === 'plan' && content === '') return;
      if (content === '' && files.length === 0) return;
      const inFlight = run.recoveredRunId !== null || run.enviando || (standalone && run.recoveryPending);
      let trace: WorkTrace | null = null;
      if (!inFlight) {
        trace = startWorkTrace(nowIso());
        const id = activeChat.current;
        if (!standalone) lastSubmission.current = { chatId: id, content: content.trim(), files, mode, planReview: submit.planReview, invokedSkill };
        liveTurns.set(
          openOptimisticTurn({
            content,
            files,
            trace,
            ...(standalone ? {} : { chatId: id }),
            ...(invokedSkill ? { invokedSkill } : {}),
            ...(parsed.invokedSkill?.name ? { skillName: parsed.invokedSkill.name } : {}),
            drafts: session ? sortedAnnotationDrafts(session.getSnapshot()) : [],
            withDrafts: carriesAnnotationDrafts(standalone, submit.intent),
          }),
        );
      }
      // A task that waits for the user first receives the turn's text, once the message shows; the
      // turn goes whatever the outcome.
      if (!standalone && !submit.skipTaskInput && submit.intent !== 'resume_authorized_action' && isTaskWaitingForUser(latestTask.current)) {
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
          if (submit.rethrow || standalone) throw error;
          return;
        }
        if (!inFlight) {
          const id = activeChat.current;
          if (id && notSentMessageOf(id)?.text === content.trim()) {
            // The agent never got it: the thread shows it as not sent, as it will after a reload.
            dropOptimistic();
          } else {
            liveTurns.fail(error instanceof Error && error.message ? error.message : 'The agent turn could not be completed', submit.key);
          }
          if (!standalone && id) void loadTranscript(id).catch(() => undefined);
        }
        if (submit.rethrow || standalone) throw error;
      }
    },
    [standalone, run, session, liveTurns, loadTranscript, provideTaskInput],
  );

  // --- Shown messages --------------------------------------------------------------------------
  const [now] = useState(nowIso);
  const messages = useMemo(() => {
    const notSentMessage = notSent?.message ?? null;
    const shownFirstSend = firstSend && firstSend.key === notSent?.key ? null : firstSend;
    return standalone && chatId
      ? standaloneShownMessages({ chatId, transcript, liveTurn, firstSend: shownFirstSend, notSent: notSentMessage, running, now })
      : projectShownMessages({ chatId, transcript, liveTurn, pendingSend, notSent: notSentMessage, now });
  }, [standalone, chatId, transcript, liveTurn, firstSend, pendingSend, notSent, running, now]);

  // The retry memory learns which stored message its submission produced.
  useEffect(() => {
    const memory = lastSubmission.current;
    if (standalone || !liveTurn?.userText || memory.chatId !== chatId) return;
    const produced = messages.findLast((message) => message.role === 'user' && stripDecisionReceipt(message.content) === memory.content);
    if (produced) lastSubmission.current = { ...memory, parentMessageId: produced.id };
  }, [standalone, messages, liveTurn, chatId]);

  // A live turn awaiting its transcript goes once its chat is left or the reply is stored.
  useEffect(() => {
    if (liveTurn?.awaitingTranscript) liveTurns.releaseAwaited(chatId, hasReplyAfterLastUser(transcript));
  }, [liveTurns, liveTurn, chatId, transcript]);

  // --- Operations on submitTurn ----------------------------------------------------------------
  const resend = useCallback(
    (memory: LastSubmission) =>
      submitTurn(memory.content, { files: memory.files, mode: memory.mode, planReview: memory.planReview, invokedSkill: memory.invokedSkill, isRetry: true }),
    [submitTurn],
  );

  const retry = useCallback(async () => {
    const memory = lastSubmission.current;
    const lastUser = lastUserMessage(messages);
    if (
      memory.chatId === chatId &&
      (memory.content !== '' || memory.files.length > 0) &&
      // The submission is the last user message (stored, or still the page's), or the chat's messages
      // do not hold it yet (a failed attempt not read back, or an older answer of the transcript that
      // came late): Retry sends the submission again, never an older message in its place.
      (memory.parentMessageId === lastUser?.id ||
        !messages.some((message) => message.id === memory.parentMessageId) ||
        (lastUser !== undefined && !isStoredMessageId(lastUser.id)))
    ) {
      await resend(memory);
    } else if (lastUser) {
      await submitTurn(stripDecisionReceipt(lastUser.content));
    }
  }, [messages, chatId, resend, submitTurn]);

  const reload = useCallback(
    async (messageId: string) => {
      const message = messages.find((candidate) => candidate.id === messageId);
      if (message?.role !== 'user') return;
      const memory = lastSubmission.current;
      const isLastUser = lastUserMessage(messages)?.id === messageId;
      if (memory.chatId === chatId && memory.parentMessageId === messageId && isLastUser && (memory.content !== '' || memory.files.length > 0)) {
        await resend(memory);
      } else {
        await submitTurn(stripDecisionReceipt(message.content));
      }
    },
    [messages, chatId, resend, submitTurn],
  );

  /** The user's Stop: the reply received so far shows whole at once, and no more words appear. */
  const runCancel = run.cancel;
  const cancel = useCallback(() => {
    liveTurns.freeze();
    return runCancel();
  }, [liveTurns, runCancel]);

  /** Sends the message that was not sent again, under its key; its failure shows through the controller. */
  const retryNotSent = useCallback(async () => {
    if (!notSent) return;
    const { text, files, key, mode, planReview, invokedSkill } = notSent;
    await submitTurn(text, { files, key, isRetry: true, mode, planReview, invokedSkill, skipTaskInput: true }).catch(() => undefined);
  }, [notSent, submitTurn]);

  /**
   * The composer's send: the text and files. An unavailable agent answers "returned", so the
   * composer takes back the text and the files when it is still empty. The composer is free again
   * once the turn is accepted or queued, while the run goes on streaming, so a follow-up can be
   * queued meanwhile; a later failure shows in the page's banner.
   */
  const composerSend = useCallback(
    async (text: string, files: readonly File[]): Promise<DeliveryOutcome> => {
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
          if (!standalone || handedOver) return undefined;
          throw error;
        },
      );
      return Promise.race([released, turn]);
    },
    [submitTurn, standalone],
  );

  /**
   * Sends a decision answer as a turn under its own key: settles when the turn is accepted or queued,
   * and fails with the agent's unavailability text when the run cannot start now.
   */
  useLayoutEffect(() => core.setTurnSender(submitTurn), [core, submitTurn]);

  // --- The pending first turn ------------------------------------------------------------------
  // Whether and what to send, the send, the clear after the reply and the run announcements live in a plain part.
  const [firstTurn] = useState(() => createFirstTurnSend({ standalone, refreshContext }));
  const replyShown = hasReplyAfterLastUser(transcript);
  // The run controller refuses a turn while a run is being recovered and while the annotation
  // drafts are read back: the first turn waits for both, or every render would send it again.
  const firstSendWaits = run.recoveryPending || run.recoveredRunId !== null || restoring;
  useEffect(() => {
    const view = { chatId, started: firstSendStarted, waits: firstSendWaits, replyShown, sending: run.enviando, initialFirstSend };
    firstTurn.sendIfDue(view, submitTurn, () => latest.current.onFirstTurnDelivered?.());
  }, [firstTurn, chatId, firstSendStarted, firstSendWaits, run.enviando, pendingSend, replyShown, initialFirstSend, submitTurn]);
  useEffect(() => firstTurn.clearWhenReplied(chatId, pendingSend, replyShown), [firstTurn, chatId, pendingSend, replyShown]);
  const storedReply = typeof transcript !== 'string' && transcript.some((message) => message.role === 'assistant');
  const awaitsFirstReply = isAwaitingFirstReply({ standalone, storedReply, firstSend, inFlight: firstSendInFlight, sending: run.enviando, pendingSend, replyShown });
  useEffect(() => firstTurn.followRunAnnouncements(chatId, awaitsFirstReply, loadTranscript), [firstTurn, chatId, awaitsFirstReply, loadTranscript]);

  useUnseenResultLoader({
    chatId,
    runId: unseenRun,
    isActive: chatId !== null,
    loadedResultKey: transcripts.loadedResultKey,
    loadResult: loadRunResult,
    acknowledgeResult,
  });

  // --- Model, effort and permissions -----------------------------------------------------------
  useLayoutEffect(() =>
    settings.setView({ chatId, projectId, busy, onStored: standalone ? (id, setting) => storedInChatList(id, setting, chat) : () => options.refreshThreads?.() }),
  );
  useEffect(() => () => settings.detach(), [settings]);
  const { changeModel, changeEffort, changeAutonomy } = settings;
  /** The message queue's restores: model, effort and permission level of a queued turn. */
  const restoreQueued = useMemo(() => ({ model: changeModel, effort: changeEffort, autonomy: settings.restoreAutonomy }), [settings, changeModel, changeEffort]);

  const bumpRecovery = useCallback(() => setRecoveryKey((key) => key + 1), []);
  /** After a change of the plan: the agent context and the transcript again, within the refresh limit; failures are ignored. */
  const refreshAfterPlanChange = useCallback(async () => {
    const id = activeChat.current;
    if (!id) return;
    const bounded = scopedSignal([transcripts.chatSignal()], RESULT_REFRESH_TIMEOUT_MS);
    try {
      await refreshContext(id, bounded.signal).catch(() => undefined);
      await loadTranscript(id, undefined, bounded.signal).catch(() => undefined);
    } finally {
      bounded.release();
    }
  }, [transcripts, refreshContext, loadTranscript]);
  const clearThreadStartError = useCallback(() => setThreadStartError(null), []);
  /** Reads the open chat's authorization again (the standalone view also its task); answers it, or throws when the read fails. */
  const reloadAuthorization = useCallback((id: string) => core.reloadAuthorization(id, transcripts.chatSignal()), [core, transcripts]);

  return {
    transcript,
    messages,
    liveTurn,
    liveMessage: liveTurns.assistantMessage,
    firstSend,
    firstSendInFlight,
    plan,
    replacePlan: core.replacePlan,
    refreshAfterPlanChange,
    task,
    agentTask,
    taskBusy,
    taskError,
    provideTaskInput,
    sendDecision: core.sendDecision,
    authorization,
    replaceAuthorization: core.replaceAuthorization,
    reloadAuthorization,
    autonomy,
    catalog,
    modelId,
    effort: chatEffort,
    modelError: settingsState.error && settingsState.error.chatId === chatId ? settingsState.error.message : null,
    modelChanging: settingsState.modelChanging,
    threadStartError,
    setThreadStartError,
    clearThreadStartError,
    run,
    busy,
    running,
    turnError,
    submitTurn,
    retry,
    notSent,
    retryNotSent,
    reload,
    composerSend,
    cancel,
    retryTranscript,
    changeModel,
    changeEffort,
    changeAutonomy,
    restoreQueued,
    bumpRecovery,
    lastSubmission,
  };
}

export type ChatConversation = ReturnType<typeof useChatConversation>;
