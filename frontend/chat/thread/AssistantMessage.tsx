// An agent's message: its work (as a trace or as grouped parts), the cards of its tools around the
// reply text, how it ended, its plan documents and turn files, the page's extras and, when it closes
// a run, the action bar.
import { memo } from 'react';
import { useTexts } from '../../platform/i18n';
import { readList } from '../../platform/records';
import { Button } from '../../platform/ui';
import { isStoredMessageId } from '../messages/chatMessage';
import type { DisplayPart } from '../messages/displayMessage';
import { previousUserUploadIds } from '../messages/displayMessage';
import type { ThreadMessage } from '../runtime/agentChatRuntime';
import { useThreadSlot } from '../runtime/threadSlots';
import { TurnFilesBlock } from '../sources/TurnFilesBlock';
import { AssistantMarkdown } from './AssistantMarkdown';
import { MessageActionBar } from './MessageActionBar';
import { BudgetContinueOnDemand, showsBudgetContinue } from './actions/messageActionsOnDemand';
import { useThreadState } from '../runtime/ChatRuntimeProvider';
import { readPlanDocument } from './planDocument';
import { MessagePlanDocumentsOnDemand } from './threadCardsOnDemand';
import { MessagePartGroups } from './PartGroups';
import { ThreadCards } from './ThreadCards';
import { WorkTraceView } from './WorkTraceView';
import { messageElementId, messageText, showsWorkTrace, workTraceOf } from './threadView';

export interface AssistantMessageProps {
  message: ThreadMessage;
  /** The user message just before, whose files the answer worked on. */
  previous: ThreadMessage | undefined;
  isLast: boolean;
  /** The message closes a run of assistant messages. */
  closesRun: boolean;
}

/** Tool lines, finished ones and whether the message runs: the turn files refresh when it changes. */
function turnMark(parts: readonly DisplayPart[], running: boolean): string {
  const tools = parts.filter((part) => part.type === 'tool-call');
  const finished = tools.filter((part) => part.result !== undefined).length;
  return `${String(tools.length)}:${String(finished)}:${String(running)}`;
}

function StoppedNote({ traced }: { traced: boolean }) {
  const { t } = useTexts('chat');
  const onContinueStopped = useThreadSlot('onContinueStopped');
  return (
    <div className="flex flex-wrap items-center gap-2 text-sm text-muted-foreground">
      {traced ? null : <p>{t('activity.stoppedNote')}</p>}
      {onContinueStopped ? (
        <Button type="button" variant="outline" size="sm" onClick={onContinueStopped}>
          {t('activity.continueFromHere')}
        </Button>
      ) : null}
    </div>
  );
}

function TurnFiles({ message, previous, running }: { message: ThreadMessage; previous: ThreadMessage | undefined; running: boolean }) {
  const scope = useThreadSlot('uploadScope');
  const awaitingApproval = useThreadSlot('filesAwaitingApproval');
  if (!scope || !('chatId' in scope) || !previous) return null;
  const uploadIds = previousUserUploadIds([previous.display, message.display], message.display.id);
  if (uploadIds.length === 0) return null;
  return (
    <TurnFilesBlock
      chatId={scope.chatId}
      uploadIds={uploadIds}
      awaitingApproval={awaitingApproval ?? []}
      working={running}
      turnMark={turnMark(message.display.content, running)}
    />
  );
}

const selectRunning = (state: { isRunning: boolean }) => state.isRunning;

function BudgetContinue({ message, isLast }: { message: ThreadMessage; isLast: boolean }) {
  const onContinueBudget = useThreadSlot('onContinueBudget');
  const hasPendingDecision = useThreadSlot('hasPendingDecision') ?? false;
  const isContinuationBlocked = useThreadSlot('isContinuationBlocked') ?? false;
  const threadRunning = useThreadState(selectRunning);
  const shows = showsBudgetContinue({
    isLast,
    status: message.display.status,
    stopReason: workTraceOf(message)?.stopReason,
    threadRunning,
    hasPendingDecision,
    isContinuationBlocked,
    canContinue: onContinueBudget !== undefined,
  });
  return shows && onContinueBudget ? <BudgetContinueOnDemand onContinue={onContinueBudget} /> : null;
}

function Extras({ text, isLast, messageId }: { text: string; isLast: boolean; messageId: string }) {
  const render = useThreadSlot('renderAssistantExtras');
  return render ? <>{render(text, isLast, messageId)}</> : null;
}

export const AssistantMessage = memo(function AssistantMessage({ message, previous, isLast, closesRun }: AssistantMessageProps) {
  const { display, sources } = message;
  const source = sources[0];
  const status = display.status;
  const running = status?.type === 'running';
  const trace = workTraceOf(message);
  const traced = showsWorkTrace(message);
  const texts = display.content.filter((part): part is Extract<DisplayPart, { type: 'text' }> => part.type === 'text' && part.text.trim() !== '');
  const text = messageText(display);
  const revealed = source !== undefined && !isStoredMessageId(source.id) && source.textFrozen !== true;
  const planDocuments = readList(source?.planDocuments, readPlanDocument);

  return (
    <div
      id={messageElementId(source?.id ?? display.id)}
      data-slot="assistant-message"
      data-message-id={display.id}
      data-status={status?.type ?? 'complete'}
      className="group/assistant flex scroll-mt-4 flex-col gap-3"
    >
      {traced && trace ? (
        <WorkTraceView trace={trace} parts={display.content} status={status} createdAt={display.createdAt} />
      ) : (
        <MessagePartGroups parts={display.content} status={status} createdAt={display.createdAt} />
      )}
      <ThreadCards parts={display.content} isRunning={running} place="above-reply" />
      {texts.map((part, index) => (
        // Only the reply in progress is revealed: after the user's Stop the text received shows whole
        // at once, and so does the stored reply that takes over its row.
        <AssistantMarkdown key={index} text={part.text} progressive={revealed} streaming={running} />
      ))}
      <ThreadCards parts={display.content} isRunning={running} place="below-reply" />
      {isLast ? <BudgetContinue message={message} isLast={isLast} /> : null}
      {status?.type === 'incomplete' && status.reason === 'error' ? (
        <div role="alert" className="rounded-lg border border-st-fail-bd bg-st-fail-bg px-3 py-2 text-sm text-st-fail-fg">
          {status.error}
        </div>
      ) : null}
      {status?.type === 'incomplete' && status.reason === 'cancelled' ? <StoppedNote traced={traced} /> : null}
      {planDocuments.length > 0 ? <MessagePlanDocumentsOnDemand documents={planDocuments} /> : null}
      <TurnFiles message={message} previous={previous} running={running} />
      <Extras text={text} isLast={isLast} messageId={display.id} />
      {closesRun && !running ? <MessageActionBar message={message} text={text} /> : null}
    </div>
  );
});
