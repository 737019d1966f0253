// The live turn of an open chat: the optimistic message a send opens, the run's streamed parts
// applied to it, and what the end of the run leaves of it. It lives outside React; the view reads it
// as a store, so a streamed part reaches React once.
import type { RunSettledOutcome } from '../controller/AgentRunController';
import type { StreamPart } from '../runs/streamParts';
import { createStore, type ReadableStore } from '../runtime/store';
import {
  applyPartToLiveTurn,
  applyWorkspaceLiveTurnEvent,
  discardOptimisticTurn,
  freezeLiveTurnText,
  liveTurnHasReply,
  markLiveTurnStopped,
  type LiveTurn,
} from '../turns/liveTurn';
import { finishWorkTrace, nowIso, startWorkTrace, type WorkTrace } from '../turns/workTrace';

export interface LiveTurnStore extends ReadableStore<LiveTurn | null> {
  /** Opens the turn of a send (or clears it with null). */
  set: (turn: LiveTurn | null) => void;
  /** A part of the followed run. */
  applyPart: (part: StreamPart) => void;
  /** The turn's send failed before its run could report it. */
  fail: (message: string, fallbackKey: string | undefined) => void;
  /** The send was queued or refused: the optimistic turn opened for it (by its trace) goes. */
  dropOptimistic: (trace: WorkTrace) => void;
  /** The send's thread was created: the turn opened for it (by its trace) belongs to that chat. */
  moveToChat: (trace: WorkTrace, chatId: string) => void;
  /** The user's Stop: the reply so far shows whole and no more text is added. */
  freeze: () => void;
  /**
   * The run of `chatId` ended: a cancelled run leaves a stopped turn (a new one when none of this
   * chat shows), a failed one that already showed a reply waits for the stored transcript (project
   * view). Answers the turn as it is now, for `releaseAfterResult`.
   */
  settle: (chatId: string, outcome: RunSettledOutcome | undefined) => LiveTurn | null;
  /** The result of a run that was not cancelled is read: the turn it settled goes, unless a newer one replaced it. */
  releaseAfterResult: (settled: LiveTurn | null, outcome: RunSettledOutcome | undefined) => void;
  /** A turn awaiting its transcript goes once its chat is left or the reply is stored. */
  releaseAwaited: (chatId: string | null, replyStored: boolean) => void;
}

export interface LiveTurnStoreOptions {
  /**
   * The standalone view keeps one turn whatever its chat, and starts it again on every run's
   * "turn-started"; the project view's turn belongs to a chat of the project.
   */
  standalone: boolean;
}

export function createLiveTurnStore({ standalone }: LiveTurnStoreOptions): LiveTurnStore {
  const store = createStore<LiveTurn | null>(null);
  const update = (change: (turn: LiveTurn | null) => LiveTurn | null) => store.setState(change(store.getState()));
  const ownsTurn = (turn: LiveTurn | null, chatId: string): turn is LiveTurn => turn !== null && (standalone || turn.chatId === chatId);
  return {
    getState: store.getState,
    subscribe: store.subscribe,
    set: store.setState,
    applyPart: (part) => update((turn) => (standalone ? applyPartToLiveTurn(turn, part, true) : applyWorkspaceLiveTurnEvent(turn, part))),
    fail: (message, fallbackKey) =>
      update((turn) => applyPartToLiveTurn(turn, { type: 'turn-failed', turnKey: turn?.turnKey ?? fallbackKey ?? 'pending', message }, true)),
    dropOptimistic: (trace) => update((turn) => discardOptimisticTurn(turn, trace)),
    moveToChat: (trace, chatId) => update((turn) => (turn && turn.workTrace === trace ? { ...turn, chatId } : turn)),
    freeze: () => update(freezeLiveTurnText),
    settle(chatId, outcome) {
      const turn = store.getState();
      if (outcome?.status === 'cancelled') {
        const base = ownsTurn(turn, chatId) ? turn : { chatId, userText: '', workTrace: startWorkTrace(nowIso()), timeline: [] };
        store.setState(markLiveTurnStopped(base, outcome.hasExternalEffects === true));
      } else if (outcome?.status === 'failed' && !standalone && ownsTurn(turn, chatId) && liveTurnHasReply(turn)) {
        store.setState({
          ...turn,
          awaitingTranscript: true,
          failure: turn.failure ?? outcome.message,
          workTrace: finishWorkTrace(turn.workTrace, 'failed', nowIso()),
        });
      }
      return store.getState();
    },
    releaseAfterResult(settled, outcome) {
      if (outcome?.status === 'cancelled') return;
      update((turn) => {
        if (turn === null || turn.awaitingTranscript) return turn;
        const same = turn === settled || (turn.turnKey !== undefined && turn.turnKey === settled?.turnKey);
        return same ? null : turn;
      });
    },
    releaseAwaited(chatId, replyStored) {
      const turn = store.getState();
      if (turn?.awaitingTranscript && (turn.chatId !== chatId || replyStored)) store.setState(null);
    },
  };
}
