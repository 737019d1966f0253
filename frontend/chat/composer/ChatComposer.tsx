// The composer at the foot of a thread. A stand-in until the composer box takes its place: the
// pending decision, the feedback area with the page's error banner, the attached files, the
// composer's editor on the thread's composer, and the send, queue or stop button.
import { ArrowUp, Paperclip, Square, X } from 'lucide-react';
import type { Ref } from 'react';
import { Button, mergeClassNames, useTexts } from '../../platform';
import { useComposerRuntime, useComposerState, useThreadState } from '../runtime/ChatRuntimeProvider';
import { useThreadSlot, type PendingDecisionSlot } from '../runtime/threadSlots';
import { renderComposerDirectiveChip } from './composerChipElements';
import { ComposerInputRoot } from './ComposerInputRoot';
import { RemoveResourceMentionListener } from './RemoveResourceMentionListener';
import { COMPOSER_BOX_FOCUS_CLASSES, RichComposerInput } from './RichComposerInput';

export const DEFAULT_COMPOSER_INPUT_ID = 'chat-composer-input';
export const DEFAULT_COMPOSER_SUBMIT_ID = 'chat-composer-submit';

export interface ChatComposerProps {
  /** The feedback area above the box, which the thread view measures. */
  feedbackAreaRef?: Ref<HTMLDivElement>;
  className?: string;
}

const ignoreActiveChange = () => undefined;

function PendingDecision({ slot }: { slot: PendingDecisionSlot }) {
  return <>{typeof slot === 'function' ? slot(ignoreActiveChange) : slot}</>;
}

export function ChatComposer({ feedbackAreaRef, className }: ChatComposerProps) {
  const { t } = useTexts('chat');
  const composer = useComposerRuntime();
  const pendingDecision = useThreadSlot('pendingDecision');
  const errorBanner = useThreadSlot('errorBanner');
  const composerRef = useThreadSlot('composerRef');
  const inputMarker = useThreadSlot('composerInputTestId') ?? DEFAULT_COMPOSER_INPUT_ID;
  const submitMarker = useThreadSlot('composerSubmitTestId') ?? DEFAULT_COMPOSER_SUBMIT_ID;
  const placeholder = useThreadSlot('composerPlaceholder') ?? 'Work on anything. Use @ to select a resource.';
  const cancellationPending = useThreadSlot('isCancellationPending') ?? false;
  const isRunning = useThreadState((state) => state.isRunning);
  const canSend = useComposerState((state) => state.canSend);
  const canCancel = useComposerState((state) => state.canCancel);
  const hasDraft = useComposerState((state) => state.text.trim() !== '' || state.attachments.length > 0);
  const attachments = useComposerState((state) => state.attachments);

  const send = () => void composer.send();
  let action;
  if (!isRunning || hasDraft) {
    const queue = isRunning;
    const label = queue ? 'Queue message' : 'Send message';
    action = (
      <Button type="button" size="icon" aria-label={label} title={label} data-testid={queue ? `${submitMarker}-queue` : submitMarker} disabled={!canSend} onClick={send}>
        <ArrowUp aria-hidden="true" />
      </Button>
    );
  } else {
    action = (
      <Button
        type="button"
        size="icon"
        variant="secondary"
        aria-label="Stop response"
        title={cancellationPending ? 'Waiting for stop confirmation…' : 'Stop response'}
        aria-busy={cancellationPending || undefined}
        disabled={!canCancel || cancellationPending}
        onClick={() => composer.cancel()}
      >
        <Square aria-hidden="true" className="fill-current" />
      </Button>
    );
  }

  return (
    <div data-slot="chat-composer" className={mergeClassNames('flex flex-col gap-2', className)}>
      {pendingDecision !== undefined && pendingDecision !== null ? <PendingDecision slot={pendingDecision} /> : null}
      <div ref={feedbackAreaRef} data-slot="composer-feedback" className="flex flex-col gap-2 empty:hidden">
        {errorBanner}
      </div>
      <div className={mergeClassNames('flex flex-col gap-1 rounded-surface border border-border bg-card p-2 shadow-elev-1', COMPOSER_BOX_FOCUS_CLASSES)}>
        {attachments.length > 0 ? (
          <ul aria-label="Attached files" className="flex flex-wrap gap-1.5 px-1 pt-1">
            {attachments.map((attachment) => (
              <li key={attachment.id} className="flex max-w-60 items-center gap-1 rounded-pill bg-secondary py-0.5 pr-1 pl-2 text-xs">
                <Paperclip aria-hidden="true" className="size-3 shrink-0" />
                <span className="min-w-0 truncate">{attachment.name}</span>
                <button type="button" aria-label={`Remove ${attachment.name}`} onClick={() => void composer.removeAttachment(attachment.id)} className="rounded-pill p-0.5 hover:bg-secondary-hover">
                  <X aria-hidden="true" className="size-3" />
                </button>
              </li>
            ))}
          </ul>
        ) : null}
        <RichComposerInput placeholder={placeholder} submitMode="enter" directiveChip={renderComposerDirectiveChip}>
          <ComposerInputRoot marker={inputMarker} elementRef={composerRef} ariaLabel={t('composerControls.message')} />
          <RemoveResourceMentionListener />
        </RichComposerInput>
        <div className="flex items-center justify-end gap-2">{action}</div>
      </div>
      <span className="sr-only" aria-live="polite">
        {isRunning ? t('activity.thinking') : ''}
      </span>
    </div>
  );
}
