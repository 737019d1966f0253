// The agent's context of an open chat outside React: what the agent holds about the chat (its plan,
// task, authorization and permission level), the reads that bring them, the task commands and the
// decision answers with their busy states. A part of the conversation (`createConversation`); the
// two chat views differ by their mode.
import { apiRoute } from '../../platform/api';
import { createLatestLoad } from '../../platform/cache';
import type { ResultRefreshRecovery } from '../controller/resultRefreshRecovery';
import { readAgentTask, runTaskCommand, type AgentTask, type TaskCommandDeps, type TaskCommandOutcome } from '../decisions/agentTask';
import type { DecisionSendOutcome } from '../decisions/useDecisionDockController';
import type { StreamPart } from '../runs/streamParts';
import { patched, createStore, type ReadableStore } from '../runtime/store';
import { AgentContextReadError, type AgentContextEndpoint } from '../sessions/agentContextReadError';
import { ChatRequestError, readAnswer, sendChatRequest } from '../sessions/chatRequest';
import { INITIAL_AUTONOMY, type AutonomySettings } from './autonomySettings';
import type { ConversationMode } from './conversationMode';
import { decisionSendOutcome, type DecisionSendCallbacks } from './decisionSendOutcome';
import { refreshPlan } from './planRefresh';

/** Reads one record of the agent's context of a chat (null when the answer holds none). */
export type ContextReader = (chatId: string, endpoint: AgentContextEndpoint, signal: AbortSignal) => Promise<unknown>;

export interface ConversationCoreOptions {
  /** Whether the task is read with the authorization, and an approval shows as a part of the turn. */
  mode: Pick<ConversationMode, 'readsTaskWithAuthorization' | 'approvalInTurn'>;
  readContext?: ContextReader;
  runTaskCommand?: typeof runTaskCommand;
  post?: TaskCommandDeps['post'];
}

export interface ConversationCoreState {
  /** The chat the context below belongs to; the view shows none of it for another chat. */
  chatId: string | null;
  plan: unknown;
  task: unknown;
  authorization: unknown;
  autonomy: AutonomySettings;
  /** A task command (the user's text handed to a waiting task) is between its start and its outcome. */
  taskBusy: boolean;
  taskError: Exclude<TaskCommandOutcome, 'done'> | null;
}

/** Sends a turn of the view; a decision answer goes out through it under its own key. */
export type TurnSender = (content: string, options: { key: string; rethrow: true; skipTaskInput: true } & DecisionSendCallbacks) => Promise<void>;

export interface ChatConversationCore extends ReadableStore<ConversationCoreState> {
  /** The chat the view shows (null: none): what the core held of another chat goes, and its answers are dropped. */
  setActiveChat: (chatId: string | null) => void;
  /** The view went: answers still in flight are dropped, what is shown stays. */
  detach: () => void;
  /** The run's result refresh recovery, which the plan reads after a change go through. */
  setRecovery: (recover: ResultRefreshRecovery['recover'] | null) => void;
  readAuthorization: (chatId: string, signal: AbortSignal) => Promise<unknown>;
  readTask: (chatId: string, signal: AbortSignal) => Promise<void>;
  readPlan: (chatId: string, signal: AbortSignal) => Promise<void>;
  /** Reads the authorization again (the standalone view also the task); answers it, or rejects when a read fails. */
  reloadAuthorization: (chatId: string, signal: AbortSignal) => Promise<unknown>;
  /** Reads the authorization, autonomy, task and plan; rejects when one read fails. */
  refreshContext: (chatId: string, signal: AbortSignal) => Promise<void>;
  /**
   * A part of the followed run that changes the context. Answers whether the turn's own parts are
   * done with it (the project view shows an approval only as the decision area).
   */
  applyPart: (part: StreamPart) => boolean;
  replacePlan: (plan: unknown) => void;
  /** An authorization from elsewhere (a schedule's renewed authority) wins over a read still in flight. */
  replaceAuthorization: (authorization: unknown) => void;
  /** A permission level chosen before the chat exists, or answered by its update. */
  updateAutonomy: (value: unknown) => void;
  /** Hands the user's text to the waiting task; true when the command went through. */
  provideTaskInput: (response: string, key?: string) => Promise<boolean>;
  /** The view's send of a turn, which decision answers go through. */
  setTurnSender: (send: TurnSender) => void;
  /** Sends a decision answer as a turn: settles on its acceptance or queueing. */
  sendDecision: (content: string, key: string) => Promise<DecisionSendOutcome>;
}

/** A read of the authorization and the permission level, with the chat and the signal it was made for. */
interface AuthorizationAnswer {
  chatId: string;
  signal: AbortSignal;
  value: unknown;
  settings: unknown;
}

export async function readContextRecord(chatId: string, endpoint: AgentContextEndpoint, signal: AbortSignal): Promise<unknown> {
  let answer: Response;
  try {
    answer = await sendChatRequest(apiRoute('chats', chatId, endpoint), { signal, cache: 'no-store', failure: 'context request failed', showsServerMessage: false });
  } catch (error) {
    if (error instanceof ChatRequestError && error.status !== null) throw new AgentContextReadError(endpoint, error.status);
    throw error;
  }
  const value = await readAnswer(answer, signal);
  return value ?? null;
}

/** The permission level of an answer, each field falling back to what is known. */
export function readAutonomy(value: unknown, fallback: AutonomySettings): AutonomySettings {
  if (typeof value !== 'object' || value === null) return fallback;
  const { level, budget, used } = value as Record<string, unknown>;
  return {
    level: typeof level === 'string' ? level : fallback.level,
    budget: typeof budget === 'number' ? budget : fallback.budget,
    used: typeof used === 'number' ? used : fallback.used,
  };
}

export function createChatConversationCore(options: ConversationCoreOptions): ChatConversationCore {
  const readContext = options.readContext ?? readContextRecord;
  const taskCommand = options.runTaskCommand ?? runTaskCommand;
  const store = createStore<ConversationCoreState>({
    chatId: null,
    plan: null,
    task: null,
    authorization: null,
    autonomy: INITIAL_AUTONOMY,
    taskBusy: false,
    taskError: null,
  });
  const update = (patch: Partial<ConversationCoreState>) => store.setState(patched(store.getState(), patch));
  // Undefined once the view went: no answer matches it.
  let activeChat: string | null | undefined = null;
  let recover: ResultRefreshRecovery['recover'] | null = null;
  let sendTurn: TurnSender = () => Promise.resolve();
  const isActive = (chatId: string) => activeChat === chatId;

  // Only the answer of the last read of the authorization counts: a newer read, or an authorization
  // from elsewhere, drops the one in flight. A dropped read still answers its caller.
  let nextAuthorization: Promise<AuthorizationAnswer> = Promise.resolve({ chatId: '', signal: AbortSignal.abort(), value: null, settings: null });
  const latestAuthorization = createLatestLoad<AuthorizationAnswer>({
    load: () => nextAuthorization,
    take: ({ chatId, signal, value, settings }) => {
      if (!signal.aborted && isActive(chatId)) update({ authorization: value, autonomy: readAutonomy(settings, store.getState().autonomy) });
    },
  });

  const readAuthorization = async (chatId: string, signal: AbortSignal): Promise<unknown> => {
    const answer = Promise.all([readContext(chatId, 'agent-authorization', signal), readContext(chatId, 'autonomy', signal)]).then(
      ([value, settings]): AuthorizationAnswer => ({ chatId, signal, value, settings }),
    );
    latestAuthorization.drop();
    nextAuthorization = answer;
    void latestAuthorization.run();
    return (await answer).value;
  };

  const readTask = async (chatId: string, signal: AbortSignal) => {
    const value = await readContext(chatId, 'agent-task', signal);
    if (!signal.aborted && isActive(chatId)) update({ task: value });
  };

  const readPlan = async (chatId: string, signal: AbortSignal) => {
    const value = await readContext(chatId, 'agent-plan', signal);
    if (!signal.aborted && isActive(chatId)) update({ plan: value });
  };

  return {
    getState: store.getState,
    subscribe: store.subscribe,
    setActiveChat(chatId) {
      activeChat = chatId;
      // The permission level stays until it is read for the new chat.
      if (store.getState().chatId !== chatId) update({ chatId, plan: null, task: null, authorization: null });
    },
    detach() {
      activeChat = undefined;
    },
    setRecovery(next) {
      recover = next;
    },
    readAuthorization,
    readTask,
    readPlan,
    async reloadAuthorization(chatId, signal) {
      const [value] = await Promise.all([readAuthorization(chatId, signal), options.mode.readsTaskWithAuthorization ? readTask(chatId, signal) : Promise.resolve()]);
      return value;
    },
    async refreshContext(chatId, signal) {
      await Promise.all([readAuthorization(chatId, signal), readTask(chatId, signal), readPlan(chatId, signal)]);
    },
    applyPart(part) {
      switch (part.type) {
        case 'task-updated':
          update({ task: (part as { task?: unknown }).task ?? null });
          return true;
        case 'plan-updated': {
          const chatId = activeChat;
          if (typeof chatId === 'string' && recover) void refreshPlan(recover, (signal) => readPlan(chatId, signal));
          return true;
        }
        case 'approval-updated':
          update({ authorization: (part as { authorization?: unknown }).authorization ?? null });
          return !options.mode.approvalInTurn;
        default:
          return false;
      }
    },
    replacePlan(plan) {
      update({ plan });
    },
    replaceAuthorization(authorization) {
      latestAuthorization.drop();
      update({ authorization });
    },
    updateAutonomy(value) {
      update({ autonomy: readAutonomy(value, store.getState().autonomy) });
    },
    async provideTaskInput(response, key) {
      const chatId = activeChat;
      update({ taskBusy: true, taskError: null });
      try {
        const outcome = await taskCommand(
          {
            chatId: chatId ?? null,
            task: readAgentTask(store.getState().task),
            post: options.post,
            onTask: (next: AgentTask) => {
              if (typeof chatId === 'string' && isActive(chatId)) update({ task: next });
            },
            reloadAuthorization: () => (chatId ? readAuthorization(chatId, new AbortController().signal) : Promise.resolve(null)),
          },
          { command: 'provide_input', payload: { response } },
          key,
        );
        if (outcome === 'failed' || outcome === 'saved-plan-stale') update({ taskError: outcome });
        return outcome !== null && outcome !== 'failed';
      } finally {
        update({ taskBusy: false });
      }
    },
    setTurnSender(send) {
      sendTurn = send;
    },
    sendDecision(content, key) {
      return decisionSendOutcome((callbacks) => sendTurn(content, { key, rethrow: true, skipTaskInput: true, ...callbacks }));
    },
  };
}
