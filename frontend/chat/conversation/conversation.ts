// The conversation of an open chat as one object outside React: the seven parts (live turn, agent
// context, sends, run, transcript, settings, first turn) with the run controller, wired once. The
// view hands over what it knows through `update` and `setActiveChat`; the object keeps the parts
// told, runs the reactions whose inputs changed (a chat opened, a run to follow, a first turn due)
// and answers what the view shows with `getSnapshot`. The two chat views differ by the mode made
// from `kind` (`conversationMode`).
import { afterNextPaint } from '../../platform/routing';
import type { AnnotationSession } from '../annotations/annotationSession';
import { effortForProvider, resolveEffort } from '../composer/effort';
import type { AgentModelCatalogState } from '../composer/useAgentModels';
import { AgentRunController, type AgentRunOptions, type AgentRunState } from '../controller/AgentRunController';
import { isParkedSend, shownNotSentMessage, type NotSentMessage } from '../controller/notSentMessages';
import { RESULT_REFRESH_TIMEOUT_MS, ResultRefreshRecovery } from '../controller/resultRefreshRecovery';
import { createUnseenResultLoader } from '../controller/unseenResultLoader';
import type { AgentRunResult } from '../controller/useAgentRun';
import { readAgentTask, type AgentTask } from '../decisions/agentTask';
import type { ChatMessage } from '../messages/chatMessage';
import type { AgentRunEffort, WorkspaceContext } from '../runs/agentRunTypes';
import { clearPendingSend, getPendingSend, subscribePendingSends, type PendingSend } from '../runs/pendingSends';
import { subscribeSendJournal } from '../runs/sendJournal';
import type { ClientAction } from '../runs/streamParts';
import type { MentionEntity } from '../runtime/threadSlots';
import type { ChatRunStatus } from '../runStatus/chatRunStatuses';
import type { AcknowledgeResult } from '../runStatus/useChatRunStatuses';
import { notifyChatsChanged } from '../sessions/chatOperations';
import type { Chat } from '../sessions/chatRecord';
import type { EnsureThreadOptions, ThreadAutonomy } from '../sessions/projectThreadsContext';
import type { LiveTurn } from '../turns/liveTurn';
import { nowIso } from '../turns/workTrace';
import { uploadManager } from '../uploads';
import type { UploadManagerLike } from '../uploads/uploadManagerOnDemand';
import { INITIAL_AUTONOMY, type AutonomySettings } from './autonomySettings';
import { createChatConversationCore, type ConversationCoreState, type ChatConversationCore } from './conversationCore';
import { conversationMode, type ConversationKind } from './conversationMode';
import { createConversationRun, runFlags, type RunFlags } from './conversationRun';
import { createConversationSend, type ConversationSend, type LastSubmission, type SubmitOptions } from './conversationSend';
import { createConversationSettings, shownEffort, shownModelId, storedInChatList, type ConversationSettingsState } from './conversationSettings';
import { createConversationTranscript, shownTranscriptOf } from './conversationTranscript';
import { createFirstTurnSend, firstSendsInFlight, isAwaitingFirstReply } from './firstTurnSend';
import { createLiveTurnStore, type LiveTurnStore } from './liveTurnStore';
import { scopedSignal } from './scopedSignal';
import { hasReplyAfterLastUser, type Transcript } from './shownMessages';

export { INITIAL_AUTONOMY, type AutonomySettings, type ConversationKind };

/** A hidden page draws no frames: the chat list hears of a finished run at the latest this long after it. */
const CHAT_LIST_NOTICE_LONGEST_WAIT_MS = 100;

/** What the view knows of its chat and its page, handed over with every render. */
export interface ConversationViewProps {
  projectId: string | null;
  /** The active chat's record, when known (its model and effort). */
  chat: Chat | null;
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
  /** The model catalog and the account's default effort. */
  catalog: AgentModelCatalogState;
  defaultEffort: string | null;
  /** The annotation drafts a send can carry. */
  session: AnnotationSession | null;
  /** The run status of the active chat: a run working elsewhere, or a result the user has not seen. */
  runStatus: ChatRunStatus | undefined;
  acknowledgeResult: AcknowledgeResult;
}

export interface ConversationOptions {
  kind: ConversationKind;
  /** The chat the view opens with. */
  chatId: string | null;
  view: ConversationViewProps;
  /** The standalone view's first message, fixed at creation. */
  initialFirstSend?: PendingSend | null;
  uploads?: UploadManagerLike;
  /** Tells the chat list that a chat changed; after the next paint by default. */
  notifyChatsChanged?: () => void;
}

/** What the view shows of the conversation, and the operations it calls. */
export interface ConversationSnapshot {
  transcript: Transcript;
  messages: ChatMessage[];
  liveTurn: LiveTurn | null;
  liveMessage: LiveTurnStore['assistantMessage'];
  firstSend: PendingSend | null;
  firstSendInFlight: boolean;
  plan: unknown;
  replacePlan: (plan: unknown) => void;
  refreshAfterPlanChange: () => Promise<void>;
  task: unknown;
  agentTask: AgentTask | null;
  taskBusy: boolean;
  taskError: ConversationCoreState['taskError'];
  provideTaskInput: (response: string, key?: string) => Promise<boolean>;
  sendDecision: ChatConversationCore['sendDecision'];
  authorization: unknown;
  replaceAuthorization: (authorization: unknown) => void;
  reloadAuthorization: (chatId: string) => Promise<unknown>;
  autonomy: AutonomySettings;
  catalog: AgentModelCatalogState;
  modelId: string;
  effort: string;
  modelError: string | null;
  modelChanging: boolean;
  threadStartError: string | null;
  setThreadStartError: (error: string | null) => void;
  clearThreadStartError: () => void;
  run: AgentRunResult;
  busy: boolean;
  running: boolean;
  turnError: string | null;
  /** A new sender with each state of the run, whose flags it reads. */
  submitTurn: (text: string, submit?: SubmitOptions) => Promise<void>;
  retry: () => Promise<void>;
  notSent: NotSentMessage | null;
  retryNotSent: () => Promise<void>;
  reload: (messageId: string) => Promise<void>;
  composerSend: ConversationSend['composerSend'];
  cancel: () => Promise<void>;
  retryTranscript: () => void;
  changeModel: (modelId: string) => Promise<void>;
  changeEffort: (level: string) => Promise<void>;
  changeAutonomy: (level: string, budget: number) => Promise<void>;
  /** The message queue's restores: model, effort and permission level of a queued turn. */
  restoreQueued: {
    model: (modelId: string) => Promise<void>;
    effort: (level: string) => Promise<void>;
    autonomy: (level: string, budget: number) => Promise<void>;
  };
  bumpRecovery: () => void;
  lastSubmission: { current: LastSubmission };
}

export interface Conversation {
  /** What the view knows now; the reactions whose inputs changed run. */
  update: (view: ConversationViewProps) => void;
  /** The chat the view shows (null: none, a project view before its first turn). */
  setActiveChat: (chatId: string | null) => void;
  subscribe: (listener: () => void) => () => void;
  /** What the view shows of the active chat; the same object until a field of it changes. */
  getSnapshot: () => ConversationSnapshot;
  /**
   * What the view shows of `chatId` with `view`: a view that renders another chat than the active
   * one shows nothing of the previous chat, before it tells the object.
   */
  snapshotFor: (chatId: string | null, view: ConversationViewProps) => ConversationSnapshot;
  /** The view is there: the run controller, the loads and the reactions start. Answers the detach. */
  attach: () => () => void;
}

/** The last result of `make`, made again only when one of its inputs differs. */
function lastOf<Inputs extends readonly unknown[], Result>(make: (...inputs: Inputs) => Result): (...inputs: Inputs) => Result {
  let last: { inputs: Inputs; result: Result } | null = null;
  return (...inputs) => {
    if (last && inputs.every((input, index) => Object.is(input, last?.inputs[index]))) return last.result;
    last = { inputs, result: make(...inputs) };
    return last.result;
  };
}

/** An effect outside React: it runs again, after its cleanup, when one of its inputs differs. */
function reaction<Inputs extends readonly unknown[]>(run: (inputs: Inputs) => (() => void) | undefined) {
  let last: Inputs | null = null;
  let cleanup: (() => void) | undefined;
  return {
    sync(inputs: Inputs) {
      if (last && inputs.every((input, index) => Object.is(input, last?.[index]))) return;
      cleanup?.();
      last = inputs;
      cleanup = run(inputs);
    },
    stop() {
      cleanup?.();
      cleanup = undefined;
      last = null;
    },
  };
}

function sameFields<T extends object>(a: T, b: T): boolean {
  return (Object.keys(a) as (keyof T)[]).every((key) => Object.is(a[key], b[key]));
}

function isPageVisible(): boolean {
  return typeof document === 'undefined' || document.visibilityState !== 'hidden';
}

export function createConversation(options: ConversationOptions): Conversation {
  const mode = conversationMode(options.kind);
  let view = options.view;
  let activeChat = options.chatId;
  let attached = false;
  let visible = isPageVisible();
  let firstSendStarted = false;
  let threadStartError: string | null = null;
  let recoveryKey = 0;
  const listeners = new Set<() => void>();
  const now = nowIso();
  const initialFirstSend = activeChat ? (getPendingSend(activeChat) ?? options.initialFirstSend ?? null) : null;
  const notify = () => {
    for (const listener of [...listeners]) listener();
  };

  // --- The parts -------------------------------------------------------------------------------
  // The live turn changes as the reply streams: the view follows its frame only, the thread
  // runtime the streamed reply itself.
  const liveTurns = createLiveTurnStore({ mode });
  const core = createChatConversationCore({ mode });
  const settings = createConversationSettings({ mode, initialModel: view.chat?.modelId ?? null, updateAutonomy: core.updateAutonomy });
  const transcripts = createConversationTranscript({ mode, refreshContext: core.refreshContext });
  const { load: loadTranscript, loadRunResult, retry: retryTranscript } = transcripts;
  const { refreshContext } = core;
  const runPart = createConversationRun({
    mode,
    liveTurns,
    applyCorePart: core.applyPart,
    loadTranscript,
    loadRunResult,
    clearPendingSend,
    // The chat list's reloads render the sidebar and the chat's frame again; they wait until the
    // stored reply in place of the live turn is drawn, so the two renders take a frame each.
    notifyChatsChanged: options.notifyChatsChanged ?? (() => afterNextPaint(notifyChatsChanged, CHAT_LIST_NOTICE_LONGEST_WAIT_MS)),
  });
  runPart.setView({ onClientAction: (action) => view.onClientAction?.(action), onBound: (id) => view.onBound?.(id) });
  const sending = createConversationSend({
    mode,
    liveTurns,
    provideTaskInput: core.provideTaskInput,
    loadTranscript,
    onSubmit: mode.holdsFirstMessage
      ? () => {
          if (firstSendStarted) return;
          firstSendStarted = true;
          changed();
        }
      : undefined,
  });
  core.setTurnSender((content, submit) => sending.submitTurn(content, submit));
  const firstTurn = createFirstTurnSend({ mode, refreshContext });

  // --- The run controller ----------------------------------------------------------------------
  const recovery = new ResultRefreshRecovery();
  const recover: ResultRefreshRecovery['recover'] = (key, operation, signal, isRetryable) => recovery.recover(key, operation, signal, isRetryable);
  core.setRecovery(recover);
  const runOptions = (shown: Pick<Derived, 'chatEffort' | 'modelId' | 'effort' | 'core'>): AgentRunOptions => {
    return {
      projectId: mode.runsInProject ? view.projectId : null,
      workspaceContext: view.workspaceContext,
      ...(view.mentionEntities ? { mentionEntities: view.mentionEntities } : {}),
      ensureThread: async (model, initial, ensureOptions) => {
        if (!mode.threadFromCaller) return activeChat;
        const before = activeChat;
        const created = (await view.ensureThread?.(model, { level: initial.level, budget: Number(initial.budget ?? 5) }, ensureOptions)) ?? null;
        if (before === null && created !== null && view.projectId) settings.carryEffort(created, shown.chatEffort);
        return created;
      },
      modelId: shown.modelId,
      effort: shown.effort,
      initialAutonomy: { level: shown.core.autonomy.level, budget: shown.core.autonomy.budget },
      onRunSettled: runPart.settleRun,
      onProgress: runPart.onProgress,
      onClientAction: runPart.onClientAction,
      activeChatId: activeChat,
      recoveryKey,
    };
  };
  const controller = new AgentRunController(
    {
      projectId: null,
      ensureThread: () => Promise.resolve(null),
      modelId: '',
      initialAutonomy: INITIAL_AUTONOMY,
      activeChatId: activeChat,
    },
    { uploads: options.uploads ?? uploadManager, recover },
  );
  const runResult = lastOf(
    (state: AgentRunState, isRefreshingResult: boolean): AgentRunResult => ({
      ...state,
      send: controller.send,
      attachActiveRun: controller.attachActiveRun,
      cancel: controller.cancel,
      isRefreshingResult,
      recoverResult: recover,
    }),
  );
  // A new sender with each state of the run: the callers' effects that send run again with it.
  const senders = new WeakMap<AgentRunResult, ConversationSnapshot['submitTurn']>();
  const submitFor = (run: AgentRunResult) => {
    const known = senders.get(run);
    if (known) return known;
    const send = (text: string, submit?: SubmitOptions) => sending.submitTurn(text, submit);
    senders.set(run, send);
    return send;
  };

  // --- What the view shows ---------------------------------------------------------------------
  const agentTaskOf = lastOf(readAgentTask);
  const messagesOf = lastOf(
    (
      chatId: string | null,
      transcript: Transcript,
      liveTurn: LiveTurn | null,
      firstSend: PendingSend | null,
      pendingSend: PendingSend | null,
      notSent: NotSentMessage | null,
      running: boolean,
    ) => {
      const shownFirstSend = firstSend && firstSend.key === notSent?.key ? null : firstSend;
      return mode.shownMessages({ chatId, transcript, liveTurn, firstSend: shownFirstSend, pendingSend, notSent: notSent?.message ?? null, running, now });
    },
  );

  /** Everything derived for `chatId` and `shownView`: what the view shows and what the reactions read. */
  const derive = (chatId: string | null, shownView: ConversationViewProps): Derived => {
    const coreState = core.getState();
    const shownContext = coreState.chatId === chatId;
    const firstSendInFlight = chatId !== null && firstSendsInFlight.has(chatId);
    const pendingSend = (chatId ? getPendingSend(chatId) : undefined) ?? null;
    const firstSend = mode.holdsFirstMessage ? (pendingSend ?? (firstSendStarted ? null : initialFirstSend)) : pendingSend;
    const notSent = shownNotSentMessage(chatId);
    const { catalog, chat } = shownView;
    const settingsState = settings.getState();
    const modelId = shownModelId({ chatsOwn: mode.modelIsChatsOwn, chatId, storedModel: chat?.modelId ?? null, chosenModel: settingsState.chosenModel, catalog });
    const provider = catalog === 'error' ? undefined : catalog?.models.find((model) => model.id === modelId)?.provider;
    const chatEffort = shownEffort(settingsState, chatId, resolveEffort(chat?.effort ?? shownView.navigationEffort, shownView.defaultEffort));
    const effort: AgentRunEffort = effortForProvider(chatEffort, provider);
    const { transcript } = shownTranscriptOf(transcripts.getState(), chatId);
    const run = runResult(controller.getSnapshot(), recovery.isRecovering);
    const replyShown = hasReplyAfterLastUser(transcript);
    const flags = runFlags(mode, { run, chatId, pendingSend, replyShown, firstSendInFlight, isParkedSend });
    const liveTurn = liveTurns.frame.getState();
    const messages = messagesOf(chatId, transcript, liveTurn, firstSend, pendingSend, notSent, flags.running);
    const task = shownContext ? coreState.task : null;
    return {
      core: coreState,
      shownContext,
      task,
      firstSendInFlight,
      pendingSend,
      firstSend,
      notSent,
      settingsState,
      modelId,
      chatEffort,
      effort,
      transcript,
      run,
      replyShown,
      flags,
      liveTurn,
      messages,
      agentTask: agentTaskOf(task),
    };
  };

  // --- Operations ------------------------------------------------------------------------------
  const setThreadStartError = (error: string | null) => {
    if (error === threadStartError) return;
    threadStartError = error;
    changed();
  };
  const operations = {
    liveMessage: liveTurns.assistantMessage,
    replacePlan: core.replacePlan,
    /** After a change of the plan: the agent context and the transcript again, within the refresh limit; failures are ignored. */
    async refreshAfterPlanChange() {
      const id = activeChat;
      if (!id) return;
      const bounded = scopedSignal([transcripts.chatSignal()], RESULT_REFRESH_TIMEOUT_MS);
      try {
        await refreshContext(id, bounded.signal).catch(() => undefined);
        await loadTranscript(id, undefined, bounded.signal).catch(() => undefined);
      } finally {
        bounded.release();
      }
    },
    provideTaskInput: core.provideTaskInput,
    sendDecision: core.sendDecision,
    replaceAuthorization: core.replaceAuthorization,
    /** Reads the open chat's authorization again (the standalone view also its task); answers it, or throws when the read fails. */
    reloadAuthorization: (id: string) => core.reloadAuthorization(id, transcripts.chatSignal()),
    setThreadStartError,
    clearThreadStartError: () => setThreadStartError(null),
    retry: sending.retry,
    retryNotSent: sending.retryNotSent,
    reload: sending.reload,
    composerSend: sending.composerSend,
    cancel: sending.cancel,
    retryTranscript,
    changeModel: settings.changeModel,
    changeEffort: settings.changeEffort,
    changeAutonomy: settings.changeAutonomy,
    restoreQueued: { model: settings.changeModel, effort: settings.changeEffort, autonomy: settings.restoreAutonomy },
    bumpRecovery() {
      recoveryKey += 1;
      changed();
    },
    lastSubmission: sending.lastSubmission,
  };

  const snapshots = new Map<string | null, ConversationSnapshot>();
  const snapshotFor = (chatId: string | null, shownView: ConversationViewProps): ConversationSnapshot => {
    const shown = derive(chatId, shownView);
    const { core: coreState, shownContext, settingsState, flags, run } = shown;
    const next: ConversationSnapshot = {
      ...operations,
      transcript: shown.transcript,
      messages: shown.messages,
      liveTurn: shown.liveTurn,
      firstSend: shown.firstSend,
      firstSendInFlight: shown.firstSendInFlight,
      plan: shownContext ? coreState.plan : null,
      task: shown.task,
      agentTask: shown.agentTask,
      taskBusy: coreState.taskBusy,
      taskError: coreState.taskError,
      authorization: shownContext ? coreState.authorization : null,
      autonomy: coreState.autonomy,
      catalog: shownView.catalog,
      modelId: shown.modelId,
      effort: shown.chatEffort,
      modelError: settingsState.error && settingsState.error.chatId === chatId ? settingsState.error.message : null,
      modelChanging: settingsState.modelChanging,
      threadStartError,
      run,
      busy: flags.busy,
      running: flags.running,
      turnError: flags.turnError,
      submitTurn: submitFor(run),
      notSent: shown.notSent,
    };
    const previous = snapshots.get(chatId);
    if (previous && sameFields(previous, next)) return previous;
    // One snapshot is kept per chat asked for: the active one and, for a render, the next.
    if (snapshots.size > 1 && !snapshots.has(chatId)) snapshots.clear();
    snapshots.set(chatId, next);
    return next;
  };

  // --- Reactions -------------------------------------------------------------------------------
  // The chat's loads start; those of the previous chat are aborted.
  const openChat = reaction(([chatId]: [string | null]) => {
    transcripts.openChat(chatId);
    return transcripts.closeChat;
  });
  // The result refresh recovery is scoped to the chat: a new one ends the old.
  const recoveryScope = reaction<[string | null]>(() => {
    recovery.restart();
    return () => recovery.end();
  });
  // The controller attaches to the chat's run when the chat or the recovery key changes.
  const activateRun = reaction<[string | null, number]>(() => {
    controller.activate();
    return undefined;
  });
  const sessionBusy = reaction(([session, busy]: [AnnotationSession | null, boolean]) => {
    session?.update({ busy });
    return undefined;
  });
  // A run that starts while the view is idle (another tab, a schedule, the server) is followed:
  // its live turn, the working footer and Stop show as for a run sent from here.
  const followWorkingRun = reaction(
    ([chatId, workingRunId, recoveredRunId, sendingNow, recovering]: [string | null, string | null, string | null, boolean, boolean]) => {
      const followView = { chatId, workingRunId, recoveredRunId, sending: sendingNow, recovering };
      if (workingRunId !== null && runPart.shouldFollow(followView)) controller.attachActiveRun(workingRunId);
      return undefined;
    },
  );
  // A binding waits for the run to end; it also goes once the controller stops sending.
  const runSending = reaction(([sendingNow]: [boolean]) => {
    runPart.setSending(sendingNow);
    return undefined;
  });
  // A live turn awaiting its transcript goes once its chat is left or the reply is stored.
  const releaseAwaited = reaction(([liveTurn, chatId, transcript]: [LiveTurn | null, string | null, Transcript]) => {
    if (liveTurn?.awaitingTranscript) liveTurns.releaseAwaited(chatId, hasReplyAfterLastUser(transcript));
    return undefined;
  });
  const clearReplied = reaction(([chatId, pendingSend, replyShown]: [string | null, PendingSend | null, boolean]) =>
    firstTurn.clearWhenReplied(chatId, pendingSend, replyShown),
  );
  const followAnnouncements = reaction(([chatId, awaits]: [string | null, boolean]) => firstTurn.followRunAnnouncements(chatId, awaits, loadTranscript));
  const unseenResults = createUnseenResultLoader({
    loadedResultKey: transcripts.loadedResultKey,
    loadResult: loadRunResult,
    acknowledgeResult: (chatId, runId, signal) => view.acknowledgeResult(chatId, runId, signal),
  });
  const reactions = [openChat, recoveryScope, activateRun, sessionBusy, followWorkingRun, runSending, releaseAwaited, clearReplied, followAnnouncements];

  /** Tells the parts what the view shows now, then (while attached) runs the reactions whose inputs changed. */
  const reconcile = () => {
    const chatId = activeChat;
    const shown = derive(chatId, view);
    const { run, transcript, replyShown } = shown;
    controller.configure(runOptions(shown), view.session);
    transcripts.setView({ projectId: view.projectId, discardRouteThread: view.discardRouteThread });
    transcripts.setUnseenRun(unseenRunOf(view.runStatus));
    sending.setView({ run, task: shown.agentTask, messages: shown.messages, liveTurn: shown.liveTurn, notSent: shown.notSent, session: view.session });
    const { chat } = view;
    settings.setView({
      chatId,
      projectId: view.projectId,
      busy: shown.flags.busy,
      onStored: mode.storedSettingRefreshes === 'chat-list' ? (id, setting) => storedInChatList(id, setting, chat) : () => view.refreshThreads?.(),
    });
    if (!attached) return;
    openChat.sync([chatId]);
    recoveryScope.sync([chatId]);
    activateRun.sync([chatId, recoveryKey]);
    sessionBusy.sync([view.session, run.enviando || (run.recoveryPending && run.recoveredRunId === null)]);
    const working = view.runStatus?.indicator === 'working' ? view.runStatus.runId : null;
    followWorkingRun.sync([chatId, working, run.recoveredRunId, run.enviando, run.recoveryPending]);
    runSending.sync([run.enviando]);
    releaseAwaited.sync([shown.liveTurn, chatId, transcript]);
    // The run controller refuses a turn while a run is being recovered and while the annotation
    // drafts are read back: the first turn waits for both, or it would be sent again and again.
    const restoring = view.session?.getSnapshot().isRestoring ?? false;
    const waits = run.recoveryPending || run.recoveredRunId !== null || restoring;
    const firstTurnView = { chatId, started: firstSendStarted, waits, replyShown, sending: run.enviando, initialFirstSend };
    firstTurn.sendIfDue(firstTurnView, submitFor(run), () => view.onFirstTurnDelivered?.());
    clearReplied.sync([chatId, shown.pendingSend, replyShown]);
    const storedReply = typeof transcript !== 'string' && transcript.some((message) => message.role === 'assistant');
    const awaitsFirstReply = isAwaitingFirstReply({
      holdsFirstMessage: mode.holdsFirstMessage,
      storedReply,
      firstSend: shown.firstSend,
      inFlight: shown.firstSendInFlight,
      sending: run.enviando,
      pendingSend: shown.pendingSend,
      replyShown,
    });
    followAnnouncements.sync([chatId, awaitsFirstReply]);
    unseenResults.follow({ chatId, runId: unseenRunOf(view.runStatus), isActive: chatId !== null, visible });
  };

  // A change of a part's state is told to the view and reconciled once the code that made it is done,
  // as a render and its effects follow a change of React state.
  let reconcileQueued = false;
  const reconcileSoon = () => {
    if (reconcileQueued) return;
    reconcileQueued = true;
    void Promise.resolve().then(() => {
      reconcileQueued = false;
      reconcile();
    });
  };
  function changed() {
    reconcileSoon();
    notify();
  }

  const sources = [
    liveTurns.frame.subscribe,
    core.subscribe,
    transcripts.subscribe,
    settings.subscribe,
    controller.subscribe,
    (listener: () => void) => recovery.subscribe(listener),
    subscribePendingSends,
    firstSendsInFlight.subscribe,
    subscribeSendJournal,
  ];

  const conversation: Conversation = {
    update(next) {
      const sessionChanged = next.session !== view.session;
      view = next;
      if (sessionChanged) followSession();
      reconcile();
    },
    setActiveChat(chatId) {
      if (chatId === activeChat) return;
      activeChat = chatId;
      tellActiveChat();
      // The view's `update` that follows reconciles at once; a caller without one, once it is done.
      changed();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    getSnapshot: () => snapshotFor(activeChat, view),
    snapshotFor,
    attach() {
      attached = true;
      visible = isPageVisible();
      controller.mount();
      tellActiveChat();
      const stops = sources.map((subscribe) => subscribe(changed));
      const onVisibility = () => {
        visible = isPageVisible();
        reconcile();
      };
      document.addEventListener('visibilitychange', onVisibility);
      followSession();
      reconcile();
      return () => {
        attached = false;
        for (const stop of stops) stop();
        document.removeEventListener('visibilitychange', onVisibility);
        stopSession();
        for (const each of reactions) each.stop();
        core.detach();
        transcripts.detach();
        runPart.detach();
        settings.detach();
        controller.dispose();
        unseenResults.detach();
      };
    },
  };

  function tellActiveChat() {
    core.setActiveChat(activeChat);
    transcripts.setActiveChat(activeChat);
    runPart.setActiveChat(activeChat);
    sending.setActiveChat(activeChat);
  }
  tellActiveChat();
  reconcile();

  // The annotation session's read-back of its drafts holds the first turn.
  let stopSession: () => void = () => undefined;
  function followSession() {
    stopSession();
    const { session } = view;
    if (!attached || !session) {
      stopSession = () => undefined;
      return;
    }
    let restoring = session.getSnapshot().isRestoring;
    stopSession = session.subscribe(() => {
      const next = session.getSnapshot().isRestoring;
      if (next === restoring) return;
      restoring = next;
      changed();
    });
  }

  return conversation;
}

interface Derived {
  core: ConversationCoreState;
  shownContext: boolean;
  task: unknown;
  firstSendInFlight: boolean;
  pendingSend: PendingSend | null;
  firstSend: PendingSend | null;
  notSent: NotSentMessage | null;
  settingsState: ConversationSettingsState;
  modelId: string;
  chatEffort: string;
  effort: AgentRunEffort;
  transcript: Transcript;
  run: AgentRunResult;
  replyShown: boolean;
  flags: RunFlags;
  liveTurn: LiveTurn | null;
  messages: ChatMessage[];
  agentTask: AgentTask | null;
}

function unseenRunOf(status: ChatRunStatus | undefined): string | null {
  return status?.indicator === 'unseen_result' ? status.runId : null;
}
