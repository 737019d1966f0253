// The approvals of a chat view outside React: the decision call and its busy state, the errors and
// conflicts it leaves to show, the expiry at the deadline, and what follows an approval or a
// rejection. The project view adds the schedule follow-ups, the rejection reason as a turn, the
// resume of a pending task action and the continue after an App published from its panel. The view
// binds it with useSyncExternalStore and hands it what it shows with `setView`.
import { APP_DECLARATION_CHANGED_EVENT, onWindowEvent, subscribeWorkspaceEvents } from '../../platform/events';
import { APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE, RESUME_APPROVED_ACTION_MESSAGE } from '../messages/controlMarkers';
import { AgentTurnUnavailableError } from '../runs/agentRunErrors';
import {
  isAuthorizationExpired,
  readAgentAuthorization,
  type AgentAuthorization,
  type ApprovalSelection,
  type AuthorizationDecision,
  type DecisionConflict,
} from '../decisions/agentAuthorization';
import type { AgentTask } from '../decisions/agentTask';
import { decideAuthorization } from '../decisions/decideAuthorization';
import { patched, createStore, type ReadableStore } from '../runtime/store';
import type { ChatConversation, ConversationKind } from './useChatConversation';

/** The longest delay a browser timer takes. */
const MAX_TIMER_DELAY_MS = 2_147_483_647;
const SCHEDULE_ACTIONS: ReadonlySet<string> = new Set(['schedule_agent_task', 'renew_agent_schedule']);
/** The decision reason of a request settled by an App published from its panel. */
export const APP_PUBLISHED_REASON = 'effect_applied_elsewhere';

export const expiredApprovalRequestText = (actionName: string) =>
  `The approval for ${actionName} expired. Revalidate the current state and prepare a new approval for review. This request does not authorize execution.`;
export const settledApprovalRequestText = (conflict: DecisionConflict) =>
  `The previous approval request is no longer pending (${conflict}). Revalidate the current state and prepare a new approval for review. This request does not authorize execution.`;

/** The delay until the deadline, within what a timer takes; null when the deadline does not parse. */
export function expiryDelay(expiresAt: string, now: number): number | null {
  const deadline = Date.parse(expiresAt);
  if (Number.isNaN(deadline)) return null;
  return Math.min(Math.max(deadline - now, 0), MAX_TIMER_DELAY_MS);
}

export interface DecisionError {
  chatId: string;
  authorizationId: string;
  status: string;
  /** The failure's own text; null shows the standard text of its kind. */
  message: string | null;
  kind: 'decision' | 'renewal';
}

interface Conflict {
  chatId: string;
  authorizationId: string;
  conflict: DecisionConflict;
}

export interface ConversationApprovalsState {
  /** A decision is between its call and its answer. */
  deciding: boolean;
  error: DecisionError | null;
  conflict: Conflict | null;
  /** The request whose App-published continue failed to send: its notice shows. */
  appContinueFailed: string | null;
}

/** What the view shows and hands the approvals, renewed at each render. */
export interface ApprovalsView {
  chatId: string | null;
  authorization: AgentAuthorization | null;
  submitTurn: ChatConversation['submitTurn'];
  replaceAuthorization: (authorization: unknown) => void;
  reloadAuthorization: (chatId: string) => Promise<unknown>;
  /** Project view: carries out an approved schedule action; true when it was one. */
  applyApprovedAuthorization?: ((authorization: { id: string; actionName: string }) => Promise<boolean>) | undefined;
  /** Resumes an approved action once the chat is free. */
  requestResume: (authorizationId: string) => void;
}

export interface ConversationApprovalsPartOptions {
  kind: ConversationKind;
  decide?: typeof decideAuthorization;
  now?: () => number;
}

type TranscriptMessage = { role: string; content: string; createdAt: string };

export interface ConversationApprovalsPart extends ReadableStore<ConversationApprovalsState> {
  setView: (view: ApprovalsView) => void;
  /** Marks the shown request expired when it is still the pending `target`; the next read replaces the mark. */
  markExpired: (target: AgentAuthorization) => void;
  /** Project view: expires a pending request at its deadline; answers the stop of the timer. */
  expireAtDeadline: (authorization: AgentAuthorization | null) => () => void;
  /** Project view: reads the authorization again on the agent's governance or an App's declaration changing. */
  followChanges: (chatId: string | null, projectId: string | null) => () => void;
  decide: (decision: AuthorizationDecision, reason?: string, selection?: ApprovalSelection) => Promise<void>;
  /** Sends a request for a new approval; a failure shows as the renewal error. */
  sendRequestTurn: (text: string) => Promise<void>;
  /** Sends the resume of an approved action; an agent not ready for it calls `onUnavailable`. */
  resumeSubmit: (authorizationId: string, onUnavailable: () => void) => Promise<void>;
  /** Project view: resumes the running task's pending action under an approval, once per task state. */
  resumePendingTaskAction: (task: AgentTask | null, sending: boolean) => void;
  /** Project view: tells the agent once that an App published from its panel settled the request. */
  continueAfterAppPublished: (busy: boolean, transcript: string | readonly TranscriptMessage[]) => void;
  clearConflict: () => void;
}

/** The error and conflict of the state that concern what the view shows. */
export function shownDecisionState(
  state: ConversationApprovalsState,
  chatId: string | null,
  authorization: AgentAuthorization | null,
): { error: DecisionError | null; conflict: DecisionConflict | null } {
  const { error, conflict } = state;
  return {
    error: error !== null && error.chatId === chatId && error.authorizationId === authorization?.id && error.status === authorization.status ? error : null,
    conflict: conflict !== null && conflict.chatId === chatId && conflict.authorizationId === authorization?.id ? conflict.conflict : null,
  };
}

const NO_VIEW: ApprovalsView = {
  chatId: null,
  authorization: null,
  submitTurn: () => Promise.resolve(),
  replaceAuthorization: () => undefined,
  reloadAuthorization: () => Promise.resolve(null),
  requestResume: () => undefined,
};

export function createConversationApprovals(options: ConversationApprovalsPartOptions): ConversationApprovalsPart {
  const project = options.kind === 'project';
  const decideCall = options.decide ?? decideAuthorization;
  const now = options.now ?? Date.now;
  const store = createStore<ConversationApprovalsState>({ deciding: false, error: null, conflict: null, appContinueFailed: null });
  const update = (patch: Partial<ConversationApprovalsState>) => store.setState(patched(store.getState(), patch));
  let view = NO_VIEW;
  let deciding = false;
  // The approvals resumed by their follow-up and by the running task's pending action, so that an
  // approval made while the task runs sends one resume, not one from each.
  const approvalResumed = new Set<string>();
  const taskResumed = new Set<string>();
  let lastTaskKey: string | null = null;
  let lastTaskAuthorization: string | null = null;
  const appContinueHandled = new Set<string>();

  const markExpired = (target: AgentAuthorization) => {
    const current = view.authorization;
    if (current?.id === target.id && current.status === 'pending') view.replaceAuthorization({ ...current, status: 'expired' });
  };

  const sendRequestTurn = async (text: string) => {
    update({ error: null });
    const current = view;
    try {
      await current.submitTurn(text, { ...(project ? { intent: 'chat' as const, skipTaskInput: true } : {}), rethrow: true });
    } catch (failure) {
      if (current.chatId === null || !current.authorization) return;
      update({
        error: {
          chatId: current.chatId,
          authorizationId: current.authorization.id,
          status: current.authorization.status,
          message: failure instanceof Error && failure.message !== '' ? failure.message : null,
          kind: 'renewal',
        },
      });
    }
  };

  const followUp = async (decided: AgentAuthorization, decision: AuthorizationDecision, reason: string) => {
    if (decision === 'rejected') {
      if (project && decided.status === 'rejected' && reason.trim() !== '') await view.submitTurn(reason.trim(), { rethrow: false }).catch(() => undefined);
      return;
    }
    if (decided.status !== 'approved') return;
    const apply = project ? view.applyApprovedAuthorization : undefined;
    if (apply) {
      // The project's schedules carry out (and report the failure of) the two schedule actions.
      if (await apply({ id: decided.id, actionName: decided.actionName })) return;
    } else if (SCHEDULE_ACTIONS.has(decided.actionName)) {
      // The standalone view gives the schedule actions no follow-up.
      return;
    }
    // One resume per approval: the running task's pending action may have resumed it already.
    if (taskResumed.has(decided.id)) return;
    approvalResumed.add(decided.id);
    view.requestResume(decided.id);
  };

  const decide = async (decision: AuthorizationDecision, reason = '', selection?: ApprovalSelection) => {
    const { chatId: id, authorization: current, reloadAuthorization } = view;
    if (deciding || id === null || !current) return;
    if (isAuthorizationExpired(current, now())) {
      markExpired(current);
      return;
    }
    deciding = true;
    update({ deciding: true, error: null });
    let reread: AgentAuthorization | null | undefined;
    let outcome;
    try {
      outcome = await decideCall({
        chatId: id,
        authorization: current,
        decision,
        reason,
        ...(selection ? { selection } : {}),
        now: now(),
        reread: async () => {
          reread = readAgentAuthorization(await reloadAuthorization(id));
          return reread;
        },
      });
    } finally {
      deciding = false;
      update({ deciding: false });
    }
    // An answer for a chat no longer shown is dropped.
    if (view.chatId !== id) return;
    switch (outcome.kind) {
      case 'expired':
        markExpired(current);
        return;
      case 'decided':
        view.replaceAuthorization(outcome.authorization);
        await followUp(outcome.authorization, decision, reason);
        return;
      case 'conflict':
        if (outcome.conflict !== null) update({ conflict: { chatId: id, authorizationId: (reread ?? current).id, conflict: outcome.conflict } });
        return;
      case 'failed': {
        const shown = reread ?? current;
        update({ error: { chatId: id, authorizationId: shown.id, status: shown.status, message: outcome.message, kind: 'decision' } });
        return;
      }
    }
  };

  return {
    getState: store.getState,
    subscribe: store.subscribe,
    setView(next) {
      view = next;
    },
    markExpired,
    expireAtDeadline(authorization) {
      if (!project || authorization?.status !== 'pending') return () => undefined;
      const delay = expiryDelay(authorization.expiresAt, now());
      if (delay === null) return () => undefined;
      const timer = setTimeout(() => markExpired(authorization), delay);
      return () => clearTimeout(timer);
    },
    followChanges(chatId, projectId) {
      if (!project || chatId === null) return () => undefined;
      const refresh = () => view.reloadAuthorization(chatId).catch(() => undefined);
      const stopEvents = subscribeWorkspaceEvents({ projectId, kinds: ['agent-governance'], refresh });
      const stopWindow = onWindowEvent(APP_DECLARATION_CHANGED_EVENT, () => void refresh());
      return () => {
        stopEvents();
        stopWindow();
      };
    },
    decide,
    sendRequestTurn,
    async resumeSubmit(authorizationId, onUnavailable) {
      try {
        await view.submitTurn(RESUME_APPROVED_ACTION_MESSAGE, { intent: 'resume_authorized_action', authorizationId, onUnavailable, rethrow: true });
      } catch (failure) {
        if (failure instanceof AgentTurnUnavailableError) onUnavailable();
      }
    },
    resumePendingTaskAction(task, sending) {
      const authorization = view.authorization;
      if (!project || authorization?.status !== 'approved' || task?.status !== 'running' || sending) return;
      const action = task.actions.find((entry) => entry.status === 'pending');
      if (!action) return;
      const key = [authorization.id, String(task.stateVersion), String(action.attempt)].join(':');
      if (key === lastTaskKey) return;
      const firstForAuthorization = lastTaskAuthorization !== authorization.id;
      lastTaskKey = key;
      lastTaskAuthorization = authorization.id;
      // The approval's own follow-up already resumes this state of the task.
      if (firstForAuthorization && approvalResumed.has(authorization.id)) return;
      taskResumed.add(authorization.id);
      void view.submitTurn(RESUME_APPROVED_ACTION_MESSAGE, { intent: 'resume_authorized_action', authorizationId: authorization.id }).catch(() => undefined);
    },
    continueAfterAppPublished(busy, transcript) {
      const authorization = view.authorization;
      if (!project || authorization?.status !== 'expired' || authorization.decisionReason !== APP_PUBLISHED_REASON) return;
      if (busy || typeof transcript === 'string' || appContinueHandled.has(authorization.id)) return;
      // Handled once: a failed send is not retried, the expired notice shows instead.
      appContinueHandled.add(authorization.id);
      const since = Date.parse(authorization.createdAt);
      const alreadySent = transcript.some(
        (message) => message.role === 'user' && message.content.trim() === APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE && !(Date.parse(message.createdAt) < since),
      );
      if (alreadySent) return;
      const id = authorization.id;
      view.submitTurn(APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE, { intent: 'chat', skipTaskInput: true, rethrow: true }).catch(() => update({ appContinueFailed: id }));
    },
    clearConflict() {
      update({ conflict: null });
    },
  };
}
