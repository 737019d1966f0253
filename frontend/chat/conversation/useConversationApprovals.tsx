// The approvals of a chat view, fed from its conversation: the authorization area of the decision
// slot (the dock, or the notice of an expired or already settled request, then the decision error),
// the decision call, and what follows an approval or a rejection. The project view adds the expiry
// timer, the schedule follow-ups, the rejection reason as a turn, the resume of a pending task
// action and the continue after an App published from its panel.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { Alert, AlertDescription, APP_DECLARATION_CHANGED_EVENT, onWindowEvent, subscribeWorkspaceEvents } from '../../platform';
import { APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE, RESUME_APPROVED_ACTION_MESSAGE } from '../messages/controlMarkers';
import { AgentTurnUnavailableError } from '../runs/agentRunErrors';
import { useChatActivityTexts, type ChatActivityTexts } from '../thread/chatActivityTexts';
import { useNow } from '../thread/useNow';
import {
  filesAwaitingApproval,
  isAuthorizationExpired,
  readAgentAuthorization,
  type AgentAuthorization,
  type ApprovalSelection,
  type AuthorizationDecision,
  type DecisionConflict,
} from '../decisions/agentAuthorization';
import { decideAuthorization } from '../decisions/decideAuthorization';
import { ApprovalDockOnDemand, ApprovalExpiredNoticeOnDemand } from '../decisions/decisionViewsOnDemand';
import { useDismissedApprovals } from '../decisions/useDismissedApprovals';
import { useResumeAuthorizedAction } from '../decisions/useResumeAuthorizedAction';
import type { ChatConversation, ConversationKind } from './useChatConversation';

/** The longest delay a browser timer takes. */
const MAX_TIMER_DELAY_MS = 2_147_483_647;
const SCHEDULE_ACTIONS: ReadonlySet<string> = new Set(['schedule_agent_task', 'renew_agent_schedule']);
const APP_PUBLISHED_REASON = 'effect_applied_elsewhere';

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

function expiredMessage(reason: string | undefined, texts: ChatActivityTexts['session']): string {
  if (reason === 'superseded_by_user_turn') return texts.approvalNewTurn;
  if (reason === 'superseded') return texts.approvalSuperseded;
  if (reason === APP_PUBLISHED_REASON) return texts.approvalSettledByEffect;
  return texts.approvalExpired;
}

function conflictMessage(conflict: DecisionConflict, texts: ChatActivityTexts['session']): string {
  if (conflict === 'consumed') return texts.approvalAlreadyConsumed;
  if (conflict === 'rejected') return texts.approvalAlreadyRejected;
  return texts.approvalAlreadyApproved;
}

interface DecisionError {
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

export interface ConversationApprovalsOptions {
  /** Project view: the project whose "agent-governance" invalidations read the authorization again. */
  projectId?: string;
  /** Project view: carries out an approved schedule action; true when it was one. */
  applyApprovedAuthorization?: (authorization: { id: string; actionName: string }) => Promise<boolean>;
}

export interface ConversationApprovals {
  /** The authorization area of the decision slot; null when it shows nothing. */
  area: ReactNode;
  /** A request waits for the user's decision. */
  isPending: boolean;
  filesAwaitingApproval: readonly string[] | undefined;
}

export function useConversationApprovals(
  conversation: ChatConversation,
  kind: ConversationKind,
  chatId: string | null,
  options: ConversationApprovalsOptions = {},
): ConversationApprovals {
  const project = kind === 'project';
  const texts = useChatActivityTexts();
  const { submitTurn, replaceAuthorization, reloadAuthorization, transcript, agentTask } = conversation;
  const authorization = useMemo(() => readAgentAuthorization(conversation.authorization), [conversation.authorization]);
  const viewBusy = conversation.busy;
  const sending = conversation.run.enviando;
  const dismissed = useDismissedApprovals();

  const latest = useRef({ chatId, authorization, options });
  useLayoutEffect(() => {
    latest.current = { chatId, authorization, options };
  });

  const [deciding, setDeciding] = useState(false);
  const decidingRef = useRef(false);
  const [error, setError] = useState<DecisionError | null>(null);
  const [conflict, setConflict] = useState<Conflict | null>(null);
  const [appContinueFailed, setAppContinueFailed] = useState<string | null>(null);

  const markExpired = useCallback(
    (target: AgentAuthorization) => {
      const current = latest.current.authorization;
      if (current?.id === target.id && current.status === 'pending') replaceAuthorization({ ...current, status: 'expired' });
    },
    [replaceAuthorization],
  );

  // The project view expires a pending request at its deadline; the next read replaces the mark.
  const pendingDeadline = authorization?.status === 'pending' ? authorization.expiresAt : null;
  useEffect(() => {
    if (!project || pendingDeadline === null || !authorization) return;
    const delay = expiryDelay(pendingDeadline, Date.now());
    if (delay === null) return;
    const timer = setTimeout(() => markExpired(authorization), delay);
    return () => clearTimeout(timer);
  }, [project, pendingDeadline, authorization, markExpired]);

  // The project view reads the authorization again when the agent's governance or an App's declaration changed.
  const eventsProject = options.projectId ?? null;
  useEffect(() => {
    if (!project || chatId === null) return;
    const refresh = () => reloadAuthorization(chatId).catch(() => undefined);
    const stopEvents = subscribeWorkspaceEvents({ projectId: eventsProject, kinds: ['agent-governance'], refresh });
    const stopWindow = onWindowEvent(APP_DECLARATION_CHANGED_EVENT, () => void refresh());
    return () => {
      stopEvents();
      stopWindow();
    };
  }, [project, chatId, eventsProject, reloadAuthorization]);

  // --- Turns sent for approvals ---------------------------------------------------------------
  const resumeSubmit = useCallback(
    async (authorizationId: string, onUnavailable: () => void) => {
      try {
        await submitTurn(RESUME_APPROVED_ACTION_MESSAGE, { intent: 'resume_authorized_action', authorizationId, onUnavailable, rethrow: true });
      } catch (failure) {
        if (failure instanceof AgentTurnUnavailableError) onUnavailable();
      }
    },
    [submitTurn],
  );
  const requestResume = useResumeAuthorizedAction(chatId, viewBusy, resumeSubmit);
  // The approvals resumed by their follow-up and by the running task's pending action, so that an
  // approval made while the task runs sends one resume, not one from each.
  const approvalResumed = useRef(new Set<string>());
  const taskResumed = useRef(new Set<string>());

  const sendRequestTurn = useCallback(
    async (text: string) => {
      setError(null);
      const current = latest.current;
      try {
        await submitTurn(text, { ...(project ? { intent: 'chat' as const, skipTaskInput: true } : {}), rethrow: true });
      } catch (failure) {
        if (current.chatId === null || !current.authorization) return;
        setError({
          chatId: current.chatId,
          authorizationId: current.authorization.id,
          status: current.authorization.status,
          message: failure instanceof Error && failure.message !== '' ? failure.message : null,
          kind: 'renewal',
        });
      }
    },
    [submitTurn, project],
  );

  const followUp = useCallback(
    async (decided: AgentAuthorization, decision: AuthorizationDecision, reason: string) => {
      if (decision === 'rejected') {
        if (project && decided.status === 'rejected' && reason.trim() !== '') await submitTurn(reason.trim(), { rethrow: false }).catch(() => undefined);
        return;
      }
      if (decided.status !== 'approved') return;
      const apply = project ? latest.current.options.applyApprovedAuthorization : undefined;
      if (apply) {
        // The project's schedules carry out (and report the failure of) the two schedule actions.
        if (await apply({ id: decided.id, actionName: decided.actionName })) return;
      } else if (SCHEDULE_ACTIONS.has(decided.actionName)) {
        // The standalone view gives the schedule actions no follow-up.
        return;
      }
      // One resume per approval: the running task's pending action may have resumed it already.
      if (taskResumed.current.has(decided.id)) return;
      approvalResumed.current.add(decided.id);
      requestResume(decided.id);
    },
    [project, submitTurn, requestResume],
  );

  const decide = useCallback(
    async (decision: AuthorizationDecision, reason = '', selection?: ApprovalSelection) => {
      const { chatId: id, authorization: current } = latest.current;
      if (decidingRef.current || id === null || !current) return;
      if (isAuthorizationExpired(current, Date.now())) {
        markExpired(current);
        return;
      }
      decidingRef.current = true;
      setDeciding(true);
      setError(null);
      let reread: AgentAuthorization | null | undefined;
      let outcome;
      try {
        outcome = await decideAuthorization({
          chatId: id,
          authorization: current,
          decision,
          reason,
          ...(selection ? { selection } : {}),
          now: Date.now(),
          reread: async () => {
            reread = readAgentAuthorization(await reloadAuthorization(id));
            return reread;
          },
        });
      } finally {
        decidingRef.current = false;
        setDeciding(false);
      }
      // An answer for a chat no longer shown is dropped.
      if (latest.current.chatId !== id) return;
      switch (outcome.kind) {
        case 'expired':
          markExpired(current);
          return;
        case 'decided':
          replaceAuthorization(outcome.authorization);
          await followUp(outcome.authorization, decision, reason);
          return;
        case 'conflict':
          if (outcome.conflict !== null) setConflict({ chatId: id, authorizationId: (reread ?? current).id, conflict: outcome.conflict });
          return;
        case 'failed': {
          const shown = reread ?? current;
          setError({ chatId: id, authorizationId: shown.id, status: shown.status, message: outcome.message, kind: 'decision' });
          return;
        }
      }
    },
    [markExpired, reloadAuthorization, replaceAuthorization, followUp],
  );

  // --- Project view: the pending task action and the App published from its panel --------------
  const lastTaskKey = useRef<string | null>(null);
  const lastTaskAuthorization = useRef<string | null>(null);
  useEffect(() => {
    if (!project || authorization?.status !== 'approved' || agentTask?.status !== 'running' || sending) return;
    const action = agentTask.actions.find((entry) => entry.status === 'pending');
    if (!action) return;
    const key = [authorization.id, String(agentTask.stateVersion), String(action.attempt)].join(':');
    if (key === lastTaskKey.current) return;
    const firstForAuthorization = lastTaskAuthorization.current !== authorization.id;
    lastTaskKey.current = key;
    lastTaskAuthorization.current = authorization.id;
    // The approval's own follow-up already resumes this state of the task.
    if (firstForAuthorization && approvalResumed.current.has(authorization.id)) return;
    taskResumed.current.add(authorization.id);
    void submitTurn(RESUME_APPROVED_ACTION_MESSAGE, { intent: 'resume_authorized_action', authorizationId: authorization.id }).catch(() => undefined);
  }, [project, authorization, agentTask, sending, submitTurn]);

  const appContinueHandled = useRef(new Set<string>());
  useEffect(() => {
    if (!project || authorization?.status !== 'expired' || authorization.decisionReason !== APP_PUBLISHED_REASON) return;
    if (viewBusy || typeof transcript === 'string' || appContinueHandled.current.has(authorization.id)) return;
    // Handled once: a failed send is not retried, the expired notice shows instead.
    appContinueHandled.current.add(authorization.id);
    const since = Date.parse(authorization.createdAt);
    const alreadySent = transcript.some(
      (message) => message.role === 'user' && message.content.trim() === APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE && !(Date.parse(message.createdAt) < since),
    );
    if (alreadySent) return;
    const id = authorization.id;
    submitTurn(APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE, { intent: 'chat', skipTaskInput: true, rethrow: true }).catch(() => setAppContinueFailed(id));
  }, [project, authorization, viewBusy, transcript, submitTurn]);

  // --- The area ---------------------------------------------------------------------------------
  const now = useNow(false);
  const expired = authorization !== null && isAuthorizationExpired(authorization, now);
  const isPending = authorization?.status === 'pending' && !expired;
  const shownConflict = conflict !== null && conflict.chatId === chatId && conflict.authorizationId === authorization?.id ? conflict.conflict : null;
  const shownError =
    error !== null && error.chatId === chatId && error.authorizationId === authorization?.id && error.status === authorization.status ? error : null;

  let content: ReactNode = null;
  if (authorization && chatId !== null && isPending) {
    content = (
      <ApprovalDockOnDemand
        authorization={authorization}
        busy={deciding}
        chatId={chatId}
        onApprove={(selection) => void decide('approved', '', selection)}
        onReject={(reason) => void decide('rejected', reason)}
      />
    );
  } else if (
    authorization &&
    expired &&
    !dismissed.isDismissed(authorization.id) &&
    !(project && authorization.decisionReason === APP_PUBLISHED_REASON && appContinueFailed !== authorization.id)
  ) {
    const settledByEffect = authorization.decisionReason === APP_PUBLISHED_REASON;
    content = (
      <ApprovalExpiredNoticeOnDemand
        message={expiredMessage(authorization.decisionReason, texts.session)}
        isBusy={deciding || viewBusy}
        {...(settledByEffect ? {} : { onRequest: () => sendRequestTurn(expiredApprovalRequestText(authorization.actionName)) })}
        onDismiss={() => dismissed.dismiss(authorization.id)}
      />
    );
  } else if (shownConflict !== null) {
    const clear = () => setConflict(null);
    content = (
      <ApprovalExpiredNoticeOnDemand
        message={conflictMessage(shownConflict, texts.session)}
        isBusy={deciding || viewBusy}
        {...(shownConflict === 'approved'
          ? {}
          : {
              onRequest: async () => {
                clear();
                await sendRequestTurn(settledApprovalRequestText(shownConflict));
              },
            })}
        {...(project ? { onDismiss: clear } : {})}
      />
    );
  }
  const errorAlert =
    shownError !== null ? (
      <Alert variant="destructive" data-testid="agent-authorization-error">
        <AlertDescription>
          {shownError.message ?? (shownError.kind === 'renewal' ? texts.session.approvalRenewalFailed : texts.session.approvalDecisionFailed)}
        </AlertDescription>
      </Alert>
    ) : null;

  const area =
    content === null && errorAlert === null ? null : (
      <>
        {content}
        {errorAlert}
      </>
    );
  return { area, isPending, filesAwaitingApproval: filesAwaitingApproval(authorization) };
}
