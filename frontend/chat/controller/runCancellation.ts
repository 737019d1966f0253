// Stopping the chat's run: one cancel at a time, the run looked up when the controller follows
// none, a run that no stream follows attached to so that its end arrives, and the failure toast
// while the stop still concerns what the view shows.
import { fixedTexts } from '../../platform/i18n';
import { toast } from '../../platform/ui';
import { cancelAgentRun, fetchActiveAgentRun } from '../runs/agentRunApi';

/** What a stop needs of the run controller. */
export interface CancellationHost {
  activeRunId(): string | null;
  activeChatId(): string | null;
  isMounted(): boolean;
  /** Shows what was received at once, so that a held completion need not wait for it. */
  revealAllNow(): void;
  /** Ends the current work without the server. */
  stopLocally(): void;
  /** Attaches to the chat's run, so that its stream delivers the end. */
  attach(): void;
  /** The server says the run of the chat is over. */
  runStopped(runId: string, chatId: string): void;
  showPending(pending: boolean): void;
}

/** Answers of the cancel request that mean the run is over. */
const OVER = new Set(['cancelled', 'completed', 'failed']);

interface PendingCancel {
  /** Empty while the chat's run is being looked up. */
  runId: string;
  chatId: string;
}

export class RunCancellation {
  /** The cancels under way, one per chat: a stop in one chat leaves another chat's stop alone. */
  private readonly pending = new Map<string, PendingCancel>();

  constructor(private readonly host: CancellationHost) {}

  cancel = async (): Promise<void> => {
    const host = this.host;
    host.revealAllNow();
    const chatId = host.activeChatId();
    let runId = host.activeRunId();
    if (runId !== null && this.findRun(runId)) return;
    if (runId !== null) {
      await this.cancelRun(runId, chatId ?? '', true);
      return;
    }
    if (!chatId) {
      this.stopLocally(null);
      return;
    }
    if (this.pending.get(chatId)?.runId === '') return;
    const lookUp: PendingCancel = { runId: '', chatId };
    this.pending.set(chatId, lookUp);
    host.showPending(true);
    try {
      const active = await fetchActiveAgentRun(chatId);
      if (!active) {
        // The chat has nothing to stop on the server; its local work ends only while the view still
        // shows it, as the view's work is another chat's once it moved on.
        if (host.isMounted() && chatId === host.activeChatId()) this.stopLocally(chatId);
        else this.settle(lookUp);
        return;
      }
      runId = active.runId;
    } catch {
      this.failed(lookUp, false);
      return;
    }
    await this.cancelRun(runId, chatId, false);
  };

  /**
   * Cancels a run that no stream of this controller follows: one the server accepted after a
   * local stop. Its end comes through an attach.
   */
  cancelUnfollowed(runId: string, chatId: string): Promise<void> {
    return this.cancelRun(runId, chatId, false);
  }

  /** The run ended: a cancel of it is over. */
  runEnded(runId: string): void {
    const ended = this.findRun(runId);
    if (ended) this.settle(ended);
  }

  /** The chat has no working run: a cancel of one of its runs is over. */
  chatIdle(chatId: string): void {
    const cancel = this.pending.get(chatId);
    if (cancel && cancel.runId !== '') this.settle(cancel);
  }

  /** Ends the current work without the server: the chat's cancels are over, another chat's stay. */
  private stopLocally(chatId: string | null): void {
    if (chatId !== null) this.pending.delete(chatId);
    this.host.stopLocally();
    this.showShownChat();
  }

  private findRun(runId: string): PendingCancel | undefined {
    for (const cancel of this.pending.values()) if (cancel.runId === runId) return cancel;
    return undefined;
  }

  /** The cancel is over; a newer cancel of its chat stays. */
  private settle(cancel: PendingCancel): void {
    if (this.pending.get(cancel.chatId) !== cancel) return;
    this.pending.delete(cancel.chatId);
    this.showShownChat();
  }

  /** Shows whether the chat the view shows has a cancel under way; also when the view moves to another chat. */
  showShownChat(): void {
    const shown = this.host.activeChatId();
    this.host.showPending(shown !== null && this.pending.has(shown));
  }

  private async cancelRun(runId: string, chatId: string, followed: boolean): Promise<void> {
    const host = this.host;
    const cancel: PendingCancel = { runId, chatId };
    this.pending.set(chatId, cancel);
    this.showShownChat();
    try {
      const answer = await cancelAgentRun(runId);
      if (OVER.has(answer.status)) host.runStopped(runId, chatId);
      // The cancellation is on its way: the terminal event comes on the run's stream, which is
      // attached to while the view shows the run's chat.
      else if (!followed && host.isMounted() && chatId === host.activeChatId()) host.attach();
    } catch {
      this.failed(cancel, followed);
    }
  }

  private failed(cancel: PendingCancel, followed: boolean): void {
    const host = this.host;
    const { chatId } = cancel;
    const runId = cancel.runId === '' ? null : cancel.runId;
    this.settle(cancel);
    if (!host.isMounted() || chatId !== host.activeChatId()) return;
    // A followed run that has ended or given way to another needs no second stop; a run that was
    // looked up is not followed, so only another followed run makes its stop moot.
    const active = host.activeRunId();
    if (runId !== null && (followed ? runId !== active : active !== null && active !== runId)) return;
    const t = fixedTexts('common');
    toast.error(t('chatCancellation.failed'), t('chatCancellation.retry'), {
      label: t('chatCancellation.retryAction'),
      onClick: () => void this.cancel(),
    });
  }
}
