// The conversation of a project: the active thread of the project (or none, in which case the
// first turn creates one), driven by the chat's conversation (`createConversation`) in its project mode, with the
// thread slots, the banners and the chat band's header and menu. The band's header bar itself
// comes from the workspace that hosts this view.
import type { ComponentType, ReactNode, Ref } from 'react';
import { useCallback, useEffect, useRef } from 'react';
import { Alert, AlertDescription, DropdownMenuItem, HeaderTitle, type ProjectAppearance } from '../../platform/ui';
import type { WorkspaceContext } from '../runs/agentRunTypes';
import type { ClientAction } from '../runs/streamParts';
import { useChatLayout } from '../runtime/chatLayout';
import { ChatTurnErrorBanner, ExternalEffectsNotice, NotSentNotice, ResultRefreshNotice } from './ChatTurnBanners';
import { ConversationThread, TranscriptErrorAlert } from './ConversationThread';
import { useAutomationBuildsReport } from './useAutomationBuildsReport';
import { EMPTY_TURN_CONTINUE_MESSAGE, EmptyTurnContinue, isEmptyTurnReply } from './EmptyTurnContinue';
import {
  ChatChangeProjectItemOnDemand,
  ChatDownloadMenuItemOnDemand,
  ChatForkSubmenuOnDemand,
  ChatRenameDialogOnDemand,
  ChatRenameMenuItem,
  chatOperationViews,
  useRenameDialogState,
} from '../sessions/chatOperationsOnDemand';
import { ChatPinMenuItem } from '../sessions/ChatPinMenuItem';
import { useProjectThreadsContext } from '../sessions/projectThreadsContext';
import { isContinuationBlocked, isTaskWaitingForUser, TASK_INPUT_FAILED_TEXT } from '../decisions/agentTask';
import { DATA_REVIEW_REQUEST_TEXT, useQuestionDecision } from '../decisions/useQuestionDecision';
import { useConversationPlanReview } from './useConversationPlanReview';
import { useConversationApprovals } from './useConversationApprovals';
import { useChatSchedules } from '../schedules/useChatSchedules';
import { useChatSlots } from '../sessions/chatSlots';
import { useUploadScope } from '../uploads/uploadHooks';
import { THREAD_START_FAILED_TEXT, useChatConversation } from './useChatConversation';
import { useConversationThreadSlots } from './conversationThreadSlots';
import { useProjectMentionEntities } from './projectMentionEntities';

export const NEW_THREAD_TITLE = 'New thread';
const COMPOSER_PLACEHOLDER = 'Work on anything. Use @ to select a resource.';

/** The draft slot of a project's thread that does not exist yet. */
function projectDraftSlot(projectId: string): string {
  return `project:${projectId}`;
}

/** What the hosting workspace's band header takes. */
export interface ChatBandHeaderSlotProps {
  /** The project, whose way back and icon the header draws before the title. */
  project?: { id: string; name: string; appearance: ProjectAppearance | null } | undefined;
  children: ReactNode;
  actions?: ReactNode;
  menuItems: ReactNode;
  canOpenPanel?: boolean;
  onOpenPanel?: () => void;
}

export interface ChatSessionProps {
  projectId: string;
  nameProject: string;
  /** The project's icon; none draws the default one. */
  projectAppearance?: ProjectAppearance | null | undefined;
  composerRef?: Ref<HTMLElement>;
  workspaceContext?: WorkspaceContext;
  onClientAction?: (action: ClientAction) => void;
  mapaVisible?: boolean;
  onToggleMapa?: () => void;
  sessionInfoAction?: ReactNode;
  onOpenProjectMemory?: () => void;
  /** Told the automations the chat's current run is building, each time that list changes. */
  onAutomationBuildsChange?: (automationIds: readonly string[]) => void;
  /** The band header the workspace draws (window controls, menu button, "Open panel"). */
  BandHeader: ComponentType<ChatBandHeaderSlotProps>;
  /** Shown after the project's title (the workspace's clone progress of the project). */
  afterProjectTitle?: ReactNode;
}

function MoveChatItem() {
  const layout = useChatLayout();
  if (!layout) return null;
  const onLeft = layout.chatPosition === 'left';
  return (
    <DropdownMenuItem data-testid={`chat-move-${layout.chatPosition}-menu-item`} onSelect={() => layout.setChatPosition(onLeft ? 'right' : 'left')}>
      {onLeft ? 'Move chat to right' : 'Move chat to left'}
    </DropdownMenuItem>
  );
}

export function ChatSession({
  projectId,
  nameProject,
  projectAppearance = null,
  composerRef,
  workspaceContext,
  onClientAction,
  mapaVisible,
  onToggleMapa,
  sessionInfoAction,
  onOpenProjectMemory,
  onAutomationBuildsChange,
  BandHeader,
  afterProjectTitle,
}: ChatSessionProps) {
  const threads = useProjectThreadsContext();
  const chatId = threads.activeThread;
  const chat = threads.threads?.find((thread) => thread.id === chatId) ?? null;
  const ownComposerRef = useRef<HTMLElement>(null);
  const mentionEntities = useProjectMentionEntities(projectId);
  const conversation = useChatConversation({
    kind: 'project',
    chatId,
    projectId,
    chat,
    ...(workspaceContext ? { workspaceContext } : {}),
    mentionEntities,
    ...(onClientAction ? { onClientAction } : {}),
    ensureThread: (modelId, autonomy, ensureOptions) => threads.ensureThread(modelId, autonomy, ensureOptions),
    refreshThreads: threads.refrescar,
    discardRouteThread: threads.discardRouteThread,
  });
  const { run, transcript, provideTaskInput } = conversation;
  const { buildingAutomationIds } = run;
  useAutomationBuildsReport(buildingAutomationIds, onAutomationBuildsChange);
  const taskWaits = isTaskWaitingForUser(conversation.agentTask);
  const provideInput = useCallback(
    async (content: string, key: string) => {
      if (!(await provideTaskInput(content, key))) throw new Error(TASK_INPUT_FAILED_TEXT);
    },
    [provideTaskInput],
  );
  const { submitTurn } = conversation;
  const requestDataReview = useCallback(() => void submitTurn(DATA_REVIEW_REQUEST_TEXT), [submitTurn]);
  const decision = useQuestionDecision({
    chatId,
    messages: conversation.messages,
    authorization: conversation.authorization,
    working: conversation.running,
    disabled: run.enviando || conversation.taskBusy,
    send: conversation.sendDecision,
    ...(taskWaits ? { provideInput } : {}),
    onRequestDataReview: requestDataReview,
  });

  const schedules = useChatSchedules(chatId, { onAuthorizationRenewed: conversation.replaceAuthorization });
  const aboveMessages = useChatSlots('above-messages');
  const approvals = useConversationApprovals(conversation, 'project', chatId, {
    projectId,
    applyApprovedAuthorization: schedules.applyApprovedAuthorization,
  });

  const newThread = async () => {
    conversation.clearThreadStartError();
    const created = await threads.createThread(conversation.modelId || undefined, { level: conversation.autonomy.level, budget: conversation.autonomy.budget });
    if (!created) conversation.setThreadStartError(THREAD_START_FAILED_TEXT);
  };

  const { notSent } = conversation;
  let errorBanner: ReactNode = null;
  if (run.isRefreshingResult) errorBanner = <ResultRefreshNotice />;
  else if (run.isReconnecting && run.turnChatId === chatId) errorBanner = null;
  else if (notSent && (conversation.turnError === null || conversation.turnError === notSent.failure)) {
    errorBanner = <NotSentNotice failure={notSent.failure} disabled={conversation.busy} onRetry={() => void conversation.retryNotSent()} />;
  } else if (conversation.turnError) {
    errorBanner = <ChatTurnErrorBanner error={conversation.turnError} retryAfterSeconds={run.retryAfterSeconds} onRetry={() => void conversation.retry()} />;
  } else if (run.cancelledWithEffects) errorBanner = <ExternalEffectsNotice />;

  const beforeMessages = (
    <>
      {conversation.threadStartError ? (
        <Alert variant="destructive" className="mx-auto w-full max-w-[44rem]">
          <AlertDescription>{conversation.threadStartError}</AlertDescription>
        </Alert>
      ) : null}
      {transcript === 'error' ? <TranscriptErrorAlert onRetry={conversation.retryTranscript} /> : null}
      {aboveMessages.map(({ View }, index) => (
        <View
          key={index}
          schedules={schedules.schedules}
          attention={schedules.attentionItems}
          busy={schedules.busy}
          onAction={(scheduleId, action) => void schedules.runAction(scheduleId, action)}
          onRenew={(scheduleId) => void schedules.renewAuthority(scheduleId)}
        />
      ))}
    </>
  );

  // Every reply reads these slots: they change only when what they do changes, or each render of
  // the view would draw every reply's extras again.
  const { retry, busy } = conversation;
  const retryTurn = useCallback(() => void retry(), [retry]);
  const continueBudget = useCallback((text: string) => submitTurn(text, { rethrow: true }), [submitTurn]);
  const renderAssistantExtras = useCallback(
    (text: string) =>
      isEmptyTurnReply(text) ? <EmptyTurnContinue disabled={busy} onContinue={() => submitTurn(EMPTY_TURN_CONTINUE_MESSAGE)} /> : null,
    [busy, submitTurn],
  );

  // Before the thread exists, files wait under this tab's own draft key of the project.
  const uploadScope = useUploadScope({ chatId, projectId, draftSlot: projectDraftSlot(projectId) });
  const planReview = useConversationPlanReview(conversation, 'project', chatId);
  const slots = useConversationThreadSlots(
    conversation,
    { question: decision, approvals, planReview },
    {
      project: { id: projectId, name: nameProject },
      chatId,
      composerRef: composerRef ?? ownComposerRef,
      uploadScope,
      isReconnecting: run.isReconnecting && run.turnChatId === chatId,
      errorBanner,
      beforeMessages,
      viewSlots: {
        onRetryTurn: retryTurn,
        onContinueStopped: retryTurn,
        onContinueBudget: continueBudget,
        aboveComposer: conversation.modelError ? (
          <Alert variant="destructive" data-testid="chat-model-error">
            <AlertDescription>{conversation.modelError}</AlertDescription>
          </Alert>
        ) : null,
        composerPlaceholder: COMPOSER_PLACEHOLDER,
        isContinuationBlocked: isContinuationBlocked(conversation.agentTask),
        renderAssistantExtras,
      },
    },
  );

  const renameDialog = useRenameDialogState();
  useEffect(() => chatOperationViews.preloadWhenIdle(), []);
  const lastStoredMessageId = typeof transcript === 'string' ? null : (transcript.at(-1)?.id ?? null);
  const menuItems = (
    <>
      {onOpenProjectMemory ? (
        <DropdownMenuItem data-testid="chat-project-memory-menu-item" onSelect={onOpenProjectMemory}>
          Project memory
        </DropdownMenuItem>
      ) : null}
      <MoveChatItem />
      {chatId !== null ? (
        <>
          <ChatRenameMenuItem onSelect={renameDialog.show} />
          <ChatChangeProjectItemOnDemand chatId={chatId} projectId={projectId} />
          {lastStoredMessageId !== null ? (
            <ChatForkSubmenuOnDemand chatId={chatId} projectId={projectId} afterMessageId={lastStoredMessageId} />
          ) : null}
          <ChatDownloadMenuItemOnDemand chatId={chatId} projectId={projectId} title={chat?.title ?? ''} />
        </>
      ) : null}
      {chatId !== null ? <ChatPinMenuItem chatId={chatId} /> : null}
      <DropdownMenuItem data-testid="chat-new-thread-menu-item" disabled={threads.creandoThread} onSelect={() => void newThread()}>
        {NEW_THREAD_TITLE}
      </DropdownMenuItem>
    </>
  );

  const showSkeleton = transcript === 'loading' && conversation.firstSend === null && conversation.liveTurn === null;
  return (
    <div data-testid="chat-session" className="flex min-h-0 flex-1 flex-col">
      <BandHeader
        project={{ id: projectId, name: nameProject, appearance: projectAppearance }}
        menuItems={menuItems}
        actions={sessionInfoAction}
        canOpenPanel={onToggleMapa !== undefined && mapaVisible === false}
        {...(onToggleMapa ? { onOpenPanel: onToggleMapa } : {})}
      >
        <HeaderTitle title={nameProject} testId="project-title" />
        {afterProjectTitle}
        <span aria-hidden="true" className="text-muted-foreground">
          /
        </span>
        <HeaderTitle title={chat?.title || NEW_THREAD_TITLE} testId="chat-thread-title" as="h2" />
      </BandHeader>
      <ConversationThread
        conversation={conversation}
        chatId={chatId ?? undefined}
        projectId={projectId}
        uploadScope={uploadScope}
        slots={slots}
        showSkeleton={showSkeleton}
        withHistoryOperations
      />
      {renameDialog.open ? (
        <ChatRenameDialogOnDemand
          chat={chatId !== null ? { id: chatId, title: chat?.title ?? '' } : null}
          onClose={renameDialog.close}
          onRenamed={() => void threads.refrescar()}
        />
      ) : null}
    </div>
  );
}
