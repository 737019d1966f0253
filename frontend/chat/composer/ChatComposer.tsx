// The composer at the foot of a thread: the pending decision, the feedback area with the page's
// error banner, the page's controls above the box, then the box itself (attached files, the
// editor, the length warning, the toolbar row with the counter and the send, queue or stop
// button). Long pastes become attached text files, the text is kept as a draft per chat, and
// Escape anywhere in the window stops a running turn.
import { ArrowUp, ListPlus, Loader2, Square } from 'lucide-react';
import { useEffect, type ReactNode, type Ref } from 'react';
import { useTexts, useUiLanguage } from '../../platform/i18n';
import { Button, mergeClassNames, Tooltip, TooltipContent, TooltipTrigger } from '../../platform/ui';
import { useComposerRuntime, useComposerState, useThreadState } from '../runtime/ChatRuntimeProvider';
import { useThreadSlot, type PendingDecisionSlot } from '../runtime/threadSlots';
import { preloadUploadManagerWhenIdle } from '../uploads/pageUploads';
import { useUploadLimits } from '../uploads/uploadHooks';
import { renderComposerDirectiveChip } from './composerChipElements';
import { composerDraftSlot, DEFAULT_COMPOSER_INPUT_ID } from './composerDrafts';
import { AttachButton } from './AttachButton';
import { DictationButton } from './DictationButton';
import { ComposerDraftSync } from './ComposerDraftSync';
import { ComposerUploadSync } from './ComposerUploadSync';
import { ComposerAttachmentTrayOnDemand, ContextBudgetIndicatorOnDemand, composerParts } from './composerPartsOnDemand';
import { ContextBudgetSpace } from './ContextBudgetSpace';
import { ComposerInputRoot } from './ComposerInputRoot';
import { ComposerSlashMenu } from './ComposerSlashMenu';
import { ComposerTriggerMenusProvider } from './composerTriggerMenus';
import { composerLengthState } from './composerLength';
import { isEscapeCancelKey } from './escapeCancel';
import { parseComposerMessage } from './parseComposerMessage';
import { RemoveResourceMentionListener } from './RemoveResourceMentionListener';
import { COMPOSER_BOX_FOCUS_CLASSES, RichComposerInput } from './RichComposerInput';
import { useComposerPaste } from './useComposerPaste';
import { useComposerAnnotations } from './useComposerAnnotations';
import { useAnnotationSession } from '../annotations/annotationSession';

export { DEFAULT_COMPOSER_INPUT_ID } from './composerDrafts';
export const DEFAULT_COMPOSER_SUBMIT_ID = 'chat-composer-submit';

const LENGTH_WARNING_ID = 'chat-composer-length-warning';

export interface ChatComposerProps {
  /** The feedback area above the box, which the thread view measures. */
  feedbackAreaRef?: Ref<HTMLDivElement>;
  className?: string;
}

const ignoreActiveChange = () => undefined;

function PendingDecision({ slot }: { slot: PendingDecisionSlot }) {
  return <>{typeof slot === 'function' ? slot(ignoreActiveChange) : slot}</>;
}

function WithTooltip({ tip, children }: { tip: ReactNode; children: ReactNode }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>{children}</TooltipTrigger>
      <TooltipContent>{tip}</TooltipContent>
    </Tooltip>
  );
}

/** The length of the content a send would carry (tokens of the plan and of known skills left out). */
const contentLength = (state: { text: string }) => parseComposerMessage(state.text).content.length;
const formatCount = (value: number, language: string) => new Intl.NumberFormat(language).format(value);
const hasDraftOf = (state: { text: string; attachments: readonly unknown[] }) => state.text.trim() !== '' || state.attachments.length > 0;

interface ActionButtonProps {
  submitMarker: string;
  cancellationPending: boolean;
  lengthAccepted: boolean;
}

function ComposerActionButton({ submitMarker, cancellationPending, lengthAccepted }: ActionButtonProps) {
  const { t } = useTexts('chat');
  const { t: common } = useTexts('common');
  const composer = useComposerRuntime();
  const isRunning = useThreadState((state) => state.isRunning);
  const canSend = useComposerState((state) => state.canSend);
  const canCancel = useComposerState((state) => state.canCancel);
  const hasDraft = useComposerState(hasDraftOf);

  if (!isRunning || hasDraft) {
    const label = isRunning ? t('composerControls.queue') : t('composerControls.send');
    const send = () => {
      if (lengthAccepted) void composer.send();
    };
    const enabled = canSend && lengthAccepted;
    const button = (
      <Button
        type="button"
        size="icon"
        aria-label={label}
        data-testid={isRunning ? `${submitMarker}-queue` : submitMarker}
        disabled={!enabled}
        onClick={send}
        className="rounded-full"
      >
        {isRunning ? <ListPlus aria-hidden="true" /> : <ArrowUp aria-hidden="true" />}
      </Button>
    );
    return enabled ? <WithTooltip tip={label}>{button}</WithTooltip> : button;
  }

  const stopLabel = t('composer.stopResponse');
  const pendingLabel = common('chatCancellation.pending');
  return (
    <WithTooltip
      tip={
        cancellationPending ? (
          pendingLabel
        ) : (
          <span className="flex items-center gap-2">
            {stopLabel}
            <kbd aria-label={t('composer.escape')} className="rounded-sm border border-border px-1 font-mono text-[0.7rem]">
              Esc
            </kbd>
          </span>
        )
      }
    >
      {/* A disabled button takes no pointer events, so the tooltip sits on a wrapper. */}
      <span className="inline-flex">
        <Button
          type="button"
          size="icon"
          variant="secondary"
          aria-label={stopLabel}
          title={cancellationPending ? pendingLabel : undefined}
          aria-busy={cancellationPending || undefined}
          disabled={!canCancel || cancellationPending}
          onClick={() => composer.cancel()}
          className="rounded-full"
        >
          {cancellationPending ? <Loader2 aria-hidden="true" className="animate-spin" /> : <Square aria-hidden="true" className="fill-current" />}
        </Button>
      </span>
    </WithTooltip>
  );
}

/** Escape anywhere in the window stops the running turn, unless something already handled it. */
function useEscapeCancel(cancellationPending: boolean): void {
  const composer = useComposerRuntime();
  const isRunning = useThreadState((state) => state.isRunning);
  useEffect(() => {
    if (!isRunning) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isEscapeCancelKey(event, { isRunning, canCancel: composer.getState().canCancel, cancellationPending })) return;
      event.preventDefault();
      composer.cancel();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [composer, isRunning, cancellationPending]);
}

/** The tray loads only once the composer holds a file. */
function AttachedFiles() {
  const hasAttachments = useComposerState((state) => state.attachments.length > 0);
  return hasAttachments ? <ComposerAttachmentTrayOnDemand /> : null;
}

/** The context ring of the slot's chat and model; its place is kept while it cannot measure. */
function ComposerContextBudget() {
  const budget = useThreadSlot('contextBudget');
  const draft = useComposerState((state) => state.text);
  const isRunning = useThreadState((state) => state.isRunning);
  if (!budget?.modelId) return null;
  if (!budget.chatId) return <ContextBudgetSpace />;
  return (
    <ContextBudgetIndicatorOnDemand
      modelId={budget.modelId}
      chatId={budget.chatId}
      {...(budget.projectId ? { projectId: budget.projectId } : {})}
      draft={draft}
      turnRunning={isRunning}
    />
  );
}

export function ChatComposer({ feedbackAreaRef, className }: ChatComposerProps) {
  const { t } = useTexts('chat');
  const composer = useComposerRuntime();
  const pendingDecision = useThreadSlot('pendingDecision');
  const errorBanner = useThreadSlot('errorBanner');
  const composerRef = useThreadSlot('composerRef');
  const mentionControl = useThreadSlot('mentionControl');
  const projectControl = useThreadSlot('projectControl');
  const executionControl = useThreadSlot('executionControl');
  const modelControl = useThreadSlot('modelControl');
  const enableAttachments = useThreadSlot('enableAttachments') ?? false;
  const uploadScope = useThreadSlot('uploadScope');
  const inputMarker = useThreadSlot('composerInputTestId') ?? DEFAULT_COMPOSER_INPUT_ID;
  const submitMarker = useThreadSlot('composerSubmitTestId') ?? DEFAULT_COMPOSER_SUBMIT_ID;
  const placeholder = useThreadSlot('composerPlaceholder') ?? t('composerControls.placeholder');
  const cancellationPending = useThreadSlot('isCancellationPending') ?? false;
  const isRunning = useThreadState((state) => state.isRunning);
  const language = useUiLanguage();
  const length = composerLengthState(useComposerState(contentLength));
  const limits = useUploadLimits();
  const paste = useComposerPaste({ enabled: enableAttachments, composer, limits, scope: uploadScope });
  useEscapeCancel(cancellationPending);
  useComposerAnnotations(composer, useAnnotationSession());
  useEffect(() => (enableAttachments ? composerParts.preloadWhenIdle() : undefined), [enableAttachments]);
  useEffect(() => (enableAttachments ? preloadUploadManagerWhenIdle() : undefined), [enableAttachments]);

  const draftSlot = composerDraftSlot(uploadScope && 'chatId' in uploadScope ? uploadScope.chatId : null, inputMarker);

  return (
    <ComposerTriggerMenusProvider>
    <div data-slot="chat-composer" className={mergeClassNames('flex flex-col gap-2', className)}>
      {pendingDecision !== undefined && pendingDecision !== null ? <PendingDecision slot={pendingDecision} /> : null}
      <div ref={feedbackAreaRef} data-slot="composer-feedback" className="flex flex-col gap-2 empty:hidden">
        {errorBanner}
      </div>
      {projectControl}
      <div
        data-composer-area=""
        onPasteCapture={paste.onPaste}
        className={mergeClassNames('flex flex-col gap-1 rounded-surface border border-border bg-card p-2 shadow-elev-1', COMPOSER_BOX_FOCUS_CLASSES)}
      >
        {enableAttachments ? <ComposerUploadSync scope={uploadScope} /> : null}
        <AttachedFiles />
        <RichComposerInput placeholder={placeholder} submitMode="enter" escapeCancels={false} directiveChip={renderComposerDirectiveChip}>
          <ComposerInputRoot
            marker={inputMarker}
            elementRef={composerRef}
            ariaLabel={t('composerControls.message')}
            blockSubmit={!length.accepted}
            describedBy={length.accepted ? undefined : LENGTH_WARNING_ID}
          />
          <RemoveResourceMentionListener />
          <ComposerSlashMenu draftSlot={draftSlot} />
          {mentionControl}
        </RichComposerInput>
        {draftSlot !== null ? <ComposerDraftSync chatId={draftSlot} inputTestId={inputMarker} /> : null}
        {length.accepted ? null : (
          <p id={LENGTH_WARNING_ID} role="alert" className="px-2 text-xs text-destructive">
            {t('composer.contentTooLong', { max: formatCount(length.max, language) })}
          </p>
        )}
        <div className="flex items-center gap-2">
          <div className="flex min-w-0 flex-1 items-center gap-2">
            {enableAttachments ? <AttachButton /> : null}
            {paste.error !== null ? (
              <p role="alert" className="min-w-0 truncate text-xs whitespace-pre-line text-destructive" title={paste.error}>
                {paste.error}
              </p>
            ) : null}
            <DictationButton />
            {executionControl}
          </div>
          {length.showCounter ? (
            <span data-testid="chat-composer-length" className={mergeClassNames('text-xs tabular-nums', length.accepted ? 'text-muted-foreground' : 'text-destructive')}>
              {t('composer.contentCount', { count: formatCount(length.length, language), max: formatCount(length.max, language) })}
            </span>
          ) : null}
          <ComposerContextBudget />
          {modelControl}
          <ComposerActionButton submitMarker={submitMarker} cancellationPending={cancellationPending} lengthAccepted={length.accepted} />
        </div>
      </div>
      <span className="sr-only" aria-live="polite">
        {isRunning ? t('activity.thinking') : ''}
      </span>
    </div>
    </ComposerTriggerMenusProvider>
  );
}
