// A user's message, right-aligned: the folded answer to an agent's question, or the bubble with
// the skill chip and the text (a message that a later subsystem's entry claims, as a question about
// the automation map, shows that entry's view), the files and annotations sent with it, and, on
// hover or focus, the send time and a copy button.
import { Clock } from 'lucide-react';
import { memo } from 'react';
import { Link } from 'react-router';
import { useUiLanguage } from '../../platform/i18n';
import { ROUTE_PATHS } from '../../platform/routing';
import { FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';
import { AnnotationMessageAttachment } from '../annotations/AnnotationMessageAttachment';
import { SentMessageAttachments } from '../attachments/SentMessageAttachments';
import { MessageEditor } from '../composer/MessageEditor';
import { UserMessageMarkdown } from '../composer/UserMessageMarkdown';
import { userTextOf, type ThreadMessage } from '../runtime/agentChatRuntime';
import { sessionSourceContentUrl } from '../sources/sessionSourceRecords';
import { useThreadSlot } from '../runtime/threadSlots';
import { useChatSlots } from '../sessions/chatSlots';
import { CopyTextButton } from './CopyTextButton';
import { useThreadProject } from './threadProject';
import { DecisionReceiptSummaryCardOnDemand } from './threadCardsOnDemand';
import { THREAD_TEXTS } from './threadTexts';
import { isReceiptMessage, sendTimeText, userBubble } from './threadView';
import type { CopyState } from './useCopyText';

export interface UserMessageProps {
  message: ThreadMessage;
  isEditing: boolean;
}

const copyMessageLabel = (state: CopyState) =>
  state === 'copying' ? THREAD_TEXTS.copying : state === 'copied' ? THREAD_TEXTS.copied : THREAD_TEXTS.copyMessage;

function useScopeChatId(): string | undefined {
  const scope = useThreadSlot('uploadScope');
  return scope && 'chatId' in scope ? scope.chatId : undefined;
}

/** The comments sent with the message, their screenshots read from the chat's uploads. */
function Annotations({ group, preview }: { group: unknown; preview: unknown }) {
  const chatId = useScopeChatId();
  return <AnnotationMessageAttachment group={group} preview={preview} contentUrl={sessionSourceContentUrl} {...(chatId === undefined ? {} : { chatId })} />;
}

function Attachments({ message }: { message: ThreadMessage }) {
  const chatId = useScopeChatId();
  const attachments = message.display.attachments;
  if (!attachments || attachments.length === 0) return null;
  return chatId === undefined ? <SentMessageAttachments attachments={attachments} /> : <SentMessageAttachments attachments={attachments} chatId={chatId} />;
}

export const UserMessage = memo(function UserMessage({ message, isEditing }: UserMessageProps) {
  const language = useUiLanguage();
  const projectId = useThreadProject();
  const messageViews = useChatSlots('user-message');
  const { display, sources } = message;
  const source = sources[0];
  if (isEditing) return <MessageEditor />;
  if (isReceiptMessage(display) && source?.decisionReceiptSummary !== undefined) {
    return <DecisionReceiptSummaryCardOnDemand summary={source.decisionReceiptSummary} />;
  }

  const text = userTextOf(display);
  const sent = { text, projectId };
  const claimed = messageViews.find((view) => view.claims(sent));
  const bubble = userBubble(text, source?.invokedSkill);
  const time = sendTimeText(display.createdAt, language);
  const hasBubble = claimed !== undefined || bubble.skill !== null || bubble.showText;

  return (
    <div data-slot="user-message" data-message-id={display.id} className="group/user flex flex-col items-end gap-1.5">
      {source?.origin === 'scheduled_task' ? (
        <p className="flex items-center gap-1.5 text-xs text-muted-foreground">
          <Clock aria-hidden="true" className="size-3.5" />
          {THREAD_TEXTS.sentByScheduledTask}
        </p>
      ) : null}
      {hasBubble ? (
        <div className="max-w-[85%] rounded-2xl bg-secondary px-4 py-2.5 text-sm text-secondary-foreground">
          {claimed ? (
            <claimed.View {...sent} />
          ) : (
            <>
              {bubble.skill ? (
                <Link
                  to={`${ROUTE_PATHS.skillSettings}?${new URLSearchParams({ skill: bubble.skill.id }).toString()}`}
                  data-slot="skill-chip"
                  className={mergeClassNames('mr-1.5 inline-flex items-center rounded-pill bg-primary-tint px-2 py-0.5 text-xs font-medium text-primary-ink', FOCUS_RING_CLASSES)}
                >
                  /{bubble.skill.name}
                </Link>
              ) : null}
              {bubble.showText ? <UserMessageMarkdown text={text} /> : null}
            </>
          )}
        </div>
      ) : null}
      {source?.annotations !== undefined ? <Annotations group={source.annotations} preview={source.annotationPreview} /> : null}
      <Attachments message={message} />
      {time !== null && source ? (
        <div className="flex items-center gap-1 text-xs text-muted-foreground opacity-0 transition-opacity group-focus-within/user:opacity-100 group-hover/user:opacity-100 motion-reduce:transition-none">
          <time dateTime={display.createdAt.toISOString()}>{time}</time>
          <CopyTextButton text={source.content} label={copyMessageLabel} className="size-7" />
        </div>
      ) : null}
    </div>
  );
});
