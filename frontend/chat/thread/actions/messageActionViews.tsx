// The message actions beyond copy, loaded on demand: "Helpful" and "Not helpful", the comment box
// of a negative rating, "Export Markdown", "More actions" with the fork items, and the budget's
// Continue button.
import { MessageSquare, MoreHorizontal, ThumbsDown, ThumbsUp, Download, Loader2 } from 'lucide-react';
import { useState, useSyncExternalStore } from 'react';
import {
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuTrigger,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Textarea,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
  downloadBlob,
  fixedTexts,
  toast,
  useTexts,
} from '../../../platform';
import { LIVE_TURN_MESSAGE_ID } from '../../messages/chatMessage';
import type { DisplayMessage } from '../../messages/displayMessage';
import type { ThreadMessage } from '../../runtime/agentChatRuntime';
import { useThreadState } from '../../runtime/ChatRuntimeProvider';
import { useThreadSlot } from '../../runtime/threadSlots';
import { ChatForkMenuItems } from '../../sessions/ChatForkMenuItems';
import { firstAssistantsOfTurns } from '../threadView';
import { createRatingStore, ratingKey, saveMessageFeedback, type MessageRating } from './messageFeedback';

export const COMMENT_MAX_LENGTH = 2000;

/** The ratings of this page, kept across the thread's renders. */
export const messageRatings = createRatingStore(saveMessageFeedback, () => {
  toast.error(fixedTexts('chat')('feedback.ratingFailed'));
});

function storedRating(display: DisplayMessage | undefined): MessageRating | null {
  const type = display?.metadata.submittedFeedback?.type;
  return type === 'positive' ? 'up' : type === 'negative' ? 'down' : null;
}

/** The file name of a reply exported alone: its day, so that several exports stay apart by name. */
export function replyExportFileName(createdAt: Date | undefined): string {
  const day = createdAt && !Number.isNaN(createdAt.getTime()) ? createdAt.toISOString().slice(0, 10) : 'reply';
  return day === 'reply' ? 'reply.md' : `reply-${day}.md`;
}

interface TurnReplies {
  firsts: ReadonlyMap<string, string>;
  displays: ReadonlyMap<string, DisplayMessage>;
}

const turnRepliesByThread = new WeakMap<readonly ThreadMessage[], TurnReplies>();

/**
 * Each message's first reply of its turn and the displays by id, made once per list of messages and
 * shared by every row's bar: a part streamed into the live reply makes a new list, and each bar
 * then reads two values from it instead of walking the thread.
 */
function turnRepliesOf(messages: readonly ThreadMessage[]): TurnReplies {
  let replies = turnRepliesByThread.get(messages);
  if (replies === undefined) {
    const displays = messages.map((entry) => entry.display);
    replies = { firsts: firstAssistantsOfTurns(displays), displays: new Map(displays.map((display) => [display.id, display])) };
    turnRepliesByThread.set(messages, replies);
  }
  return replies;
}

function IconAction({ label, pressed, onClick, children }: { label: string; pressed?: boolean; onClick: () => void; children: React.ReactNode }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Button type="button" variant="ghost" size="icon" className="size-8" aria-label={label} aria-pressed={pressed} onClick={onClick}>
          {children}
        </Button>
      </TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  );
}

function CommentBox({ chatId, messageId }: { chatId: string; messageId: string }) {
  const { t } = useTexts('chat');
  const [open, setOpen] = useState(false);
  const [comment, setComment] = useState('');
  const [saving, setSaving] = useState(false);
  const [saved, setSaved] = useState(false);
  const label = saved ? t('feedback.saved') : t('feedback.tooltip');
  const save = async () => {
    const text = comment.trim();
    if (text === '') {
      setOpen(false);
      return;
    }
    setSaving(true);
    try {
      await saveMessageFeedback({ chatId, messageId, rating: 'down', comment: text });
      setSaved(true);
      setOpen(false);
    } catch {
      // The box stays open with the comment, to be saved again.
    } finally {
      setSaving(false);
    }
  };
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <Tooltip>
        <TooltipTrigger asChild>
          <PopoverTrigger asChild>
            <Button type="button" variant="ghost" size="icon" className="size-8" aria-label={label} data-testid="message-feedback-comment">
              <MessageSquare aria-hidden="true" />
            </Button>
          </PopoverTrigger>
        </TooltipTrigger>
        <TooltipContent>{label}</TooltipContent>
      </Tooltip>
      <PopoverContent className="flex w-80 flex-col gap-2" data-testid="message-feedback-box">
        <Textarea
          value={comment}
          maxLength={COMMENT_MAX_LENGTH}
          placeholder={t('feedback.placeholder')}
          aria-label={t('feedback.tooltip')}
          onChange={(event) => setComment(event.target.value)}
        />
        <Button type="button" size="sm" className="self-end" disabled={saving} onClick={() => void save()}>
          {t('feedback.save')}
        </Button>
      </PopoverContent>
    </Popover>
  );
}

export interface MessageActionsProps {
  message: ThreadMessage;
  text: string;
  /** Tells the bar that a menu or box is open, so that it stays shown. */
  onMenuOpenChange?: (open: boolean) => void;
}

/** The bar's actions after copy. */
export function MessageActions({ message, text, onMenuOpenChange }: MessageActionsProps) {
  const { t } = useTexts('chat');
  const chat = useThreadSlot('contextBudget');
  const chatId = chat?.chatId ?? null;
  const projectId = chat?.projectId ?? null;
  // Only the turn's first reply and its stored rating are read, so a part streamed into the live
  // reply does not render the bars of the other rows.
  const firstId = useThreadState((state) => turnRepliesOf(state.messages).firsts.get(message.display.id) ?? message.display.id);
  const key = chatId !== null ? ratingKey(chatId, firstId) : '';
  const optimistic = useSyncExternalStore(messageRatings.subscribe, () => messageRatings.ratingOf(key));
  const stored = useThreadState((state) => storedRating(turnRepliesOf(state.messages).displays.get(firstId)));
  const rating = optimistic !== undefined ? optimistic : stored;
  const live = message.display.id === LIVE_TURN_MESSAGE_ID || firstId === LIVE_TURN_MESSAGE_ID;
  const rate = (value: MessageRating) => {
    if (chatId === null || live) return;
    void messageRatings.rate(chatId, firstId, value, stored);
  };
  const afterMessageId = message.sources.at(-1)?.id ?? message.display.id;
  const exportMarkdown = () => {
    downloadBlob(replyExportFileName(message.display.createdAt), new Blob([`${text}\n`], { type: 'text/markdown;charset=utf-8' }));
  };
  return (
    <>
      {chatId !== null ? (
        <>
          <IconAction label={t('messageActions.helpful')} pressed={rating === 'up'} onClick={() => rate('up')}>
            <ThumbsUp aria-hidden="true" className={rating === 'up' ? 'fill-current' : undefined} />
          </IconAction>
          <IconAction label={t('messageActions.notHelpful')} pressed={rating === 'down'} onClick={() => rate('down')}>
            <ThumbsDown aria-hidden="true" className={rating === 'down' ? 'fill-current' : undefined} />
          </IconAction>
          {rating === 'down' && !live ? <CommentBox chatId={chatId} messageId={firstId} /> : null}
        </>
      ) : null}
      <IconAction label={t('messageActions.exportMarkdown')} onClick={exportMarkdown}>
        <Download aria-hidden="true" />
      </IconAction>
      {chatId !== null && !live ? (
        <DropdownMenu onOpenChange={onMenuOpenChange}>
          <DropdownMenuTrigger asChild>
            <Button type="button" variant="ghost" size="icon" className="size-8" aria-label={t('messageActions.moreActions')} data-testid="message-more-actions">
              <MoreHorizontal aria-hidden="true" />
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="start">
            <ChatForkMenuItems testIdPrefix="chat-message" chatId={chatId} projectId={projectId} afterMessageId={afterMessageId} />
          </DropdownMenuContent>
        </DropdownMenu>
      ) : null}
    </>
  );
}

/** Continue after the run's budget ran out: sends the language's prompt once; a failure can be retried. */
export function BudgetContinueButton({ onContinue }: { onContinue: (prompt: string) => Promise<void> }) {
  const { t } = useTexts('chat');
  const [state, setState] = useState<'idle' | 'sending' | 'sent' | 'failed'>('idle');
  const label = t('budgetContinue.label');
  const press = async () => {
    if (state === 'sending' || state === 'sent') return;
    setState('sending');
    try {
      await onContinue(t('budgetContinue.prompt'));
      setState('sent');
    } catch {
      setState('failed');
    }
  };
  return (
    <div className="flex flex-col items-start gap-2">
      <Button type="button" variant="outline" size="sm" disabled={state === 'sending' || state === 'sent'} aria-busy={state === 'sending'} onClick={() => void press()} data-testid="budget-continue">
        {state === 'sending' ? <Loader2 className="animate-spin" aria-hidden="true" /> : null}
        {label}
      </Button>
      {state === 'failed' ? (
        <p role="alert" className="text-sm text-st-fail-fg">
          {`${label}: ${t('budgetContinue.failed')}`}
        </p>
      ) : null}
    </div>
  );
}
