// A live turn driven by a script instead of a run's stream: the same stream parts the run
// controller would apply, fed to the same reducer. The turn lives outside React and is committed
// to its views at most once per animation frame, however fast the parts arrive.
import { createStore } from '../../../chat/runtime/store';
import type { LiveTurn } from '../../../chat/turns/liveTurn';
import { RICH_REPLY_TEXT, RICH_TOOL_PARTS } from '../../../testing/richReply';
import { applyParts, newLiveTurn } from './threadFixtures';

const TURN_KEY = 'live-key';

export interface ScriptedLiveTurn {
  /** The turn as last committed, or null. */
  getTurn: () => LiveTurn | null;
  subscribe: (listener: () => void) => () => void;
  start: (userText: string) => void;
  apply: (parts: readonly Record<string, unknown>[]) => void;
  /** Replaces the turn with what `change` makes of it. */
  update: (change: (turn: LiveTurn) => LiveTurn) => void;
  /** Drops the turn (it was stored or abandoned). */
  clear: () => void;
  /** Holds the script where it stands (a screenshot of a turn in the middle of its answer). */
  hold: () => void;
  release: () => void;
  /** Resolves at once, or when a hold is released. */
  whenReleased: () => Promise<void>;
}

export function createScriptedLiveTurn(): ScriptedLiveTurn {
  let current: LiveTurn | null = null;
  const committed = createStore<LiveTurn | null>(null);
  let frame: number | null = null;
  let held: { promise: Promise<void>; release: () => void } | null = null;
  const commit = () => {
    frame = null;
    committed.setState(current);
  };
  const schedule = () => {
    frame ??= requestAnimationFrame(commit);
  };
  return {
    getTurn: committed.getState,
    subscribe: committed.subscribe,
    start(userText) {
      current = applyParts(newLiveTurn(userText), [{ type: 'turn-started', turnKey: TURN_KEY, chatId: 'dev-chat', acceptedAt: new Date().toISOString() }]);
      current = { ...current, userText };
      schedule();
    },
    apply(parts) {
      if (current === null) return;
      current = applyParts(current, parts);
      schedule();
    },
    update(change) {
      if (current === null) return;
      current = change(current);
      schedule();
    },
    clear() {
      current = null;
      schedule();
    },
    hold() {
      if (held) return;
      let release: () => void = () => undefined;
      const promise = new Promise<void>((resolve) => (release = resolve));
      held = { promise, release };
    },
    release() {
      held?.release();
      held = null;
    },
    whenReleased: () => held?.promise ?? Promise.resolve(),
  };
}

const NARRATIVE = 'Reading the March ledger and the bank statement, then matching their lines.';
const ANSWER =
  'The ledger and the bank statement agree on 412 of 418 lines. Four card settlements were booked a day late, ' +
  'one vendor payment of 1,250.00 appears twice, and one bank fee of 18.40 is not in the ledger yet. ' +
  'Shall I draft the adjusting entries?';

export interface ScriptStep {
  afterMs: number;
  parts: Record<string, unknown>[];
}

/** The steps of a short answer: a narrative, two tools, then the reply word by word. */
export function answerScript(): ScriptStep[] {
  const steps: ScriptStep[] = [
    { afterMs: 300, parts: [{ type: 'native-narrative', turnKey: TURN_KEY, source: 'anthropic-updates', blockId: 'n1', offset: 0, delta: NARRATIVE }] },
    { afterMs: 400, parts: [{ type: 'tool-started', toolCallId: 't1', toolName: 'read_document', label: 'Reading document pages' }] },
    { afterMs: 900, parts: [{ type: 'tool-completed', toolCallId: 't1', toolName: 'read_document', label: 'Document pages read', summary: 'Read 6 pages.' }] },
    { afterMs: 200, parts: [{ type: 'tool-started', toolCallId: 't2', toolName: 'search_document', label: 'Searching the document' }] },
    { afterMs: 900, parts: [{ type: 'tool-completed', toolCallId: 't2', toolName: 'search_document', label: 'Document searched', summary: '6 differences.' }] },
  ];
  for (const word of ANSWER.split(/(?<= )/)) steps.push({ afterMs: 45, parts: [{ type: 'text-delta', delta: word }] });
  return steps;
}

/** The reply text in word-sized deltas. */
export function replyScript(reply: string, pauseMs = 25): ScriptStep[] {
  return reply.split(/(?<=[ \n])/).map((word) => ({ afterMs: pauseMs, parts: [{ type: 'text-delta', delta: word }] }));
}

/** The steps of a rich answer: tool calls with each kind of response and failure, then a reply of every content kind. */
export function richAnswerScript(): ScriptStep[] {
  return [...RICH_TOOL_PARTS.map((part) => ({ afterMs: 60, parts: [part] })), ...replyScript(RICH_REPLY_TEXT)];
}

/** Plays the steps on the turn; resolves when done or when `signal` aborts. */
export async function playScript(turn: ScriptedLiveTurn, steps: readonly ScriptStep[], signal: AbortSignal): Promise<boolean> {
  for (const step of steps) {
    await new Promise((resolve) => setTimeout(resolve, step.afterMs));
    await turn.whenReleased();
    if (signal.aborted) return false;
    turn.apply(step.parts.map((part) => ({ turnKey: TURN_KEY, ...part })));
  }
  return true;
}

/** The closing part of a run. */
export function completionPart(): Record<string, unknown> {
  return { type: 'turn-completed', turnKey: TURN_KEY };
}
