// What separates the two chat views, decided once from their kind. The conversation and its parts
// read these fields wherever the two views differ; no part is told the kind itself.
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
  /**
   * The view shows one chat for its life: its live turn names no chat, starts again on every run's
   * "turn-started" and stays whatever the chat; otherwise the turn belongs to a chat of the project.
   */
  oneLiveTurn: boolean;
  /** A read of the authorization again reads the agent's task with it. */
  readsTaskWithAuthorization: boolean;
  /** An approval shows as a part of the turn too, not only as the decision area. */
  approvalInTurn: boolean;
  /** A send while a run is being recovered goes without an optimistic turn of its own. */
  sendWaitsForRecovery: boolean;
  /** A task waiting for the user gets the turn's text before the turn goes. */
  handsTextToWaitingTask: boolean;
  /** A failed turn is always handed back to the caller (the composer takes back its text). */
  sendFailuresToCaller: boolean;
  /** The transcript is read again after a turn failed to start. */
  reloadsAfterFailedStart: boolean;
  /** Every send carries the annotation drafts, whatever its intent. */
  draftsWithEverySend: boolean;
  /** The chat's messages and settings are addressed under its project (when it has one). */
  addressedInProject: boolean;
  /** A failed load of the messages is tried again before it shows as failed. */
  transcriptRetries: boolean;
  /** A chat the server does not know shows its transcript as failed, or leaves the address. */
  missingChat: 'fails' | 'leaves-address';
  /** Retry of a failed load shows the transcript loading meanwhile. */
  retryShowsLoading: boolean;
  /** The model the user chose is the chat's own (a standalone chat), not its thread list's. */
  modelIsChatsOwn: boolean;
  /** A model change while another runs is refused with a text; otherwise one while a turn is sent is ignored too. */
  modelChanges: 'one-at-a-time' | 'while-idle';
  /** The texts of a failed change end with a full stop. */
  textsEndWithStop: boolean;
}

const projectMessages = ({ chatId, transcript, liveTurn, pendingSend, notSent, now }: ShownMessagesSource) =>
  projectShownMessages({ chatId, transcript, liveTurn, pendingSend, notSent, now });

const STANDALONE: ConversationMode = {
  kind: 'standalone',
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
  oneLiveTurn: true,
  readsTaskWithAuthorization: true,
  approvalInTurn: true,
  sendWaitsForRecovery: true,
  handsTextToWaitingTask: false,
  sendFailuresToCaller: true,
  reloadsAfterFailedStart: false,
  draftsWithEverySend: true,
  addressedInProject: false,
  transcriptRetries: false,
  missingChat: 'fails',
  retryShowsLoading: true,
  modelIsChatsOwn: true,
  modelChanges: 'one-at-a-time',
  textsEndWithStop: true,
  shownMessages: (source) => {
    const { chatId, transcript, liveTurn, firstSend, notSent, running, now } = source;
    return chatId ? standaloneShownMessages({ chatId, transcript, liveTurn, firstSend, notSent, running, now }) : projectMessages(source);
  },
};

const PROJECT: ConversationMode = {
  kind: 'project',
  runsInProject: true,
  threadFromCaller: true,
  transcriptReloads: ['turn-completed', 'turn-failed'],
  settleClearsPendingSend: false,
  settleNotifiesChatList: false,
  bindsProject: false,
  holdsFirstMessage: false,
  runningWhile: 'pending-send',
  storedSettingRefreshes: 'threads',
  oneLiveTurn: false,
  readsTaskWithAuthorization: false,
  approvalInTurn: false,
  sendWaitsForRecovery: false,
  handsTextToWaitingTask: true,
  sendFailuresToCaller: false,
  reloadsAfterFailedStart: true,
  draftsWithEverySend: false,
  addressedInProject: true,
  transcriptRetries: true,
  missingChat: 'leaves-address',
  retryShowsLoading: false,
  modelIsChatsOwn: false,
  modelChanges: 'while-idle',
  textsEndWithStop: false,
  shownMessages: projectMessages,
};

export function conversationMode(kind: ConversationKind): ConversationMode {
  return kind === 'standalone' ? STANDALONE : PROJECT;
}
