// The live turn of an open chat: the optimistic message a send opens, the run's streamed parts
// applied to it, and what the end of the run leaves of it. It lives outside React. The view reads
// two things of it: its frame (what places the turn among the shown messages), which changes a few
// times a turn, and the record of the reply in progress, which the thread runtime follows part by
// part; so a streamed part reaches React once, in the reply's row.
import type { RunSettledOutcome } from '../controller/AgentRunController';
import type { ChatMessage } from '../messages/chatMessage';
import { liveAssistantMessage } from '../messages/transcriptMerge';
import type { StreamPart } from '../runs/streamParts';
import { createStore, type ReadableStore } from '../runtime/store';
import type { ConversationMode } from './conversationMode';
import {
  applyPartToLiveTurn,
  applyWorkspaceLiveTurnEvent,
  discardOptimisticTurn,
  freezeLiveTurnText,
  liveTurnHasReply,
  markLiveTurnStopped,
  type LiveTurn,
} from '../turns/liveTurn';
import { finishWorkTrace, nowIso, startWorkTrace, workTraceHasContent, type WorkTrace } from '../turns/workTrace';

export interface LiveTurnStore extends ReadableStore<LiveTurn | null> {
  /**
   * The turn as the list of shown messages needs it: the same object until a field that places the
   * turn changes (its chat, the user's message, its start and acceptance, whether it shows a reply,
   * whether it awaits the transcript), so streamed text does not tell its readers.
   */
  frame: ReadableStore<LiveTurn | null>;
  /** The assistant record of the turn as it streams (null without a turn), for the thread runtime. */
  assistantMessage: ReadableStore<ChatMessage | null>;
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
   * chat shows), a failed one that already showed a reply keeps it, failed, until the stored
   * transcript holds the reply. Answers the turn as it is now, for `releaseAfterResult`.
   */
  settle: (chatId: string, outcome: RunSettledOutcome | undefined) => LiveTurn | null;
  /** The result of a run that was not cancelled is read: the turn it settled goes, unless a newer one replaced it. */
  releaseAfterResult: (settled: LiveTurn | null, outcome: RunSettledOutcome | undefined) => void;
  /** A turn awaiting its transcript goes once the reply is stored, or (project view) its chat is left. */
  releaseAwaited: (chatId: string | null, replyStored: boolean) => void;
}

export interface LiveTurnStoreOptions {
  /** Whether the view keeps one turn whatever its chat (`oneLiveTurn`). */
  mode: Pick<ConversationMode, 'oneLiveTurn'>;
}

/** Whether two turns take the same place among the shown messages. */
export function sameLiveTurnFrame(a: LiveTurn | null, b: LiveTurn | null): boolean {
  if (a === b) return true;
  if (a === null || b === null) return false;
  return (
    a.chatId === b.chatId &&
    a.userText === b.userText &&
    a.invokedSkill === b.invokedSkill &&
    a.attachments === b.attachments &&
    a.annotations === b.annotations &&
    a.annotationPreview === b.annotationPreview &&
    a.workTrace.startedAt === b.workTrace.startedAt &&
    a.acceptedAt === b.acceptedAt &&
    a.awaitingTranscript === b.awaitingTranscript &&
    a.replacesFailedTurn === b.replacesFailedTurn &&
    // The transcript merge reads both: a stored reply is the live one's copy only once the live
    // turn has words, so the first words after a tool step change the frame too.
    liveTurnHasReply(a) === liveTurnHasReply(b) &&
    workTraceHasContent(a.workTrace) === workTraceHasContent(b.workTrace)
  );
}

/** A store of a value derived from `source`, whose readers are told only when the value changes. */
function derivedStore<S, T>(source: ReadableStore<S>, derive: (state: S, previous: T) => T, initial: T): ReadableStore<T> {
  let value = initial;
  const read = () => (value = derive(source.getState(), value));
  return {
    getState: read,
    subscribe(listener) {
      let seen = read();
      return source.subscribe(() => {
        const next = read();
        if (Object.is(next, seen)) return;
        seen = next;
        listener();
      });
    },
  };
}

export function createLiveTurnStore({ mode }: LiveTurnStoreOptions): LiveTurnStore {
  const { oneLiveTurn } = mode;
  const store = createStore<LiveTurn | null>(null);
  const frame = derivedStore<LiveTurn | null, LiveTurn | null>(store, (turn, previous) => (sameLiveTurnFrame(previous, turn) ? previous : turn), null);
  let assistantOf: { turn: LiveTurn; message: ChatMessage } | null = null;
  const assistantMessage = derivedStore<LiveTurn | null, ChatMessage | null>(
    store,
    (turn) => {
      if (turn === null) return null;
      if (assistantOf?.turn !== turn) assistantOf = { turn, message: liveAssistantMessage(turn) };
      return assistantOf.message;
    },
    null,
  );
  const update = (change: (turn: LiveTurn | null) => LiveTurn | null) => store.setState(change(store.getState()));
  const ownsTurn = (turn: LiveTurn | null, chatId: string): turn is LiveTurn => turn !== null && (oneLiveTurn || turn.chatId === chatId);
  return {
    getState: store.getState,
    subscribe: store.subscribe,
    frame,
    assistantMessage,
    set: store.setState,
    applyPart: (part) => update((turn) => (oneLiveTurn ? applyPartToLiveTurn(turn, part, true) : applyWorkspaceLiveTurnEvent(turn, part))),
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
      } else if (outcome?.status === 'failed' && ownsTurn(turn, chatId) && liveTurnHasReply(turn)) {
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
      // One turn of the view names no chat: the view shows one chat for its whole life.
      const left = !oneLiveTurn && turn?.chatId !== chatId;
      if (turn?.awaitingTranscript && (left || replyStored)) store.setState(null);
    },
  };
}
