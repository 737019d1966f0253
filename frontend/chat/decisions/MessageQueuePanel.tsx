// The queued messages above the composer: their order, state and actions, with an announcement for
// screen readers that always says where the queue stands.
import { AlertCircle, Clock, LoaderCircle, MoreHorizontal, RotateCcw, Trash2 } from 'lucide-react';
import {
  Alert,
  AlertDescription,
  Button,
  ComposerTray,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  Skeleton,
  mergeClassNames,
} from '../../platform/ui';
import type { MessageQueueItem, MessageQueueSnapshot } from './messageQueue';
import { useMessageQueueTexts, type MessageQueueTexts } from './messageQueueTexts';
import { nextQueuedItemId, queuedItemText } from './queuedItems';

export interface MessageQueueHandlers {
  onMoveToFront: (item: MessageQueueItem) => void;
  onEdit: (item: MessageQueueItem) => void;
  onDelete: (item: MessageQueueItem) => void;
  onRetryItem: (item: MessageQueueItem) => void;
}

export interface MessageQueuePanelProps extends MessageQueueHandlers {
  snapshot: MessageQueueSnapshot | null;
  error: string | null;
  onRetry: () => void;
  isMoveToFrontVisible?: boolean;
  busyItemId: string | null;
  movingItemId: string | null;
}

function announcement(texts: MessageQueueTexts, snapshot: MessageQueueSnapshot | null, error: string | null): string {
  if (error !== null) return texts.loadFailed;
  if (!snapshot) return texts.loading;
  const { items } = snapshot;
  if (items.length === 0) return texts.empty;
  if (snapshot.blockedBy === 'hitl_pending') return texts.hitlPending;
  const statuses = items.map((item, index) => `${texts.position(index + 1, items.length)}, ${texts.status(item.status)}`).join('. ');
  return texts.pendingSummary(items.length, statuses);
}

export function MessageQueuePanel({ snapshot, error, onRetry, isMoveToFrontVisible = false, busyItemId, movingItemId, ...handlers }: MessageQueuePanelProps) {
  const texts = useMessageQueueTexts();
  const live = (
    <p className="sr-only" role="status" aria-live="polite" aria-atomic="true">
      {announcement(texts, snapshot, error)}
    </p>
  );
  if (!snapshot) {
    return (
      <>
        {live}
        {error !== null ? (
          <Alert variant="destructive" data-testid="message-queue-unavailable" className="flex items-center justify-between gap-2 py-2">
            <AlertDescription>{texts.unavailable}</AlertDescription>
            <Button size="sm" variant="outline" onClick={onRetry}>
              {texts.retry}
            </Button>
          </Alert>
        ) : (
          <Skeleton aria-label={texts.loading} role="progressbar" className="h-5 w-48 rounded-md" />
        )}
      </>
    );
  }
  const { items } = snapshot;
  if (items.length === 0) return live;
  const nextId = nextQueuedItemId(items);
  const busy = busyItemId !== null || items.some((item) => item.status === 'steering');
  return (
    <>
      {live}
      <ComposerTray aria-label={texts.panelLabel(items.length)} aria-busy={busy} data-testid="message-queue-panel">
        <span className="sr-only">{texts.pendingCount(items.length)}</span>
        {snapshot.blockedBy === 'hitl_pending' ? (
          <p data-testid="message-queue-blocked" className="px-1 pb-1 text-xs text-muted-foreground">
            {texts.hitlPending}
          </p>
        ) : null}
        <ol aria-label={texts.pendingMessages} className="flex max-h-40 flex-col gap-0.5 overflow-y-auto">
          {items.map((item, index) => (
            <MessageQueueRow
              key={item.id}
              item={item}
              index={index}
              total={items.length}
              texts={texts}
              {...handlers}
              isMoveToFrontVisible={isMoveToFrontVisible}
              busyItemId={busyItemId}
              movingItemId={movingItemId}
              isNext={item.id === nextId}
            />
          ))}
        </ol>
        {error !== null ? (
          <div data-testid="message-queue-refresh-failed" className="flex items-center justify-between gap-2 px-1 pt-1 text-xs text-muted-foreground">
            <span>{texts.refreshFailed}</span>
            <Button size="sm" variant="ghost" onClick={onRetry}>
              {texts.retry}
            </Button>
          </div>
        ) : null}
      </ComposerTray>
    </>
  );
}

export interface MessageQueueRowProps extends MessageQueueHandlers {
  item: MessageQueueItem;
  index: number;
  total: number;
  texts: MessageQueueTexts;
  isMoveToFrontVisible: boolean;
  busyItemId: string | null;
  movingItemId: string | null;
  isNext: boolean;
}

export function MessageQueueRow({ item, index, total, texts, isMoveToFrontVisible, busyItemId, movingItemId, isNext, ...handlers }: MessageQueueRowProps) {
  const position = index + 1;
  const locked = busyItemId !== null;
  const failed = item.status === 'failed';
  const text = queuedItemText(item, texts);
  const Icon = failed ? AlertCircle : item.status === 'steering' ? LoaderCircle : Clock;
  return (
    <li data-testid="message-queue-row" data-status={item.status} className="flex items-start gap-2 rounded-md px-1 py-1">
      <Icon aria-hidden className={mergeClassNames('mt-0.5 size-4 shrink-0', failed ? 'text-destructive' : 'text-muted-foreground', item.status === 'steering' && 'animate-spin motion-reduce:animate-none')} />
      <div className="min-w-0 flex-1">
        <p title={text} className="line-clamp-2 break-words">
          {text}
        </p>
        <p className="flex gap-2 text-xs text-muted-foreground">
          <span>{isNext ? texts.nextMessage : texts.position(position, total)}</span>
          {item.status === 'queued' ? <span className="sr-only">{texts.status('queued')}</span> : <span className={failed ? 'text-destructive' : undefined}>{texts.status(item.status)}</span>}
        </p>
        {failed && item.failureMessage ? <p className="text-xs text-destructive">{item.failureMessage}</p> : null}
      </div>
      <div className="flex shrink-0 items-center gap-0.5">
        {failed && item.canRetry ? (
          <Button size="sm" variant="ghost" aria-label={texts.retryMessage(position)} disabled={locked} onClick={() => handlers.onRetryItem(item)}>
            <RotateCcw aria-hidden />
            {texts.retry}
          </Button>
        ) : isMoveToFrontVisible ? (
          <Button
            size="sm"
            variant="ghost"
            aria-label={texts.moveToFrontMessage(position)}
            title={isNext ? texts.alreadyNext : texts.moveToFrontHint}
            disabled={locked || isNext || item.status !== 'queued'}
            onClick={() => handlers.onMoveToFront(item)}
          >
            {movingItemId === item.id ? texts.movingToFront : texts.moveToFront}
          </Button>
        ) : null}
        <Button size="icon" variant="ghost" className="size-8" aria-label={texts.deleteMessage(position)} title={texts.deleteAction} disabled={locked || item.status === 'steering'} onClick={() => handlers.onDelete(item)}>
          <Trash2 aria-hidden />
        </Button>
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button size="icon" variant="ghost" className="size-8" aria-label={texts.optionsFor(position)} disabled={locked}>
              <MoreHorizontal aria-hidden />
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            <DropdownMenuItem disabled={item.status !== 'queued'} onSelect={() => handlers.onEdit(item)}>
              {texts.editMessage(position)}
            </DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
      </div>
    </li>
  );
}
