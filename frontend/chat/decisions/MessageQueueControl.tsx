// The message queue in the composer's project-control slot: runs one item action at a time, shows
// what failed or what could not be restored, and moves the focus where the user continues.
import { useRef, useState, type Ref } from 'react';
import { Alert, AlertDescription } from '../../platform';
import { DEFAULT_COMPOSER_INPUT_ID } from '../composer/composerDrafts';
import type { AgentModelCatalogState } from '../composer/useAgentModels';
import { useComposerRuntime } from '../runtime/ChatRuntimeProvider';
import type { MentionEntity } from '../runtime/threadSlots';
import type { MessageQueueItem } from './messageQueue';
import { MessageQueuePanel } from './MessageQueuePanel';
import { loadQueuedAttachments } from './queuedItems';
import { DRAFT_IN_THE_WAY_TEXT, isDraftInTheWay, queueActionErrorText, restoreQueuedEdit } from './queueEditRestore';
import { useMessageQueueTexts } from './messageQueueTexts';
import type { MessageQueue } from './useMessageQueue';

export interface MessageQueueControlProps {
  chatId: string;
  queue: MessageQueue;
  catalog: AgentModelCatalogState;
  currentModelId: string | null;
  mentionEntities?: readonly MentionEntity[];
  composerRef?: Ref<HTMLElement>;
  onRestoreModel?: (modelId: string) => Promise<unknown>;
  onRestoreEffort?: (effort: string) => Promise<unknown>;
  onRestoreAutonomy?: (level: string, budget: number) => Promise<unknown>;
}

type QueueAction = 'edit' | 'delete' | 'retry' | 'move';

export function MessageQueueControl({ chatId, queue, catalog, currentModelId, mentionEntities, composerRef, ...restores }: MessageQueueControlProps) {
  const texts = useMessageQueueTexts();
  const composer = useComposerRuntime();
  const panelRef = useRef<HTMLDivElement>(null);
  const running = useRef(false);
  const [busy, setBusy] = useState<{ itemId: string; action: QueueAction } | null>(null);
  const [actionError, setActionError] = useState<string | null>(null);
  const [actionNotice, setActionNotice] = useState<string | null>(null);

  const composerInput = () =>
    (composerRef && typeof composerRef === 'object' ? composerRef.current : null) ?? document.querySelector<HTMLElement>(`[data-testid="${DEFAULT_COMPOSER_INPUT_ID}"]`);
  const focusComposer = () => requestAnimationFrame(() => composerInput()?.focus());
  // After an action: the first button still enabled in a row, else the composer.
  const focusQueue = () =>
    requestAnimationFrame(() => (panelRef.current?.querySelector<HTMLButtonElement>('[data-testid="message-queue-row"] button:not(:disabled)') ?? composerInput())?.focus());

  const run = async (item: MessageQueueItem, action: QueueAction, work: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusy({ itemId: item.id, action });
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
    void run(item, action, async () => {
      await send(item);
      if (action === 'move') setActionNotice(texts.movedToFront);
      focusQueue();
    });

  const edit = (item: MessageQueueItem) => {
    // Taking the message back must not overwrite what the user is writing: nothing is claimed then.
    if (!running.current && isDraftInTheWay(composer.getState().text, item)) {
      setActionNotice(null);
      setActionError(DRAFT_IN_THE_WAY_TEXT);
      focusComposer();
      return;
    }
    void run(item, 'edit', async () => {
      const { snapshot } = await queue.claimEdit(item);
      const notes = await restoreQueuedEdit(snapshot, {
        chatId,
        catalog,
        currentModelId,
        ...(mentionEntities ? { mentionEntities } : {}),
        setText: composer.setText,
        addFile: composer.addAttachment,
        loadAttachments: loadQueuedAttachments,
        ...restores,
      });
      setActionError(notes.length > 0 ? notes.join(' ') : null);
      focusComposer();
    });
  };

  const notice = queue.notice ?? actionNotice;
  return (
    <div ref={panelRef} data-testid="message-queue" className="flex flex-col gap-1.5">
      {actionError !== null ? (
        <Alert variant="destructive" data-testid="message-queue-action-error" className="py-2 text-xs">
          <AlertDescription>{actionError}</AlertDescription>
        </Alert>
      ) : null}
      {notice !== null ? (
        <p data-testid="message-queue-notice" className="px-1 text-xs text-muted-foreground">
          {notice}
        </p>
      ) : null}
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
    </div>
  );
}
