// Stopping the chat's run: one cancel at a time, the run looked up when the controller follows
// none, a run that no stream follows attached to so that its end arrives, and the failure toast
// while the stop still concerns what the view shows.
import { fixedTexts, toast } from '../../platform';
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
  /** The server says the run is over. */
  runStopped(runId: string): void;
  showPending(pending: boolean): void;
}

/** Answers of the cancel request that mean the run is over. */
const OVER = new Set(['cancelled', 'completed', 'failed']);

export class RunCancellation {
  /** The cancel under way; its runId is empty while the chat's run is being looked up. */
  private pending: { runId: string; chatId: string } | null = null;

  constructor(private readonly host: CancellationHost) {}

  cancel = async (): Promise<void> => {
    const host = this.host;
    host.revealAllNow();
    if (this.pending && this.pending.runId !== '' && this.pending.runId === host.activeRunId()) return;
    const chatId = host.activeChatId();
    let runId = host.activeRunId();
    if (runId !== null) {
      await this.cancelRun(runId, chatId ?? '', true);
      return;
    }
    if (!chatId) {
      host.stopLocally();
      return;
    }
    if (this.pending?.runId === '') return;
    this.pending = { runId: '', chatId };
    host.showPending(true);
    try {
      const active = await fetchActiveAgentRun(chatId);
      if (!active) {
        host.stopLocally();
        return;
      }
      runId = active.runId;
    } catch {
      this.failed(chatId, null, false);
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
    if (this.pending?.runId !== runId) return;
    this.pending = null;
    this.host.showPending(false);
  }

  /** The chat has no working run: a cancel of one of its runs is over. */
  chatIdle(chatId: string): void {
    if (this.pending && this.pending.runId !== '' && this.pending.chatId === chatId) this.runEnded(this.pending.runId);
  }

  /** Forgets the cancel under way; the caller shows the change. */
  forget(): void {
    this.pending = null;
  }

  private async cancelRun(runId: string, chatId: string, followed: boolean): Promise<void> {
    const host = this.host;
    this.pending = { runId, chatId };
    host.showPending(chatId === host.activeChatId());
    try {
      const answer = await cancelAgentRun(runId);
      if (OVER.has(answer.status)) host.runStopped(runId);
      // The cancellation is on its way: the terminal event comes on the run's stream, which is
      // attached to while the view shows the run's chat.
      else if (!followed && host.isMounted() && chatId === host.activeChatId()) host.attach();
    } catch {
      this.failed(chatId, runId, followed);
    }
  }

  private failed(chatId: string, runId: string | null, followed: boolean): void {
    const host = this.host;
    this.pending = null;
    host.showPending(false);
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
