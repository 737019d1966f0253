// The conversation of a chat without a project: the chat's conversation (`createConversation`) in
// its standalone mode (the transcript read once, the first turn sent from the view), with the thread slots this
// view fills. A failed turn keeps its reply and says why, and Retry sends it again in its place, as
// in a project's chat.
import { useCallback, useLayoutEffect, useMemo, useRef } from 'react';
import { useLocation, useNavigate } from 'react-router';
import type { ClientAction } from '../runs/streamParts';
import { NotSentNotice, ResultRefreshNotice, StandaloneTurnBanner } from './ChatTurnBanners';
import { initialSendFromNavigation, readChatNavigationState, withoutFirstSend } from '../sessions/chatNavigationState';
import type { Chat } from '../sessions/chatRecord';
import { ConversationThread, TranscriptErrorAlert } from './ConversationThread';
import { useQuestionDecision } from '../decisions/useQuestionDecision';
import { useTurnWorkspaceContext } from './turnWorkspaceContext';
import { useConversationPlanReview } from './useConversationPlanReview';
import { useConversationApprovals } from './useConversationApprovals';
import { useChatConversation } from './useChatConversation';
import { useConversationThreadSlots } from './conversationThreadSlots';

export interface StandaloneChatViewProps {
  chat: Chat;
  onBound: (projectId: string) => void;
  onWorkspaceAction?: (action: ClientAction) => void;
}

export function StandaloneChatView({ chat, onBound, onWorkspaceAction }: StandaloneChatViewProps) {
  const location = useLocation();
  const navigate = useNavigate();
  // The band builds the context without mentions; the run controller adds those of each message.
  const workspaceContext = useTurnWorkspaceContext();
  const composerRef = useRef<HTMLElement>(null);
  const navigation = useMemo(() => readChatNavigationState(location.state), [location.state]);
  const [initialFirstSend] = useMemo(() => [initialSendFromNavigation(location.state)], []); // eslint-disable-line react-hooks/exhaustive-deps -- fixed at mount

  // Once the first turn is taken, a reload of this history entry must not send it again.
  const latestLocation = useRef(location);
  useLayoutEffect(() => {
    latestLocation.current = location;
  });
  const onFirstTurnDelivered = useCallback(() => {
    const current = latestLocation.current;
    const state: unknown = current.state;
    const next = withoutFirstSend(state);
    if (next !== state) void navigate({ pathname: current.pathname, search: current.search, hash: current.hash }, { replace: true, state: next });
  }, [navigate]);

  const conversation = useChatConversation({
    kind: 'standalone',
    chatId: chat.id,
    projectId: null,
    chat,
    initialFirstSend,
    ...(navigation.effort ? { navigationEffort: navigation.effort } : {}),
    workspaceContext,
    ...(onWorkspaceAction ? { onClientAction: onWorkspaceAction } : {}),
    onBound,
    onFirstTurnDelivered,
  });
  const { run, transcript, notSent, retry } = conversation;
  // Every reply reads the slot: it changes only when what it does changes.
  const retryTurn = useCallback(() => void retry(), [retry]);
  const decision = useQuestionDecision({
    chatId: chat.id,
    messages: conversation.messages,
    authorization: conversation.authorization,
    working: conversation.running,
    disabled: run.enviando,
    send: conversation.sendDecision,
  });

  const uploadScope = useMemo(() => ({ chatId: chat.id }), [chat.id]);
  const planReview = useConversationPlanReview(conversation, 'standalone', chat.id);
  const approvals = useConversationApprovals(conversation, 'standalone', chat.id);
  const slots = useConversationThreadSlots(
    conversation,
    { question: decision, approvals, planReview },
    {
      project: null,
      chatId: chat.id,
      composerRef,
      uploadScope,
      isReconnecting: run.isReconnecting,
      beforeMessages: transcript === 'error' ? <TranscriptErrorAlert onRetry={conversation.retryTranscript} /> : null,
      errorBanner: run.isRefreshingResult ? (
        <ResultRefreshNotice />
      ) : notSent && !run.isReconnecting && !conversation.modelError && (conversation.turnError === null || conversation.turnError === notSent.failure) ? (
        <NotSentNotice failure={notSent.failure} disabled={run.enviando || conversation.firstSendInFlight} onRetry={() => void conversation.retryNotSent()} />
      ) : (
        <StandaloneTurnBanner
          isReconnecting={run.isReconnecting}
          turnError={conversation.turnError}
          retryAfterSeconds={run.retryAfterSeconds}
          modelError={conversation.modelError}
          cancelledWithEffects={run.cancelledWithEffects}
          onRetry={retryTurn}
        />
      ),
      viewSlots: { composerInputTestId: 'chat-composer-input', composerSubmitTestId: 'chat-composer-submit', onRetryTurn: retryTurn },
    },
  );
  const showSkeleton =
    transcript === 'loading' &&
    initialFirstSend === null &&
    conversation.firstSend === null &&
    !conversation.firstSendInFlight &&
    (!run.enviando || (run.recoveryPending && run.recoveredRunId === null));

  return (
    <div data-testid="standalone-chat-view" className="flex min-h-0 flex-1 flex-col motion-safe:animate-in motion-safe:fade-in">
      <ConversationThread
        conversation={conversation}
        chatId={chat.id}
        projectId={null}
        uploadScope={uploadScope}
        slots={slots}
        showSkeleton={showSkeleton}
        withHistoryOperations={false}
      />
    </div>
  );
}
