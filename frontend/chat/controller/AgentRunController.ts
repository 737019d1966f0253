// The run controller of one chat view, as a plain object so that its workflow reads in one place
// and is tested without React: sends turned into runs one at a time, the attach to the chat's run,
// the stream followed with the end of a turn paced to the reveal, cancelling, and the settled
// run's result loaded through the recovery routine. The conversation object
// (chat/conversation/conversation.ts) holds one for its chat; `useAgentRun` wraps one for its tests.
import { notifyMessageQueueChanged } from './messageQueueEvents';
import { startAgentRun, type StartAgentRunResult } from '../runs/agentRunApi';
import { AgentRunTerminalError, AgentTurnUnavailableError } from '../runs/agentRunErrors';
import type {
  AgentRunEffort,
  AgentRunIntent,
  AgentRunMode,
  InvokedSkill,
  PlanReviewRef,
  QueuedSubmission,
  WorkspaceContext,
} from '../runs/agentRunTypes';
import { clearPendingSend, setPendingSend } from '../runs/pendingSends';
import { pendingJournalEntries, settleJournalEntry } from '../runs/sendJournal';
import type { ClientAction, StreamPart } from '../runs/streamParts';
import { isNetworkError } from '../runs/withTimeout';
import { notifySessionSourcesChanged } from '../sources/sessionSourcesEvents';
import type { UploadManagerLike } from '../uploads/uploadManagerOnDemand';
import type { AnnotationSession } from '../annotations/annotationSession';
import {
  AGENT_WORKING_TEXT,
  CANCELLED_BEFORE_EFFECTS_TEXT,
  THREAD_NOT_OPENED_TEXT,
  TURN_NOT_COMPLETED_TEXT,
} from './agentRunTexts';
import type { MentionEntity } from './messageMentions';
import { abandonNotSent, rememberTypedSend } from './notSentMessages';
import type { ResultRefreshRecovery } from './resultRefreshRecovery';
import { RunResultLoads } from './runResultLoads';
import { RunViewState, type AgentRunState } from './runViewState';
import { SendChain, waitUntil } from './sendChain';
import { sendTurnOf } from './sendTurn';
import { uploadAttemptFiles } from './attemptUploads';
import { AttachRound } from './attachRound';
import { RunCancellation } from './runCancellation';
import { failureText, isCancellation, outcomeOf, type RunSettledOutcome } from './runOutcomes';
import { SendAttempts, attemptRequestFields, settleAttempt, withUploadMarkers } from './sendAttempts';
import { RevealPacer } from './revealPacing';
import { applyStreamPartEffects } from './streamPartEffects';
import { TurnOwnership, type ViewSend } from './turnOwnership';
import type { EnsureThreadOptions } from '../sessions/projectThreadsContext';

export { ATTACH_RETRY_LIMIT, attachRetryDelay } from './attachRetries';

export type RunActivity = 'running' | 'failed' | null;
export type { AgentRunState, RunSettledOutcome };

export interface InitialAutonomy {
  level: string;
  budget?: unknown;
}


export interface AgentRunOptions {
  projectId: string | null;
  workspaceContext?: WorkspaceContext;
  mentionEntities?: readonly MentionEntity[];
  ensureThread: (modelId: string, initialAutonomy: InitialAutonomy, options?: EnsureThreadOptions) => Promise<string | null>;
  modelId: string;
  effort?: AgentRunEffort;
  initialAutonomy: InitialAutonomy;
  onRunSettled?: (chatId: string, runId: string, outcome: RunSettledOutcome | undefined, signal: AbortSignal) => unknown;
  onActividadCambio?: (activity: RunActivity) => void;
  onProgress?: (part: StreamPart) => void;
  onClientAction?: (action: ClientAction) => void;
  activeChatId: string | null;
  recoveryKey?: number;
}

export interface SendOptions {
  files?: readonly File[];
  isRetry?: boolean;
  intent?: AgentRunIntent;
  authorizationId?: string;
  key?: string;
  mode?: AgentRunMode;
  planReview?: PlanReviewRef;
  invokedSkill?: InvokedSkill;
  onAccepted?: (runId: string) => void;
  onUnavailable?: () => void;
  onQueued?: () => void;
  onTurnChat?: (chatId: string) => void;
}

export interface ControllerDependencies {
  uploads: UploadManagerLike;
  recover: ResultRefreshRecovery['recover'];
  newKey?: () => string;
}

export const SEND_WAIT_MS = 10_000;
export const SEND_WAIT_STEP_MS = 100;

export class AgentRunController {
  private readonly view = new RunViewState(() => this.options);
  private options: AgentRunOptions;
  private mounted = true;
  private readonly turn = new TurnOwnership();
  private readonly chain = new SendChain();
  private attachedChat: string | null = null;
  private lastEndedRun: string | null = null;
  private readonly attempts: SendAttempts;
  private readonly results: RunResultLoads;
  private readonly pacer = new RevealPacer();
  private session: AnnotationSession | null = null;
  private readonly cancellation = new RunCancellation({
    activeRunId: () => this.turn.followed,
    activeChatId: () => this.options.activeChatId,
    isMounted: () => this.mounted,
    revealAllNow: () => this.pacer.revealAllNow(),
    stopLocally: () => this.stopLocally(),
    attach: () => this.attach.request(),
    runStopped: (runId, chatId) => {
      this.runEnded(runId);
      // The view may have moved on to another chat, whose activity is its own.
      if (chatId === this.options.activeChatId) this.report(null);
    },
    showPending: (pending) => this.set({ isCancellationPending: pending }),
  });
  private readonly attach = new AttachRound({
    activeChatId: () => this.options.activeChatId,
    isMounted: () => this.mounted,
    // A send stopped locally is no longer the view's work: a round neither waits for it nor interrupts it.
    runningSend: () => this.turn.owningSend,
    interruptSend: (_send, chatId) => this.turn.interrupt(chatId),
    dropWork: () => {
      this.turn.drop();
      this.set({ enviando: false, turnChatId: null, recoveryPending: false });
      this.report(null);
    },
    takeWork: (chatId, chatChanged) => {
      const controller = this.turn.takeForRound();
      this.set({ enviando: true, turnChatId: chatId, ...(chatChanged ? { error: null } : {}) });
      this.report('running');
      return controller;
    },
    workEnded: (controller) => {
      if (!this.turn.roundEnded(controller)) return;
      this.set({ enviando: false });
    },
    show: (changes) => this.set(changes),
    report: (activity) => this.report(activity),
    following: (chatId, runId) => {
      this.turn.follow(runId);
      if (runId === null) {
        this.cancellation.chatIdle(chatId);
        return;
      }
      // A failure shown for the message this run answers is over.
      this.set({ recoveredRunId: runId, cancelledWithEffects: false, error: null, retryAfterSeconds: null });
      clearPendingSend(chatId);
    },
    pendingResult: () => this.results.pending(),
    loadRunResult: (chatId, runId, outcome) => this.results.load(chatId, runId, outcome),
    raiseStopNotice: () => this.view.raiseStopNotice(),
    finishQueued: (chatId, queued) => this.finishQueued(chatId, queued, true),
    progressHandler: (chatId, isCurrent) => this.progressHandler(chatId, isCurrent),
    revealed: () => this.pacer.waitForCompletion(),
    runEnded: (chatId, runId, ended) => {
      if (ended) this.attempts.runEnded(chatId, ended.status, runId);
      this.runEnded(runId);
    },
  });

  constructor(
    options: AgentRunOptions,
    private readonly dependencies: ControllerDependencies,
  ) {
    this.options = options;
    this.attempts = new SendAttempts(dependencies.uploads, dependencies.newKey);
    this.results = new RunResultLoads(dependencies.recover, () => this.options.onRunSettled);
  }

  // --- The view's side -----------------------------------------------------------------------------

  getSnapshot = (): AgentRunState => this.view.getSnapshot();

  subscribe = (listener: () => void): (() => void) => this.view.subscribe(listener);

  configure(options: AgentRunOptions, session: AnnotationSession | null = null): void {
    this.options = options;
    this.session = session;
  }

  /** Whether sends are waiting in the chain (the one running included). */
  get waitingSends(): number {
    return this.chain.waiting;
  }

  mount(): void {
    this.mounted = true;
  }

  /** Unmounting: the current work, the pending retry and any held completion end. */
  dispose(): void {
    this.mounted = false;
    this.attach.dispose();
    this.turn.dispose();
    this.pacer.dropHeld();
  }

  /** The view's chat (or its recovery key) changed: attach to that chat's run. */
  activate(): void {
    const chatId = this.options.activeChatId;
    const chatChanged = chatId !== this.attachedChat;
    this.attachedChat = chatId;
    if (chatChanged) {
      this.set({ sendsAfterStop: false });
      // The chat left behind may still wait for its stop: the chat shown shows its own.
      this.cancellation.showShownChat();
    }
    this.attach.activate(chatChanged);
  }

  /**
   * Attaches again when the view has a chat and is idle; a run named here that this controller
   * already followed to its end is not attached to again (a run status that lags behind).
   */
  attachActiveRun = (runId?: string): void => {
    if (!this.options.activeChatId || this.turn.busy || this.view.getSnapshot().recoveryPending || this.turn.followed) return;
    if (runId !== undefined && runId === this.lastEndedRun) return;
    this.attach.request();
  };

  // --- Sending -------------------------------------------------------------------------------------

  send = (content: string, options: SendOptions = {}): Promise<void> => this.chain.run((release) => this.runSend(content, options, release));

  private canSend(): boolean {
    return this.turn.canSend(this.view.getSnapshot().recoveryPending);
  }

  /**
   * A send that may not start now waits until it may (unless the caller handles an unavailable
   * turn itself); answers false once it told the caller that the turn stays unavailable, and throws
   * when no caller handles it.
   */
  private async waitForTurn(session: AnnotationSession | null, options: SendOptions): Promise<boolean> {
    if (!options.onUnavailable) await waitUntil(() => this.canSend() || !this.mounted, SEND_WAIT_MS, SEND_WAIT_STEP_MS);
    if (this.canSend()) return true;
    session?.update({ error: AGENT_WORKING_TEXT });
    if (!options.onUnavailable) throw new AgentTurnUnavailableError();
    options.onUnavailable();
    return false;
  }

  private async runSend(content: string, options: SendOptions, release: () => void): Promise<void> {
    const session = this.session;
    if (!this.canSend() && !(await this.waitForTurn(session, options))) return;
    const turn = await sendTurnOf(session, content, options, this.dependencies.uploads.limits());
    if (!turn) return;
    // An attach round may have started while the turn was prepared: the send waits for it as it
    // would have at its start, and goes to the queue once the round follows a run.
    if (!this.canSend() && !(await this.waitForTurn(session, options))) return;
    const { annotations, text, files, sentFiles, messageContent } = turn;

    const queueSubmission = this.turn.sendQueues;
    const controller = new AbortController();
    const running: ViewSend = { controller, claimedChat: null, attempt: null, accepted: false, stopped: false };
    if (queueSubmission) {
      this.turn.queue(controller);
    } else {
      this.turn.takeForSend(running);
      this.set({ enviando: true, turnChatId: null });
      this.report('running');
    }
    this.set({ error: null, cancelledWithEffects: false, retryAfterSeconds: null });
    if (annotations) session?.update({ submitting: true });
    let chatId: string | null = null;
    let completed = false;
    try {
      const viewHadChat = this.options.activeChatId !== null;
      // With drafts the new chat keeps the current address, and the drafts follow it as soon as it exists.
      const claim = (created: string) => {
        running.claimedChat = created;
        session?.claimConversation(created);
      };
      chatId = await this.options.ensureThread(
        this.options.modelId,
        this.options.initialAutonomy,
        annotations ? { shouldPreserveWorkspace: true, onCreated: claim } : undefined,
      );
      if (!chatId) {
        this.set({ error: THREAD_NOT_OPENED_TEXT });
        this.report('failed');
        throw new Error(THREAD_NOT_OPENED_TEXT);
      }
      if (controller.signal.aborted) return;
      if (!viewHadChat) running.claimedChat = chatId;
      if (annotations) session?.claimConversation(chatId);
      if (!queueSubmission) this.set({ turnChatId: chatId });
      options.onTurnChat?.(chatId);

      const attempt = this.attempts.attemptFor({ chatId, text, messageContent, files: sentFiles, options, annotations }, this.options);
      running.attempt = attempt;
      const pendingSend = {
        content: text,
        files,
        key: attempt.key,
        workspaceContext: attempt.workspaceContext,
        mode: options.mode,
        planReview: options.planReview,
        invokedSkill: options.invokedSkill,
      };
      setPendingSend(chatId, pendingSend);
      rememberTypedSend(chatId, pendingSend);
      if (annotations) {
        for (const [index, uploadId] of annotations.knownUploadIds().entries()) {
          if (uploadId && !attempt.uploadIds[files.length + index]) attempt.uploadIds[files.length + index] = uploadId;
        }
      }
      const localIds = await uploadAttemptFiles(this.dependencies.uploads, chatId, sentFiles, attempt.uploadIds, controller.signal);
      const screenshotUploads = attempt.uploadIds.slice(files.length);
      annotations?.recordUploads(screenshotUploads);
      // What is sent: each file's marker names its upload, so a retry of this message finds this
      // attempt's journal entry (and key) again.
      const sentContent = withUploadMarkers(text, files, attempt.uploadIds);
      const turnChat = chatId;
      const markSent = () => {
        this.dependencies.uploads.markSent(localIds);
        if (localIds.length > 0) notifySessionSourcesChanged(turnChat);
      };
      const draftsSent = () => {
        if (!annotations) return;
        annotations.sent();
        notifySessionSourcesChanged(turnChat);
      };
      const result: StartAgentRunResult = await startAgentRun({
        ...attemptRequestFields(sentContent, attempt, options, this.options.effort),
        ...(annotations ? { annotations: annotations.group(screenshotUploads) } : {}),
        chatId,
        key: attempt.key,
        signal: controller.signal,
        onReconnecting: (reconnecting) => {
          if (turnChat === this.options.activeChatId) this.set({ isReconnecting: reconnecting });
        },
        onProgress: this.progressHandler(turnChat, () => !controller.signal.aborted),
        onAccepted: (runId) => {
          running.accepted = true;
          if (running.stopped) {
            // Stopped before the server answered: the run it started is cancelled at once, and is
            // the view's run only while the view still shows its chat.
            if (this.isActiveChat(turnChat)) this.turn.follow(runId);
            void this.cancellation.cancelUnfollowed(runId, turnChat);
            return;
          }
          markSent();
          abandonNotSent(turnChat, attempt.key);
          draftsSent();
          this.turn.accepted(runId, controller);
          this.set({ recoveredRunId: runId });
          release();
          options.onAccepted?.(runId);
        },
        onQueued: (queued) => {
          if (queued.visible === false) this.view.raiseStopNotice();
          options.onQueued?.();
          markSent();
          abandonNotSent(turnChat, attempt.key);
          draftsSent();
        },
      });
      // A send stopped before the server answered left the view at its stop, which cleared the
      // view's state: what the view has done since (following another run) is not this send's.
      const ownsView = !queueSubmission && !running.stopped;
      if ('disposition' in result) {
        this.finishQueued(turnChat, result, ownsView);
        return;
      }
      if (!result.settled) {
        if (ownsView) this.set({ turnChatId: null });
        return;
      }
      await this.pacer.waitForCompletion();
      notifySessionSourcesChanged(turnChat);
      attempt.settled = true;
      completed = true;
      this.runEnded(result.runId);
      this.set({ turnChatId: null });
      this.report(null);
      if (this.isActiveChat(turnChat)) void this.results.load(turnChat, result.runId);
      if (running.claimedChat !== null && running.claimedChat === this.options.activeChatId) this.set({ recoveryPending: false });
    } catch (error) {
      if (annotations && !running.accepted) annotations.failed(error, chatId, this.options.activeChatId);
      this.sendFailed(error, chatId, running, queueSubmission);
    } finally {
      session?.update({ submitting: false });
      const heldCurrent = this.turn.sendEnded(running);
      if (heldCurrent) {
        this.set({ enviando: false });
        if (controller.signal.aborted) this.report(null);
      }
      this.afterSend(running, heldCurrent, completed);
    }
  }

  private finishQueued(chatId: string, queued: QueuedSubmission, ownsView: boolean): void {
    clearPendingSend(chatId);
    this.attempts.forget();
    if (ownsView) {
      this.set({ turnChatId: null });
      this.report(null);
    }
    notifySessionSourcesChanged(chatId);
    if (queued.visible === false) this.view.raiseStopNotice();
    else notifyMessageQueueChanged(chatId);
  }

  private sendFailed(error: unknown, chatId: string | null, running: ViewSend, queueSubmission: boolean): void {
    const runId = this.turn.followed;
    if (isCancellation(error) && error.message !== CANCELLED_BEFORE_EFFECTS_TEXT) this.set({ cancelledWithEffects: true });
    const attempt = running.attempt;
    if (error instanceof AgentRunTerminalError && attempt && (error.runId === runId || running.accepted)) {
      settleAttempt(attempt, error.status, error.runId);
      this.runEnded(error.runId);
    }
    if (chatId) clearPendingSend(chatId);
    if (running.controller.signal.aborted) {
      if (!queueSubmission && !running.stopped) this.set({ turnChatId: null });
      return;
    }
    const pendingEntries = chatId ? pendingJournalEntries(chatId).length > 0 : false;
    if (!queueSubmission && isNetworkError(error) && ((runId !== null && pendingEntries) || (chatId !== null && this.results.pending()?.chatId === chatId))) {
      this.set({ isReconnecting: true, error: null, retryAfterSeconds: null });
      this.report('running');
      this.attach.request();
      return;
    }
    this.set({
      isReconnecting: false,
      retryAfterSeconds: error instanceof AgentRunTerminalError ? (error.retryAfterSeconds ?? null) : null,
      error: isCancellation(error) ? null : failureText(error, TURN_NOT_COMPLETED_TEXT),
      // A failure stays with its chat; a run the server cancelled leaves no turn behind.
      ...(isCancellation(error) && !queueSubmission && !running.stopped ? { turnChatId: null } : {}),
    });
    if (queueSubmission) throw error;
    this.report(isCancellation(error) ? null : 'failed');
    if (runId !== null && chatId !== null && this.isActiveChat(chatId)) void this.results.load(chatId, runId, outcomeOf(error));
    if (isCancellation(error)) return;
    if (!(error instanceof AgentRunTerminalError) && pendingEntries) this.attach.request();
    throw error;
  }

  private afterSend(running: ViewSend, heldCurrent: boolean, completed: boolean): void {
    if (!heldCurrent || !this.mounted) return;
    const active = this.options.activeChatId;
    const interrupted = this.turn.interruptedFor(active);
    const claimedActive = running.claimedChat !== null && running.claimedChat === active;
    if (interrupted || (running.accepted && !completed && claimedActive)) {
      this.turn.clearInterrupted();
      this.set({ recoveryPending: true });
      this.attach.request();
    } else if (!running.accepted && claimedActive) {
      this.set({ recoveryPending: false });
    }
  }

  // --- Cancelling ----------------------------------------------------------------------------------

  /** Asks the server to stop the active chat's run (looked up when none is followed). */
  cancel = (): Promise<void> => this.cancellation.cancel();

  /** Stops without the server: the current work is aborted; a send not yet accepted is never resent. */
  private stopLocally(): void {
    const send = this.turn.runningSend;
    if (send && !send.accepted && send.attempt) {
      settleJournalEntry(send.attempt.chatId, send.attempt.key);
      send.attempt.settled = true;
    }
    this.turn.stop();
    this.set({ enviando: false, recoveryPending: false, recoveredRunId: null, turnChatId: null });
    this.report(null);
  }

  // --- Shared steps --------------------------------------------------------------------------------

  /** The run ended: it is no longer active, followed or being cancelled. */
  private runEnded(runId: string): void {
    this.lastEndedRun = runId;
    this.turn.runEnded(runId);
    if (this.view.getSnapshot().recoveredRunId === runId) this.set({ recoveredRunId: null });
    this.cancellation.runEnded(runId);
  }

  private isActiveChat(chatId: string): boolean {
    return this.mounted && chatId === this.options.activeChatId;
  }

  private progressHandler(chatId: string, isCurrent: () => boolean): (part: StreamPart) => void {
    return (part) => {
      if (!isCurrent()) return;
      this.pacer.handle(part, (paced) =>
        applyStreamPartEffects(chatId, paced, {
          projectId: this.options.projectId,
          onClientAction: (action) => this.handleClientAction(action),
          onProgress: (applied) => this.options.onProgress?.(applied),
        }),
      );
    };
  }

  private handleClientAction(action: ClientAction): void {
    const runId = this.turn.followed;
    if (action.type === 'automation_workspace_updated' && action.projectId === this.options.projectId && runId !== null) {
      this.view.automationUpdated(runId, action.projectId, action.automationId);
    }
    this.options.onClientAction?.(action);
  }

  private report(activity: RunActivity): void {
    this.options.onActividadCambio?.(activity);
  }

  private set(changes: Partial<AgentRunState>): void {
    this.view.set(changes);
  }
}
