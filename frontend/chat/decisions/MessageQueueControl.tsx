// The message queue in the composer's project-control slot: runs one item action at a time, shows
// what failed or what could not be restored, and moves the focus where the user continues. A
// message the queue gave up is never dropped: when the claim's answer was lost its row's text goes
// back into the composer, and while the user writes a draft of their own it stays on screen until
// they take it or discard it. What the control says stays until dismissed, also once the queue is
// empty and hidden.
import { X } from 'lucide-react';
import { useRef, useState, type Ref } from 'react';
import { Alert, AlertDescription, Button } from '../../platform/ui';
import { DEFAULT_COMPOSER_INPUT_ID } from '../composer/composerDrafts';
import type { AgentModelCatalogState } from '../composer/useAgentModels';
import { useComposerRuntime } from '../runtime/ChatRuntimeProvider';
import type { MentionEntity } from '../runtime/threadSlots';
import type { MessageQueueItem } from './messageQueue';
import { MessageQueuePanel } from './MessageQueuePanel';
import { loadQueuedAttachments } from './queuedItems';
import {
  DRAFT_IN_THE_WAY_TEXT,
  UNCONFIRMED_EDIT_NOTE,
  isDraftInTheWay,
  mayHaveTakenItem,
  queueActionErrorText,
  restoreQueuedEdit,
  type TakenBackMessage,
} from './queueEditRestore';
import { useMessageQueueTexts, type MessageQueueTexts } from './messageQueueTexts';
import type { MessageQueue } from './useMessageQueue';

export interface MessageQueueControlProps {
  chatId: string;
  queue: MessageQueue;
  /** Whether the queue itself shows (the chat works, it holds messages or its read failed); else only what the control says. */
  isQueueShown?: boolean;
  catalog: AgentModelCatalogState;
  currentModelId: string | null;
  mentionEntities?: readonly MentionEntity[];
  composerRef?: Ref<HTMLElement>;
  onRestoreModel?: (modelId: string) => Promise<unknown>;
  onRestoreEffort?: (effort: string) => Promise<unknown>;
  onRestoreAutonomy?: (level: string, budget: number) => Promise<unknown>;
}

type QueueAction = 'edit' | 'delete' | 'retry' | 'move';

interface TakenBackCardProps {
  message: TakenBackMessage;
  texts: MessageQueueTexts;
  disabled: boolean;
  onEdit: () => void;
  onDiscard: () => void;
}

function TakenBackCard({ message, texts, disabled, onEdit, onDiscard }: TakenBackCardProps) {
  return (
    <section aria-label={texts.takenBack} data-testid="message-queue-taken-back" className="rounded-md border border-border bg-muted px-2 py-1.5 text-sm">
      <p className="text-xs text-muted-foreground">{texts.takenBack}</p>
      <p title={message.content} className="line-clamp-3 break-words whitespace-pre-wrap">
        {message.content}
      </p>
      <div className="flex justify-end gap-1 pt-1">
        <Button size="sm" variant="ghost" disabled={disabled} onClick={onDiscard}>
          {texts.discard}
        </Button>
        <Button size="sm" variant="outline" disabled={disabled} onClick={onEdit}>
          {texts.editTakenBack}
        </Button>
      </div>
    </section>
  );
}

export function MessageQueueControl({ chatId, queue, isQueueShown = true, catalog, currentModelId, mentionEntities, composerRef, ...restores }: MessageQueueControlProps) {
  const texts = useMessageQueueTexts();
  const composer = useComposerRuntime();
  const panelRef = useRef<HTMLDivElement>(null);
  const running = useRef(false);
  const [busy, setBusy] = useState<{ itemId: string; action: QueueAction } | null>(null);
  const [actionError, setActionError] = useState<string | null>(null);
  const [actionNotice, setActionNotice] = useState<string | null>(null);
  const [takenBack, setTakenBack] = useState<readonly TakenBackMessage[]>([]);
  const forget = (message: TakenBackMessage) => setTakenBack((kept) => kept.filter((entry) => entry.itemId !== message.itemId));

  const composerInput = () =>
    (composerRef && typeof composerRef === 'object' ? composerRef.current : null) ?? document.querySelector<HTMLElement>(`[data-testid="${DEFAULT_COMPOSER_INPUT_ID}"]`);
  const focusComposer = () => requestAnimationFrame(() => composerInput()?.focus());
  // After an action: the first button still enabled in a row, else the composer.
  const focusQueue = () =>
    requestAnimationFrame(() => (panelRef.current?.querySelector<HTMLButtonElement>('[data-testid="message-queue-row"] button:not(:disabled)') ?? composerInput())?.focus());

  const run = async (itemId: string, action: QueueAction, work: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusy({ itemId, action });
    setActionError(null);
    setActionNotice(null);
    try {
      await work();
    } catch (error) {
      setActionError(queueActionErrorText(error));
      focusQueue();
    } finally {
      running.current = false;
      setBusy(null);
    }
  };

  const simple = (item: MessageQueueItem, action: Exclude<QueueAction, 'edit'>, send: (item: MessageQueueItem) => Promise<unknown>) =>
    void run(item.id, action, async () => {
      await send(item);
      if (action === 'move') setActionNotice(texts.movedToFront);
      focusQueue();
    });

  // Into the composer, unless the user wrote a draft of their own while the claim was out: then
  // the draft stays and the message waits on screen beside the notice.
  const putBack = async (message: TakenBackMessage) => {
    if (isDraftInTheWay(composer.getState().text, message)) {
      setTakenBack((kept) => [...kept.filter((entry) => entry.itemId !== message.itemId), message]);
      setActionError(DRAFT_IN_THE_WAY_TEXT);
      focusComposer();
      return;
    }
    forget(message);
    let notes = [UNCONFIRMED_EDIT_NOTE];
    if (message.snapshot) {
      notes = await restoreQueuedEdit(message.snapshot, {
        chatId,
        catalog,
        currentModelId,
        ...(mentionEntities ? { mentionEntities } : {}),
        setText: composer.setText,
        addFile: composer.addAttachment,
        loadAttachments: loadQueuedAttachments,
        ...restores,
      });
    } else {
      composer.setText(message.content);
    }
    setActionError(notes.length > 0 ? notes.join(' ') : null);
    focusComposer();
  };

  const edit = (item: MessageQueueItem) => {
    // Taking the message back must not overwrite what the user is writing: nothing is claimed then.
    if (!running.current && isDraftInTheWay(composer.getState().text, item)) {
      setActionNotice(null);
      setActionError(DRAFT_IN_THE_WAY_TEXT);
      focusComposer();
      return;
    }
    void run(item.id, 'edit', async () => {
      let message: TakenBackMessage;
      try {
        const { snapshot } = await queue.claimEdit(item);
        message = { itemId: item.id, content: snapshot.content, snapshot };
      } catch (error) {
        if (!mayHaveTakenItem(error, queue.waits(item.id))) throw error;
        message = { itemId: item.id, content: item.content, snapshot: null };
      }
      await putBack(message);
    });
  };

  const notice = queue.notice ?? actionNotice;
  if (!isQueueShown && busy === null && actionError === null && notice === null && takenBack.length === 0) return null;
  return (
    <div ref={panelRef} data-testid="message-queue" className="flex flex-col gap-1.5">
      {actionError !== null ? (
        <Alert variant="destructive" data-testid="message-queue-action-error" className="flex items-start gap-2 py-2 text-xs">
          <AlertDescription className="min-w-0 flex-1 self-center">{actionError}</AlertDescription>
          <Button size="icon" variant="ghost" className="-my-0.5 -mr-1 size-7 shrink-0 text-current" aria-label={texts.dismiss} title={texts.dismiss} onClick={() => setActionError(null)}>
            <X aria-hidden />
          </Button>
        </Alert>
      ) : null}
      {takenBack.map((message) => (
        <TakenBackCard
          key={message.itemId}
          message={message}
          texts={texts}
          disabled={busy !== null}
          onEdit={() => void run(message.itemId, 'edit', () => putBack(message))}
          onDiscard={() => forget(message)}
        />
      ))}
      {notice !== null ? (
        <p data-testid="message-queue-notice" className="px-1 text-xs text-muted-foreground">
          {notice}
        </p>
      ) : null}
      {isQueueShown ? (
        <MessageQueuePanel
          snapshot={queue.snapshot}
          error={queue.error}
          onRetry={() => void queue.refresh()}
          onEdit={edit}
          onDelete={(item) => simple(item, 'delete', queue.deleteItem)}
          onRetryItem={(item) => simple(item, 'retry', queue.retryItem)}
          onMoveToFront={(item) => simple(item, 'move', queue.moveToFront)}
          busyItemId={busy?.itemId ?? null}
          movingItemId={busy?.action === 'move' ? busy.itemId : null}
        />
      ) : null}
    </div>
  );
}
