// The message actions beyond copy, loaded on demand: "Helpful" and "Not helpful", the comment box
// of a negative rating, "Export Markdown", "More actions" with the fork items, and the budget's
// Continue button.
import { MessageSquare, MoreHorizontal, ThumbsDown, ThumbsUp, Download, Loader2 } from 'lucide-react';
import { useCallback, useState, useSyncExternalStore } from 'react';
import { downloadBlob } from '../../../platform/files';
import { fixedTexts, useTexts } from '../../../platform/i18n';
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
  toast,
} from '../../../platform/ui';
import { LIVE_TURN_MESSAGE_ID } from '../../messages/chatMessage';
import type { DisplayMessage } from '../../messages/displayMessage';
import type { ThreadMessage, ThreadState } from '../../runtime/agentChatRuntime';
import { useChatRuntime } from '../../runtime/ChatRuntimeProvider';
import type { ReadableStore } from '../../runtime/store';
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

/** Each message's first reply of its turn and the displays by id, in one pass over the thread. */
function turnRepliesOf(messages: readonly ThreadMessage[]): TurnReplies {
  const displays = messages.map((entry) => entry.display);
  return { firsts: firstAssistantsOfTurns(displays), displays: new Map(displays.map((display) => [display.id, display])) };
}

/** What a bar reads of the thread: its turn's first reply and that reply's stored rating. */
interface TurnReply {
  firstId: string;
  stored: MessageRating | null;
}

interface TurnReplyIndex {
  /** Tells `listener` when the turn reply of message `id` changes. */
  subscribe: (id: string, listener: () => void) => () => void;
  read: (id: string) => TurnReply;
}

/**
 * The turn replies of a thread's current messages, for all the bars under its replies. It follows
 * the thread once, reads the messages again once per change of the list, and tells a bar only when
 * its own values changed: a part streamed into the live reply makes a new list, and the bars of
 * the finished replies hear nothing of it.
 */
function createTurnReplyIndex(thread: ReadableStore<ThreadState>): TurnReplyIndex {
  let messages: readonly ThreadMessage[] | null = null;
  let replies: TurnReplies = { firsts: new Map(), displays: new Map() };
  const current = (): TurnReplies => {
    const now = thread.getState().messages;
    if (now !== messages) {
      messages = now;
      replies = turnRepliesOf(now);
    }
    return replies;
  };
  const replyOf = ({ firsts, displays }: TurnReplies, id: string): TurnReply => {
    const firstId = firsts.get(id) ?? id;
    return { firstId, stored: storedRating(displays.get(firstId)) };
  };
  const bars = new Set<{ id: string; seen: TurnReply; listener: () => void }>();
  let stopFollowing: (() => void) | null = null;
  const onThreadChange = () => {
    const now = current();
    for (const bar of [...bars]) {
      const reply = replyOf(now, bar.id);
      if (reply.firstId === bar.seen.firstId && reply.stored === bar.seen.stored) continue;
      bar.seen = reply;
      bar.listener();
    }
  };
  const read = (id: string) => replyOf(current(), id);
  return {
    read,
    subscribe(id, listener) {
      const bar = { id, seen: read(id), listener };
      bars.add(bar);
      stopFollowing ??= thread.subscribe(onThreadChange);
      return () => {
        bars.delete(bar);
        if (bars.size > 0 || stopFollowing === null) return;
        stopFollowing();
        stopFollowing = null;
      };
    },
  };
}

const turnReplyIndexes = new WeakMap<ReadableStore<ThreadState>, TurnReplyIndex>();

/** The turn reply of a message; the bar renders again only when its first reply or that reply's rating changes. */
function useTurnReply(message: ThreadMessage): TurnReply {
  const { thread } = useChatRuntime();
  let index = turnReplyIndexes.get(thread);
  if (index === undefined) {
    index = createTurnReplyIndex(thread);
    turnReplyIndexes.set(thread, index);
  }
  const { subscribe, read } = index;
  const id = message.display.id;
  const follow = useCallback((listener: () => void) => subscribe(id, listener), [subscribe, id]);
  const firstId = useSyncExternalStore(follow, () => read(id).firstId);
  const stored = useSyncExternalStore(follow, () => read(id).stored);
  return { firstId, stored };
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
  const { firstId, stored } = useTurnReply(message);
  const key = chatId !== null ? ratingKey(chatId, firstId) : '';
  const optimistic = useSyncExternalStore(messageRatings.subscribe, () => messageRatings.ratingOf(key));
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
