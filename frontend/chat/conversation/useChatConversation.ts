// The conversation core of the two chat views: the stored transcript with its loads, the agent
// context, the run controller with the live turn, the one submission path (`submitTurn`) and the
// operations built on it, the pending first turn, the settlement of a run, and the model, effort
// and permission operations. The project view (`ChatSession`) and the standalone view
// (`StandaloneChatView`) differ by the mode made from `kind` (`conversationMode`).
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { afterNextPaint } from '../../platform';
import { useAnnotationSession } from '../annotations/annotationSession';
import { effortForProvider, resolveEffort } from '../composer/effort';
import { useAgentModels, useDefaultEffort } from '../composer/useAgentModels';
import { RESULT_REFRESH_TIMEOUT_MS } from '../controller/resultRefreshRecovery';
import { isParkedSend, useNotSentMessage } from '../controller/notSentMessages';
import { useAgentRun } from '../controller/useAgentRun';
import { useUnseenResultLoader } from '../controller/useUnseenResultLoader';
import { readAgentTask } from '../decisions/agentTask';
import type { AgentRunEffort, WorkspaceContext } from '../runs/agentRunTypes';
import { clearPendingSend, getPendingSend, subscribePendingSends, type PendingSend } from '../runs/pendingSends';
import type { ClientAction } from '../runs/streamParts';
import type { MentionEntity } from '../runtime/threadSlots';
import { useChatRunStatus, useRunResultAcknowledger } from '../runStatus/ChatRunStatusProvider';
import { nowIso } from '../turns/workTrace';
import { notifyChatsChanged } from '../sessions/chatOperations';
import type { Chat } from '../sessions/chatRecord';
import { createFirstTurnSend, firstSendsInFlight, isAwaitingFirstReply } from './firstTurnSend';
import { createLiveTurnStore } from './liveTurnStore';
import { createConversationSend, type SubmitOptions } from './conversationSend';
import { scopedSignal } from './scopedSignal';
import { conversationMode, type ConversationKind } from './conversationMode';
import { createConversationRun, runFlags } from './conversationRun';
import { INITIAL_AUTONOMY, type AutonomySettings } from './autonomySettings';
import { createChatConversationCore } from './conversationCore';
import { createConversationSettings, shownEffort, shownModelId, storedInChatList } from './conversationSettings';
import { createConversationTranscript, shownTranscriptOf } from './conversationTranscript';
import type { EnsureThreadOptions, ThreadAutonomy } from '../sessions/projectThreadsContext';
import { hasReplyAfterLastUser } from './shownMessages';

export type { ConversationKind };

export { INITIAL_AUTONOMY, type AutonomySettings };

export type { LastSubmission, SubmitOptions } from './conversationSend';

export { MODEL_CHANGE_RUNNING_TEXT, QUEUED_AUTONOMY_NOT_RESTORED_TEXT, CONVERSATION_UNAVAILABLE_TEXT } from './conversationSettings';
export const THREAD_START_FAILED_TEXT = 'The thread could not be started';

/** A hidden page draws no frames: the chat list hears of a finished run at the latest this long after it. */
const CHAT_LIST_NOTICE_LONGEST_WAIT_MS = 100;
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
  /** What a message may name after an at sign, to be sent with the turn's workspace context. */
  mentionEntities?: readonly MentionEntity[];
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

export function useChatConversation(options: ConversationOptions) {
  const { kind, chatId, projectId, chat } = options;
  const mode = conversationMode(kind);
  const { standalone } = mode;
  const latest = useRef(options);
  useLayoutEffect(() => {
    latest.current = options;
  });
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

  const pendingSend = useSyncExternalStore(subscribePendingSends, () => (chatId ? getPendingSend(chatId) : undefined)) ?? null;
  const [initialFirstSend] = useState(() => (chatId ? (getPendingSend(chatId) ?? options.initialFirstSend ?? null) : null));
  const firstSend = mode.holdsFirstMessage ? (pendingSend ?? (firstSendStarted ? null : initialFirstSend)) : pendingSend;
  // A message whose start ended in failure shows as not sent until the user sends it again.
  const notSent = useNotSentMessage(chatId);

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
    transcripts.openChat(chatId);
    return transcripts.closeChat;
  }, [transcripts, chatId]);

  // --- The unseen result -----------------------------------------------------------------------
  const status = useChatRunStatus(chatId);
  const unseenRun = status?.indicator === 'unseen_result' ? status.runId : null;
  useLayoutEffect(() => transcripts.setUnseenRun(unseenRun), [transcripts, unseenRun]);
  const { acknowledgeResult } = useRunResultAcknowledger();

  // --- Run controller --------------------------------------------------------------------------
  // What a settled run, a streamed part and a client action do live in a plain part.
  const [runPart] = useState(() =>
    createConversationRun({
      mode,
      liveTurns,
      applyCorePart: core.applyPart,
      loadTranscript,
      loadRunResult,
      clearPendingSend,
      // The chat list's reloads render the sidebar and the chat's frame again; they wait until the
      // stored reply in place of the live turn is drawn, so the two renders take a frame each.
      notifyChatsChanged: () => afterNextPaint(notifyChatsChanged, CHAT_LIST_NOTICE_LONGEST_WAIT_MS),
    }),
  );
  useLayoutEffect(() => runPart.setActiveChat(chatId), [runPart, chatId]);
  useLayoutEffect(() => runPart.setView({ onClientAction: (action) => latest.current.onClientAction?.(action), onBound: (id) => latest.current.onBound?.(id) }), [runPart]);
  useEffect(() => () => runPart.detach(), [runPart]);

  const run = useAgentRun({
    projectId: mode.runsInProject ? projectId : null,
    workspaceContext: options.workspaceContext,
    ...(options.mentionEntities ? { mentionEntities: options.mentionEntities } : {}),
    ensureThread: async (model, initial, ensureOptions) => {
      if (!mode.threadFromCaller) return activeChat.current;
      const before = activeChat.current;
      const created = (await latest.current.ensureThread?.(model, { level: initial.level, budget: Number(initial.budget ?? 5) }, ensureOptions)) ?? null;
      if (before === null && created !== null && latest.current.projectId) settings.carryEffort(created, chatEffort);
      return created;
    },
    modelId,
    effort,
    initialAutonomy: { level: autonomy.level, budget: autonomy.budget },
    onRunSettled: runPart.settleRun,
    onProgress: runPart.onProgress,
    onClientAction: runPart.onClientAction,
    activeChatId: chatId,
    recoveryKey,
  });

  useLayoutEffect(() => {
    core.setRecovery(run.recoverResult);
  });

  // A run that starts while the view is idle (another tab, a schedule, the server) is followed:
  // its live turn, the working footer and Stop show as for a run sent from here.
  const workingRun = status?.indicator === 'working' ? status.runId : null;
  const attachActiveRun = run.attachActiveRun;
  useEffect(() => {
    const view = { chatId, workingRunId: workingRun, recoveredRunId: run.recoveredRunId, sending: run.enviando, recovering: run.recoveryPending };
    if (workingRun !== null && runPart.shouldFollow(view)) attachActiveRun(workingRun);
  }, [runPart, chatId, workingRun, run.recoveredRunId, run.enviando, run.recoveryPending, attachActiveRun]);

  const { busy, turnError, running } = runFlags(mode, { run, chatId, pendingSend, replyShown: hasReplyAfterLastUser(transcript), firstSendInFlight, isParkedSend });

  // A binding waits for the run to end; it also goes once the controller stops sending.
  useEffect(() => runPart.setSending(run.enviando), [runPart, run.enviando]);

  // --- The agent task ---------------------------------------------------------------------------
  const agentTask = useMemo(() => readAgentTask(task), [task]);
  const { provideTaskInput } = core;
  // The sends, the retry memory and the operations on them live in a plain part.
  const [sending] = useState(() =>
    createConversationSend({
      standalone,
      liveTurns,
      provideTaskInput,
      loadTranscript,
      onSubmit: mode.holdsFirstMessage ? () => setFirstSendStarted(true) : undefined,
    }),
  );
  useLayoutEffect(() => sending.setActiveChat(chatId), [sending, chatId]);
  // A new sender with each state of the run, whose flags it reads: the effects that send run again with it.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the run's state, not a value read here, decides
  const submitTurn = useCallback((text: string, submit?: SubmitOptions) => sending.submitTurn(text, submit), [sending, run]);

  // --- Shown messages --------------------------------------------------------------------------
  const [now] = useState(nowIso);
  const messages = useMemo(() => {
    const notSentMessage = notSent?.message ?? null;
    const shownFirstSend = firstSend && firstSend.key === notSent?.key ? null : firstSend;
    return mode.shownMessages({ chatId, transcript, liveTurn, firstSend: shownFirstSend, pendingSend, notSent: notSentMessage, running, now });
  }, [mode, chatId, transcript, liveTurn, firstSend, pendingSend, notSent, running, now]);

  // The sends read what the view shows; the retry memory learns which stored message its submission produced.
  useLayoutEffect(() => sending.setView({ run, task: agentTask, messages, liveTurn, notSent, session }));

  // A live turn awaiting its transcript goes once its chat is left or the reply is stored.
  useEffect(() => {
    if (liveTurn?.awaitingTranscript) liveTurns.releaseAwaited(chatId, hasReplyAfterLastUser(transcript));
  }, [liveTurns, liveTurn, chatId, transcript]);

  const { retry, reload, retryNotSent, composerSend, cancel, lastSubmission } = sending;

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
    settings.setView({
      chatId,
      projectId,
      busy,
      onStored: mode.storedSettingRefreshes === 'chat-list' ? (id, setting) => storedInChatList(id, setting, chat) : () => options.refreshThreads?.(),
    }),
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
