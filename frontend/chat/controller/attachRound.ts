// The attach to the view's chat: each round recovers the chat's send journal, asks for the working
// run when the journal names none, and follows the run to its end. A newer round, the view leaving
// or its chat changing makes a round outdated, and an outdated round changes nothing. A failed
// round is retried with a growing wait until the retries run out.
import { fetchActiveAgentRun, resumePendingSubmission } from '../runs/agentRunApi';
import { AgentRunTerminalError } from '../runs/agentRunErrors';
import type { QueuedSubmission } from '../runs/agentRunTypes';
import { followAgentRun } from '../runs/followAgentRun';
import { settleJournalEntry } from '../runs/sendJournal';
import type { StreamPart } from '../runs/streamParts';
import { attachFailureStep, type AttachFailureStep } from './attachFailure';
import { AttachRetries } from './attachRetries';
import { recoverJournal } from './journalRecovery';
import { notifyMessageQueueChanged } from './messageQueueEvents';
import { outcomeOf, type RunSettledOutcome } from './runOutcomes';

/** A send under way that an attach round waits for (its chat is the one it created) or interrupts. */
export interface AttachedSend {
  claimedChat: string | null;
  controller: AbortController;
}

/** The fields of the view's state that an attach round changes. */
export interface AttachViewChanges {
  recoveredRunId?: string | null;
  recoveryPending?: boolean;
  isReconnecting?: boolean;
  turnChatId?: string | null;
  error?: string | null;
  cancelledWithEffects?: boolean;
}

/** What an attach round needs of the run controller. */
export interface AttachHost {
  activeChatId(): string | null;
  isMounted(): boolean;
  /** The view's send under way, or null. */
  runningSend(): AttachedSend | null;
  /** A send was interrupted for the chat: the send's end attaches to it again. */
  interruptSend(send: AttachedSend, chatId: string): void;
  /** The view has no chat: its work ends and no run is followed. */
  dropWork(): void;
  /** The round becomes the view's work in place of any other; answers the round's controller. */
  takeWork(chatId: string, chatChanged: boolean): AbortController;
  /** The round's work ended: the view is no longer busy with it, unless other work took its place. */
  workEnded(controller: AbortController): void;
  show(changes: AttachViewChanges): void;
  report(activity: AttachFailureStep['activity']): void;
  /** The round follows the run (null: the chat has no working run). */
  following(chatId: string, runId: string | null): void;
  /** The completed run whose result the view still has to load, if any. */
  pendingResult(): { chatId: string; runId: string } | null;
  loadRunResult(chatId: string, runId: string, outcome?: RunSettledOutcome): Promise<void>;
  raiseStopNotice(): void;
  finishQueued(chatId: string, queued: QueuedSubmission): void;
  progressHandler(chatId: string, isCurrent: () => boolean): (part: StreamPart) => void;
  /** Waits until a held end of a turn is shown. */
  revealed(): Promise<void>;
  /** The followed run ended; `ended` tells how when it failed or was stopped. */
  runEnded(chatId: string, runId: string, ended?: AgentRunTerminalError): void;
}

export class AttachRound {
  private generation = 0;

  constructor(
    private readonly host: AttachHost,
    private readonly retries = new AttachRetries(),
  ) {}

  /** The view's chat changed, or it asked again: a new round with the back-off started over on a new chat. */
  activate(chatChanged: boolean): void {
    if (chatChanged) this.retries.reset();
    this.start(chatChanged);
  }

  /** Another round of the active chat; none once the view is gone. */
  request(): void {
    if (!this.host.isMounted()) return;
    this.retries.asked();
    this.start(false);
  }

  /** The view is gone: the round under way is outdated and the pending retry ends. */
  dispose(): void {
    this.generation += 1;
    this.retries.cancel();
  }

  private start(chatChanged: boolean): void {
    const host = this.host;
    this.retries.cancel();
    const delay = this.retries.delay();
    const round = ++this.generation;
    host.show({ recoveredRunId: null, ...(chatChanged ? { isReconnecting: false } : {}) });
    const chatId = host.activeChatId();
    if (!chatId) {
      host.dropWork();
      return;
    }
    host.show({ recoveryPending: true });
    const send = host.runningSend();
    if (send) {
      if (send.claimedChat === chatId) return;
      host.interruptSend(send, chatId);
      return;
    }
    const controller = host.takeWork(chatId, chatChanged);
    void this.run(chatId, round, controller, delay);
  }

  private async run(chatId: string, round: number, controller: AbortController, delay: number): Promise<void> {
    const host = this.host;
    const { signal } = controller;
    const outdated = () => signal.aborted || round !== this.generation;
    let runId: string | null = null;
    try {
      const load = host.pendingResult();
      if (load?.chatId === chatId) {
        await host.loadRunResult(chatId, load.runId);
        if (outdated()) return;
      }
      const journal = await recoverJournal(chatId, {
        signal,
        outdated,
        loadCompleted: async (completedRun) => {
          if (host.pendingResult()?.runId !== completedRun) await host.loadRunResult(chatId, completedRun);
        },
        queued: (visible) => {
          if (visible) notifyMessageQueueChanged(chatId);
          else host.raiseStopNotice();
        },
      });
      if (journal.next === 'outdated') return;
      const lost = journal.next === 'resend' ? journal.entry : null;
      const remembered = journal.next === 'follow' ? journal.entry : null;
      if (journal.next === 'follow') runId = journal.runId;
      const followed = (id: string) => {
        runId = id;
        host.following(chatId, id);
      };
      const callbacks = {
        onReconnecting: (reconnecting: boolean) => {
          if (!outdated()) host.show({ isReconnecting: reconnecting });
        },
        onProgress: host.progressHandler(chatId, () => !outdated()),
      };
      if (lost) {
        const result = await resumePendingSubmission({ chatId, entry: lost, signal, onAccepted: followed, ...callbacks });
        if (outdated()) return;
        if ('disposition' in result) {
          host.finishQueued(chatId, result);
          host.show({ recoveryPending: false });
          return;
        }
        if (!result.settled) return;
      } else {
        if (runId === null) {
          const active = await fetchActiveAgentRun(chatId, signal);
          if (outdated()) return;
          host.show({ error: null, isReconnecting: false });
          if (!active) {
            host.following(chatId, null);
            host.show({ turnChatId: null, recoveryPending: false });
            this.retries.reset();
            host.report(null);
            return;
          }
          runId = active.runId;
        }
        followed(runId);
        try {
          await followAgentRun({ chatId, runId, signal, ...callbacks });
        } catch (error) {
          if (remembered && error instanceof AgentRunTerminalError) settleJournalEntry(chatId, remembered.key);
          throw error;
        }
        if (remembered) settleJournalEntry(chatId, remembered.key);
      }
      await host.revealed();
      if (outdated()) return;
      const settledRun: string = runId ?? '';
      host.show({ turnChatId: null });
      host.report(null);
      if (this.isActiveChat(chatId)) void host.loadRunResult(chatId, settledRun);
      this.retries.reset();
      host.runEnded(chatId, settledRun);
      host.show({ recoveryPending: false });
    } catch (error) {
      if (outdated()) return;
      this.failed(error, chatId, runId, delay);
    } finally {
      if (round === this.generation) host.workEnded(controller);
    }
  }

  private isActiveChat(chatId: string): boolean {
    return this.host.isMounted() && chatId === this.host.activeChatId();
  }

  private failed(error: unknown, chatId: string, runId: string | null, delay: number): void {
    const host = this.host;
    const step = attachFailureStep(error, runId, this.retries.exhausted);
    if (step.error !== null) host.show({ error: step.error });
    host.show({ isReconnecting: step.reconnecting });
    if (step.cancelledWithEffects) host.show({ cancelledWithEffects: true });
    host.report(step.activity);
    if (step.loadsResult && runId !== null && this.isActiveChat(chatId)) void host.loadRunResult(chatId, runId, outcomeOf(error));
    if (step.then === 'run-ended' && runId !== null && error instanceof AgentRunTerminalError) {
      host.runEnded(chatId, runId, error);
      host.show({ turnChatId: null, recoveryPending: false });
    } else if (step.then === 'give-up') {
      host.show({ turnChatId: null, recoveryPending: false });
    } else {
      this.retries.schedule(delay, () => this.request());
    }
  }
}
