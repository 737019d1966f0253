// The run controller's side of a chat view, outside React: what a settled run does (the live turn
// settled, the run's result read, the live turn released after it), where each streamed part goes
// (the agent's context first, then the live turn, then the transcript again on the mode's turn
// events), the client actions (a binding of the chat to a project held until the run ends), the
// following of a run that started while the view was idle, and the flags the view derives from the
// run. The conversation passes the callbacks to the run controller; the two views differ by their mode.
import type { AgentRunState, RunSettledOutcome } from '../controller/AgentRunController';
import { WorkingRunAttach, type WorkingRunView } from '../controller/workingRunAttach';
import type { PendingSend } from '../runs/pendingSends';
import type { ClientAction, StreamPart } from '../runs/streamParts';
import type { LiveTurnStore } from './liveTurnStore';
import type { ConversationMode } from './conversationMode';
import { isProjectChatRunning } from './projectRunning';

export interface ConversationRunOptions {
  mode: ConversationMode;
  liveTurns: Pick<LiveTurnStore, 'settle' | 'releaseAfterResult' | 'applyPart'>;
  /** Takes the parts of the agent's context and tasks; answers whether the part was its own. */
  applyCorePart: (part: StreamPart) => boolean;
  loadTranscript: (chatId: string) => Promise<void>;
  loadRunResult: (chatId: string, runId: string, signal: AbortSignal) => Promise<void>;
  clearPendingSend: (chatId: string) => void;
  /** Tells the chat list that the shown chat changed, once its result replaced the live turn. */
  notifyChatsChanged: () => void;
}

/** What the view hands on: the client actions it acts on and the move to a project the agent bound the chat to. */
export interface RunView {
  onClientAction?: (action: ClientAction) => void;
  onBound?: (projectId: string) => void;
}

export interface ConversationRun {
  /** The chat the view shows (null: none). */
  setActiveChat: (chatId: string | null) => void;
  setView: (view: RunView) => void;
  /** The view went: no chat is shown any more. */
  detach: () => void;
  /** A run of `chatId` ended; resolves once its result is read (or the read was aborted). */
  settleRun: (chatId: string, runId: string, outcome: RunSettledOutcome | undefined, signal: AbortSignal) => Promise<void>;
  onProgress: (part: StreamPart) => void;
  onClientAction: (action: ClientAction) => void;
  /** The controller's sending flag: a binding held for the run goes once sending stops. */
  setSending: (sending: boolean) => void;
  /** Whether to attach to the working run now: once per chat and run, while the controller neither sends, recovers nor follows it. */
  shouldFollow: (view: WorkingRunView) => boolean;
}

export function createConversationRun(options: ConversationRunOptions): ConversationRun {
  const { mode, liveTurns } = options;
  // Undefined once the view went: no chat matches it.
  let activeChat: string | null | undefined = null;
  let view: RunView = {};
  let pendingBinding: string | null = null;
  let sending: boolean | null = null;
  const working = new WorkingRunAttach();

  const handOverBinding = () => {
    if (pendingBinding === null) return;
    const project = pendingBinding;
    pendingBinding = null;
    view.onBound?.(project);
  };

  return {
    setActiveChat(chatId) {
      activeChat = chatId;
    },
    setView(next) {
      view = next;
    },
    detach() {
      activeChat = undefined;
    },
    async settleRun(chatId, runId, outcome, signal) {
      if (mode.settleClearsPendingSend) options.clearPendingSend(chatId);
      const turnAtSettle = liveTurns.settle(chatId, outcome);
      await options.loadRunResult(chatId, runId, signal);
      if (signal.aborted) return;
      liveTurns.releaseAfterResult(turnAtSettle, outcome);
      if (mode.settleNotifiesChatList && activeChat === chatId) options.notifyChatsChanged();
      if (mode.bindsProject) handOverBinding();
    },
    onProgress(part) {
      const chatId = activeChat;
      if (options.applyCorePart(part)) return;
      liveTurns.applyPart(part);
      if (chatId && mode.transcriptReloads.includes(part.type)) void options.loadTranscript(chatId).catch(() => undefined);
    },
    onClientAction(action) {
      if (mode.bindsProject && action.type === 'bind_chat_to_project') {
        pendingBinding = action.projectId;
        return;
      }
      view.onClientAction?.(action);
    },
    setSending(next) {
      const stopped = !next && sending !== false;
      sending = next;
      if (stopped && mode.bindsProject) handOverBinding();
    },
    shouldFollow: (followView) => working.shouldAttach(followView),
  };
}

export interface RunFlagsInput {
  run: Pick<AgentRunState, 'enviando' | 'recoveryPending' | 'turnChatId' | 'error'>;
  chatId: string | null;
  pendingSend: PendingSend | null;
  /** The stored transcript shows a reply after the user's last message. */
  replyShown: boolean;
  firstSendInFlight: boolean;
  /** Whether the chat's send of `key` waits for the user's Retry after its start failed. */
  isParkedSend: (chatId: string, key: string) => boolean;
}

export interface RunFlags {
  /** The run of the shown chat (or of a thread about to be created) is sending or being recovered. */
  busy: boolean;
  /** The run's error, when it concerns the shown chat. */
  turnError: string | null;
  /** The view shows its chat working: the working state, Stop, the decisions' "working". */
  running: boolean;
}

export function runFlags(mode: ConversationMode, input: RunFlagsInput): RunFlags {
  const { run, chatId, pendingSend } = input;
  const ownTurn = run.turnChatId === chatId || run.turnChatId === null;
  const busy = ownTurn && (run.enviando || run.recoveryPending);
  const turnError = run.error !== null && ownTurn ? run.error : null;
  const running =
    mode.runningWhile === 'first-send'
      ? run.error === null && (run.enviando || run.recoveryPending || input.firstSendInFlight)
      : isProjectChatRunning({
          busy,
          turnError,
          hasPendingSend: pendingSend !== null,
          replyShown: input.replyShown,
          pendingSendParked: pendingSend !== null && chatId !== null && input.isParkedSend(chatId, pendingSend.key),
        });
  return { busy, turnError, running };
}
