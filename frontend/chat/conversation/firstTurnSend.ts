// The first turn of a chat that a view sends on its own, outside React: the message the new-chat
// page handed over (standalone view) or the pending send of a thread just created (project view).
// Which chats have their first turn on its way is shared by every mounted view, so two views of one
// chat send it once. The conversation calls it as its inputs change; the two chat views differ by their mode.
import { subscribeGlobalWorkspaceEvents } from '../../platform/events';
import { isParkedSend } from '../controller/notSentMessages';
import { clearPendingSend, getPendingSend, setPendingSend, type PendingSend } from '../runs/pendingSends';
import { findJournalEntry } from '../runs/sendJournal';
import type { ConversationMode } from './conversationMode';
import { retryUntilDone } from './retryUntilDone';

/** The pause before the context is read again when clearing a delivered first send failed. */
const PENDING_SEND_CLEAR_RETRY_MS = 1_500;

/** The chats whose first turn is being sent, and the views following them. */
export interface FirstSendRegistry {
  has: (chatId: string) => boolean;
  mark: (chatId: string, inFlight: boolean) => void;
  subscribe: (listener: () => void) => () => void;
}

export function createFirstSendRegistry(): FirstSendRegistry {
  const inFlight = new Set<string>();
  const listeners = new Set<() => void>();
  return {
    has: (chatId) => inFlight.has(chatId),
    mark(chatId, sending) {
      if (sending) inFlight.add(chatId);
      else inFlight.delete(chatId);
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

/** The registry every view of the page shares. */
export const firstSendsInFlight = createFirstSendRegistry();

/**
 * Whether the server already settled the turn sent under the first turn's key: another view (or
 * this page before it was left) delivered it, and sending it again would start a second turn.
 */
export function wasDelivered(chatId: string, send: PendingSend): boolean {
  return findJournalEntry(chatId, send.key)?.isPending === false;
}

/** What a view knows when it decides on its chat's first turn. */
export interface FirstTurnFacts {
  /** The view's first message is its own to send (`holdsFirstMessage`, standalone view). */
  holdsFirstMessage: boolean;
  chatId: string | null;
  /** The view already submitted a turn (standalone view): its first message is no longer its own to send. */
  started: boolean;
  /** A run is being recovered or followed, or the annotation drafts are read back: the controller refuses a turn meanwhile. */
  waits: boolean;
  pendingSend: PendingSend | null;
  /** The standalone view's first message, fixed at mount. */
  initialFirstSend: PendingSend | null;
  replyShown: boolean;
  sending: boolean;
  /** A view of the chat is sending its first turn now. */
  inFlight: boolean;
  /** The send's start failed: it waits for the user's Retry, also after a reload. */
  parked: (send: PendingSend) => boolean;
  delivered: (send: PendingSend) => boolean;
}

export type FirstTurnAction = { type: 'send'; send: PendingSend } | { type: 'clear' } | null;

/**
 * Whether the view sends the chat's first turn now, and which; or clears a pending send the server
 * already settled (standalone view). The project view sends only while no reply shows and nothing
 * else is being sent, and leaves a delivered send to the clear after its reply.
 */
export function firstTurnAction(facts: FirstTurnFacts): FirstTurnAction {
  if (!facts.chatId || facts.waits || facts.inFlight) return null;
  if (facts.holdsFirstMessage) {
    if (facts.started) return null;
    const send = facts.pendingSend ?? facts.initialFirstSend;
    if (!send || facts.parked(send)) return null;
    return facts.delivered(send) ? { type: 'clear' } : { type: 'send', send };
  }
  const send = facts.pendingSend;
  if (!send || facts.replyShown || facts.sending || facts.delivered(send) || facts.parked(send)) return null;
  return { type: 'send', send };
}

/** Whether the view waits for the chat's first reply, which the organization's run announcements bring. */
export function isAwaitingFirstReply(view: {
  holdsFirstMessage: boolean;
  /** The standalone view: the transcript holds a reply of the agent. */
  storedReply: boolean;
  firstSend: PendingSend | null;
  inFlight: boolean;
  sending: boolean;
  pendingSend: PendingSend | null;
  replyShown: boolean;
}): boolean {
  return view.holdsFirstMessage ? !view.storedReply && (view.firstSend !== null || view.inFlight || view.sending) : view.pendingSend !== null && !view.replyShown;
}

/** The view's send of a turn, as the first turn uses it. */
export type FirstTurnSubmit = (
  content: string,
  options: Pick<PendingSend, 'files' | 'key' | 'mode' | 'planReview' | 'invokedSkill'> & { onAccepted: () => void; onQueued: () => void },
) => Promise<void>;

/** The view's facts the first turn is decided on; the pending send is read when the decision is made. */
export type FirstTurnView = Omit<FirstTurnFacts, 'holdsFirstMessage' | 'pendingSend' | 'inFlight' | 'parked' | 'delivered'>;

export interface FirstTurnSendOptions {
  /** Whether the view's first message is its own to send, or a thread's pending send. */
  mode: Pick<ConversationMode, 'holdsFirstMessage'>;
  /** Reads the agent's context of the chat; a replied pending send is cleared once it is read. */
  refreshContext: (chatId: string, signal: AbortSignal) => Promise<void>;
  registry?: FirstSendRegistry;
  /** The organization's run announcements; the bus waits for the listener's promise. */
  subscribeRunAnnouncements?: (listener: () => Promise<unknown>) => () => void;
  clearRetryMs?: number;
}

export interface FirstTurnSend {
  /** Sends the chat's first turn when it is due (marked in flight until it ends), or clears one already delivered. */
  sendIfDue: (view: FirstTurnView, submitTurn: FirstTurnSubmit, onDelivered: () => void) => void;
  /**
   * A pending send whose reply is stored is done (project view): the context is read, then it is
   * cleared, tried again until that succeeds. Answers the stop, or nothing when there is nothing to clear.
   */
  clearWhenReplied: (chatId: string | null, pendingSend: PendingSend | null, replyShown: boolean) => (() => void) | undefined;
  /** While the first reply is awaited, the run announcements call `reload`; answers the stop. */
  followRunAnnouncements: (chatId: string | null, awaits: boolean, reload: (chatId: string) => Promise<unknown>) => (() => void) | undefined;
}

function subscribeChatRuns(listener: () => Promise<unknown>): () => void {
  return subscribeGlobalWorkspaceEvents(['chat-runs'], listener, { isImmediate: false });
}

export function createFirstTurnSend(options: FirstTurnSendOptions): FirstTurnSend {
  const { refreshContext } = options;
  const { holdsFirstMessage } = options.mode;
  const registry = options.registry ?? firstSendsInFlight;
  const subscribeRunAnnouncements = options.subscribeRunAnnouncements ?? subscribeChatRuns;
  const clearRetryMs = options.clearRetryMs ?? PENDING_SEND_CLEAR_RETRY_MS;
  return {
    sendIfDue(view, submitTurn, onDelivered) {
      const { chatId } = view;
      const action = firstTurnAction({
        ...view,
        holdsFirstMessage,
        // Read now: another view may have stored or cleared it since this one rendered.
        pendingSend: chatId ? (getPendingSend(chatId) ?? null) : null,
        inFlight: chatId !== null && registry.has(chatId),
        parked: (send) => chatId !== null && isParkedSend(chatId, send.key),
        delivered: (send) => chatId !== null && wasDelivered(chatId, send),
      });
      if (!chatId || !action) return;
      if (action.type === 'clear') {
        clearPendingSend(chatId);
        return;
      }
      const { send } = action;
      if (holdsFirstMessage) setPendingSend(chatId, send);
      registry.mark(chatId, true);
      const { content, files, key, mode, planReview, invokedSkill } = send;
      void submitTurn(content, { files, key, mode, planReview, invokedSkill, onAccepted: onDelivered, onQueued: onDelivered })
        .catch(() => undefined)
        .finally(() => registry.mark(chatId, false));
    },
    clearWhenReplied(chatId, pendingSend, replyShown) {
      if (holdsFirstMessage || !chatId || !pendingSend || !replyShown) return undefined;
      const controller = new AbortController();
      const clear = async (signal: AbortSignal) => {
        await refreshContext(chatId, signal);
        clearPendingSend(chatId);
      };
      void retryUntilDone(clear, clearRetryMs, controller.signal);
      return () => controller.abort();
    },
    followRunAnnouncements(chatId, awaits, reload) {
      if (!chatId || !awaits) return undefined;
      return subscribeRunAnnouncements(() => reload(chatId));
    },
  };
}
