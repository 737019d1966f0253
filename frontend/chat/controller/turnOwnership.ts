// Who owns the view's turn, and the hand-overs between owners: nothing, the view's send, or an
// attach round. The owner's abort controller is the view's current work: a round takes the turn
// from the old owner, which is aborted; a send is given the turn only when it is free and aborts
// nothing; a stop or a view without a chat aborts the owner's work and follows no run; an owner
// that lost the turn ends without touching its successor's. Sends queued behind the followed run
// own no turn, but unmounting aborts them too. The chat an attach round interrupted a send for is
// noted, so that the send's end attaches to it again.
import type { SendAttempt } from './sendAttempts';

/** The view's send under way; it owns the turn until an attach round or a stop takes it. */
export interface ViewSend {
  controller: AbortController;
  claimedChat: string | null;
  attempt: SendAttempt | null;
  accepted: boolean;
  /** Stopped before the server answered: the run it starts is cancelled at once. */
  stopped: boolean;
}

export type TurnOwner = 'none' | 'send' | 'round';

export class TurnOwnership {
  /** The owner's work; null while nothing owns the turn. */
  private current: AbortController | null = null;
  /** The view's send until it ends, also after it lost the turn. */
  private send: ViewSend | null = null;
  private followedRun: string | null = null;
  private readonly queued = new Set<AbortController>();
  private queueing = false;
  private interruptedChat: string | null = null;

  get owner(): TurnOwner {
    if (this.current === null) return 'none';
    return this.send !== null && this.send.controller === this.current ? 'send' : 'round';
  }

  /** Whether something works on the view's turn. */
  get busy(): boolean {
    return this.current !== null;
  }

  /** The run the view follows, if any. */
  get followed(): string | null {
    return this.followedRun;
  }

  /** The send that still owns the turn; a send stopped or taken over is no longer the view's work. */
  get owningSend(): ViewSend | null {
    return this.owner === 'send' ? this.send : null;
  }

  /** The view's send under way, whether it owns the turn or not. */
  get runningSend(): ViewSend | null {
    return this.send;
  }

  /**
   * A send may start: behind a followed run when no other queued send is being submitted; else
   * when nothing owns the turn and no recovery is pending.
   */
  canSend(recoveryPending: boolean): boolean {
    if (this.followedRun !== null) return !this.queueing;
    return this.current === null && !recoveryPending;
  }

  /** A send made now goes to the queue of the followed run. */
  get sendQueues(): boolean {
    return this.followedRun !== null;
  }

  // --- Hand-overs ----------------------------------------------------------------------------------

  /**
   * The send takes the turn, which the view gives it when `canSend` allows. It aborts nothing: a
   * round that still owned the turn goes on to its end, where it settles the recovery it started.
   */
  takeForSend(send: ViewSend): void {
    this.current = send.controller;
    this.send = send;
  }

  /** An attach round takes the turn in place of any other; answers the round's controller. */
  takeForRound(): AbortController {
    this.current?.abort();
    const controller = new AbortController();
    this.current = controller;
    return controller;
  }

  /** A send submitted to the queue: it owns no turn, and no other queued send is submitted meanwhile. */
  queue(controller: AbortController): void {
    this.queueing = true;
    this.queued.add(controller);
  }

  /** The send's run was accepted: it is the run the view follows; a queued send's submission is over. */
  accepted(runId: string, controller: AbortController): void {
    this.followedRun = runId;
    if (this.queued.has(controller)) this.queueing = false;
  }

  /** The run is the one the view follows (null: none). */
  follow(runId: string | null): void {
    this.followedRun = runId;
  }

  /** The run ended: the view no longer follows it. */
  runEnded(runId: string): void {
    if (this.followedRun === runId) this.followedRun = null;
  }

  /**
   * The send ended; answers whether it still owned the turn, which is then free. A send that lost
   * the turn leaves its successor alone.
   */
  sendEnded(send: ViewSend): boolean {
    if (this.queued.delete(send.controller)) this.queueing = false;
    if (this.send === send) this.send = null;
    return this.release(send.controller);
  }

  /** The round's work ended; answers whether it still owned the turn, which is then free. */
  roundEnded(controller: AbortController): boolean {
    return this.release(controller);
  }

  /** The view has no chat: the owner's work is aborted and no run is followed. */
  drop(): void {
    this.current?.abort();
    this.current = null;
    this.followedRun = null;
  }

  /**
   * Stops without the server: the owner's work is aborted, no run is followed, and the view's send
   * is marked stopped (also one that lost the turn). Answers that send.
   */
  stop(): ViewSend | null {
    const send = this.send;
    if (send) send.stopped = true;
    this.drop();
    return send;
  }

  /** The view is gone: the owner's work and every queued send are aborted. */
  dispose(): void {
    this.current?.abort();
    for (const controller of this.queued) controller.abort();
  }

  // --- The interrupted chat ------------------------------------------------------------------------

  /**
   * An attach round for the chat interrupts the send that owns the turn; the send's end attaches
   * again. Without an owning send nothing is interrupted.
   */
  interrupt(chatId: string): void {
    const send = this.owningSend;
    if (!send) return;
    this.interruptedChat = chatId;
    send.controller.abort();
  }

  /** Whether a send was interrupted for the chat. */
  interruptedFor(chatId: string | null): boolean {
    return this.interruptedChat !== null && this.interruptedChat === chatId;
  }

  /** The interrupted send's chat is attached to again: the note is cleared. */
  clearInterrupted(): void {
    this.interruptedChat = null;
  }

  private release(controller: AbortController): boolean {
    if (this.current !== controller) return false;
    this.current = null;
    return true;
  }
}
