// The approvals of a chat view, fed from its conversation: binds the plain approvals part to the
// view and draws the authorization area of the decision slot (the dock, or the notice of an expired
// or already settled request, then the decision error).
import { useEffect, useLayoutEffect, useMemo, useState, useSyncExternalStore, type ReactNode } from 'react';
import { Alert, AlertDescription } from '../../platform/ui';
import { useChatActivityTexts, type ChatActivityTexts } from '../thread/chatActivityTexts';
import { useNow } from '../thread/useNow';
import { filesAwaitingApproval, isAuthorizationExpired, readAgentAuthorization, type DecisionConflict } from '../decisions/agentAuthorization';
import { ApprovalDockOnDemand, ApprovalExpiredNoticeOnDemand } from '../decisions/decisionViewsOnDemand';
import { useDismissedApprovals } from '../decisions/useDismissedApprovals';
import { useResumeAuthorizedAction } from '../decisions/useResumeAuthorizedAction';
import {
  APP_PUBLISHED_REASON,
  createConversationApprovals,
  expiredApprovalRequestText,
  settledApprovalRequestText,
  shownDecisionState,
} from './conversationApprovals';
import type { ChatConversation, ConversationKind } from './useChatConversation';

export { expiredApprovalRequestText, expiryDelay, settledApprovalRequestText } from './conversationApprovals';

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

  const [approvals] = useState(() => createConversationApprovals({ kind }));
  const state = useSyncExternalStore(approvals.subscribe, approvals.getState);
  const requestResume = useResumeAuthorizedAction(chatId, viewBusy, approvals.resumeSubmit);
  const { applyApprovedAuthorization } = options;
  useLayoutEffect(() => {
    approvals.setView({ chatId, authorization, submitTurn, replaceAuthorization, reloadAuthorization, applyApprovedAuthorization, requestResume });
  });

  useEffect(() => approvals.expireAtDeadline(authorization), [approvals, authorization]);
  const eventsProject = options.projectId ?? null;
  useEffect(() => approvals.followChanges(chatId, eventsProject), [approvals, chatId, eventsProject]);
  useEffect(() => approvals.resumePendingTaskAction(agentTask, sending), [approvals, authorization, agentTask, sending]);
  useEffect(() => approvals.continueAfterAppPublished(viewBusy, transcript), [approvals, authorization, viewBusy, transcript]);

  // --- The area ---------------------------------------------------------------------------------
  const now = useNow(false);
  const expired = authorization !== null && isAuthorizationExpired(authorization, now);
  const isPending = authorization?.status === 'pending' && !expired;
  const { error: shownError, conflict: shownConflict } = shownDecisionState(state, chatId, authorization);

  let content: ReactNode = null;
  if (authorization && chatId !== null && isPending) {
    content = (
      <ApprovalDockOnDemand
        authorization={authorization}
        busy={state.deciding}
        chatId={chatId}
        onApprove={(selection) => void approvals.decide('approved', '', selection)}
        onReject={(reason) => void approvals.decide('rejected', reason)}
      />
    );
  } else if (
    authorization &&
    expired &&
    !dismissed.isDismissed(authorization.id) &&
    !(project && authorization.decisionReason === APP_PUBLISHED_REASON && state.appContinueFailed !== authorization.id)
  ) {
    const settledByEffect = authorization.decisionReason === APP_PUBLISHED_REASON;
    content = (
      <ApprovalExpiredNoticeOnDemand
        message={expiredMessage(authorization.decisionReason, texts.session)}
        isBusy={state.deciding || viewBusy}
        {...(settledByEffect ? {} : { onRequest: () => approvals.sendRequestTurn(expiredApprovalRequestText(authorization.actionName)) })}
        onDismiss={() => dismissed.dismiss(authorization.id)}
      />
    );
  } else if (shownConflict !== null) {
    const clear = approvals.clearConflict;
    content = (
      <ApprovalExpiredNoticeOnDemand
        message={conflictMessage(shownConflict, texts.session)}
        isBusy={state.deciding || viewBusy}
        {...(shownConflict === 'approved'
          ? {}
          : {
              onRequest: async () => {
                clear();
                await approvals.sendRequestTurn(settledApprovalRequestText(shownConflict));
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
