// What separates the two chat views, decided once from their kind. The parts and the hook read
// these fields where the two views follow one rule with two values; where they do different work,
// the parts are told `standalone` and keep the two ways apart themselves.
import type { ChatMessage } from '../messages/chatMessage';
import type { PendingSend } from '../runs/pendingSends';
import type { StreamPart } from '../runs/streamParts';
import type { LiveTurn } from '../turns/liveTurn';
import { projectShownMessages, standaloneShownMessages, type Transcript } from './shownMessages';

export type ConversationKind = 'standalone' | 'project';

/** What the view shows its messages from. */
export interface ShownMessagesSource {
  chatId: string | null;
  transcript: Transcript;
  liveTurn: LiveTurn | null;
  /** The view's first message while it is its own to send (standalone view). */
  firstSend: PendingSend | null;
  /** The chat's pending send (project view). */
  pendingSend: PendingSend | null;
  notSent: ChatMessage | null;
  running: boolean;
  now: string;
}

export interface ConversationMode {
  kind: ConversationKind;
  standalone: boolean;
  /** The runs belong to the view's project: the run controller is given it. */
  runsInProject: boolean;
  /** The thread of a first turn is created by the caller (`ensureThread`); otherwise the chat exists already. */
  threadFromCaller: boolean;
  /** The stream events after which the shown chat's transcript is loaded again. */
  transcriptReloads: readonly StreamPart['type'][];
  /** A settled run clears its chat's pending send. */
  settleClearsPendingSend: boolean;
  /** A settled run of the chat shown tells the chat list, once its result is read. */
  settleNotifiesChatList: boolean;
  /** The agent may bind the chat to a project: the binding is held until the run ends. */
  bindsProject: boolean;
  /** The view's first message, fixed at mount, is its own to send until a turn is submitted. */
  holdsFirstMessage: boolean;
  /** Besides the run, what keeps the view running: its first send in flight, or a pending send awaiting its reply. */
  runningWhile: 'first-send' | 'pending-send';
  /** What a stored model, effort or permission level brings up to date: the chat list, or the project's threads. */
  storedSettingRefreshes: 'chat-list' | 'threads';
  /** The messages the view shows. */
  shownMessages: (source: ShownMessagesSource) => ChatMessage[];
}

const projectMessages = ({ chatId, transcript, liveTurn, pendingSend, notSent, now }: ShownMessagesSource) =>
  projectShownMessages({ chatId, transcript, liveTurn, pendingSend, notSent, now });

const STANDALONE: ConversationMode = {
  kind: 'standalone',
  standalone: true,
  runsInProject: false,
  threadFromCaller: false,
  // Every run of the chat starts its live turn again, and its transcript with it.
  transcriptReloads: ['turn-started', 'turn-completed', 'turn-failed'],
  settleClearsPendingSend: true,
  settleNotifiesChatList: true,
  bindsProject: true,
  holdsFirstMessage: true,
  runningWhile: 'first-send',
  storedSettingRefreshes: 'chat-list',
  shownMessages: (source) => {
    const { chatId, transcript, liveTurn, firstSend, notSent, running, now } = source;
    return chatId ? standaloneShownMessages({ chatId, transcript, liveTurn, firstSend, notSent, running, now }) : projectMessages(source);
  },
};

const PROJECT: ConversationMode = {
  kind: 'project',
  standalone: false,
  runsInProject: true,
  threadFromCaller: true,
  transcriptReloads: ['turn-completed', 'turn-failed'],
  settleClearsPendingSend: false,
  settleNotifiesChatList: false,
  bindsProject: false,
  holdsFirstMessage: false,
  runningWhile: 'pending-send',
  storedSettingRefreshes: 'threads',
  shownMessages: projectMessages,
};

export function conversationMode(kind: ConversationKind): ConversationMode {
  return kind === 'standalone' ? STANDALONE : PROJECT;
}
