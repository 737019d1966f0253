// The dock above the composer that asks the agent's questions one at a time, by mouse or keyboard,
// and once they are answered shrinks to the state of the answer's send.
import { X } from 'lucide-react';
import { useEffect, useId, useRef, useState, type Dispatch, type KeyboardEvent, type ReactNode } from 'react';
import { Button, mergeClassNames } from '../../platform/ui';
import { focusComposerInput } from '../composer/composerDrafts';
import { useChatActivityTexts, type DecisionTexts } from '../thread/chatActivityTexts';
import { MAX_DECISION_TEXT_LENGTH } from './decisionAnswer';
import {
  activeQuestion,
  canAnswerDraft,
  draftOf,
  isDecisionOptionDisabled,
  isSkipShown,
  type DecisionDockAction,
  type DecisionDockState,
} from './decisionDockState';
import type { DecisionOption, DecisionQuestion } from '../decisionRequests/decisionRequest';
import { DockCollapseToggle } from './DockCollapseToggle';
import { FreeTextLimitCounter } from './FreeTextLimitCounter';
import type { DecisionSubmissionStatus } from './useDecisionDockController';
import './decisionDock.css';

export interface DecisionDockProps {
  state: DecisionDockState;
  dispatch: Dispatch<DecisionDockAction>;
  disabled?: boolean;
  submissionStatus?: DecisionSubmissionStatus;
  submissionError?: string | null;
  onRetrySubmission?: () => void;
  /** Shown inside an option, after its label. */
  optionPreview?: Readonly<Record<string, ReactNode>>;
  /** Shown below an option. */
  optionDetails?: Readonly<Record<string, ReactNode>>;
}

const TEXT_ENTRY = 'input:not([type="radio"]):not([type="checkbox"]), textarea, select, [contenteditable=""], [contenteditable="true"], [role="textbox"]';

function isTextEntry(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(TEXT_ENTRY) !== null;
}

/** The label an option shows; the interview's "wait" step reads as a request to review the data. */
function optionLabel(state: DecisionDockState, question: DecisionQuestion, option: DecisionOption, texts: DecisionTexts): string {
  const designRules = state.request.appDesign !== undefined && state.request.appDesign.package !== 'contextual';
  return designRules && question.id === 'confirm' && option.id === 'wait' ? texts.reviewDataWithAgent : option.label;
}

function SubmissionFace({ state, submissionStatus, submissionError, onRetrySubmission, texts }: {
  state: DecisionDockState;
  submissionStatus: DecisionSubmissionStatus;
  submissionError: string | null;
  onRetrySubmission?: () => void;
  texts: DecisionTexts;
}) {
  if (submissionStatus === 'error' || submissionStatus === 'unsent') {
    const message = submissionStatus === 'unsent' ? texts.notSent : (submissionError ?? texts.submitFailed);
    return (
      <div data-slot="decision-submission" className="flex items-center gap-3 rounded-surface border border-destructive/40 bg-card p-3 text-sm">
        <p role="alert" className="min-w-0 flex-1 text-destructive">
          {message}
        </p>
        <Button type="button" size="sm" variant="outline" onClick={onRetrySubmission}>
          {texts.retry}
        </Button>
      </div>
    );
  }
  if (submissionStatus === 'queued') {
    return (
      <div data-slot="decision-submission" role="status" className="rounded-surface border border-border bg-card p-3 text-sm text-muted-foreground">
        {texts.queued}
      </div>
    );
  }
  const announcement =
    submissionStatus === 'accepted' ? (state.cancelled ? texts.cancelled : texts.sent) : state.cancelled ? texts.cancelling : texts.sending;
  return (
    <div data-slot="decision-submission" role="status" aria-live="polite" className="sr-only">
      {announcement}
    </div>
  );
}

export function DecisionDock({
  state,
  dispatch,
  disabled = false,
  submissionStatus = 'idle',
  submissionError = null,
  onRetrySubmission,
  optionPreview,
  optionDetails,
}: DecisionDockProps) {
  const texts = useChatActivityTexts().decision;
  const dockRef = useRef<HTMLFieldSetElement>(null);
  const textRef = useRef<HTMLTextAreaElement>(null);
  const optionRefs = useRef<(HTMLInputElement | null)[]>([]);
  const [collapsedAt, setCollapsedAt] = useState<number | null>(null);
  const shownIndex = useRef(state.activeIndex);
  const baseId = useId();

  // A new question takes the focus to the dock (not on first show).
  useEffect(() => {
    if (shownIndex.current === state.activeIndex) return;
    shownIndex.current = state.activeIndex;
    dockRef.current?.focus();
  }, [state.activeIndex]);

  // Answering the last question removes the control that held the focus: it goes on to the composer.
  const finished = state.completed || state.cancelled;
  const wasFinished = useRef(finished);
  useEffect(() => {
    if (finished && !wasFinished.current && (document.activeElement === null || document.activeElement === document.body)) focusComposerInput();
    wasFinished.current = finished;
  }, [finished]);

  if (finished) {
    return <SubmissionFace state={state} submissionStatus={submissionStatus} submissionError={submissionError} onRetrySubmission={onRetrySubmission} texts={texts} />;
  }

  const question = activeQuestion(state);
  const draft = draftOf(state, question.id);
  const total = state.request.questions.length;
  const last = state.activeIndex === total - 1;
  const multiple = question.allowMultiple === true;
  const controlsDisabled = disabled || state.transitionLocked || submissionStatus !== 'idle';
  const collapsed = collapsedAt === state.activeIndex;
  const progress = texts.progress(state.activeIndex + 1, total);
  const enabledOption = (index: number) => {
    const option = question.options[index];
    return option !== undefined && !isDecisionOptionDisabled(state, question, option.id);
  };

  const stage = (optionId: string) => dispatch({ type: 'stage_option', optionId });
  const answerIfReady = () => {
    if (canAnswerDraft(draft)) dispatch({ type: 'next' });
  };

  const moveFocus = (step: 1 | -1) => {
    const enabled = question.options.map((_, index) => index).filter(enabledOption);
    if (enabled.length === 0) return;
    const focused = optionRefs.current.findIndex((element) => element !== null && element === document.activeElement);
    const staged = question.options.findIndex((option) => draft.optionIds.includes(option.id));
    const from = focused >= 0 ? focused : staged;
    let position = enabled.indexOf(from);
    if (position < 0) position = step === 1 ? -1 : enabled.length;
    const target = enabled[(position + step + enabled.length) % enabled.length] as number;
    optionRefs.current[target]?.focus();
    const option = question.options[target];
    if (!multiple && option) stage(option.id);
  };

  const onKeyDownCapture = (event: KeyboardEvent<HTMLFieldSetElement>) => {
    if (controlsDisabled || event.defaultPrevented || event.repeat) return;
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || event.nativeEvent.isComposing) return;
    if (isTextEntry(event.target)) return;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      if (collapsed) return;
      event.preventDefault();
      moveFocus(event.key === 'ArrowDown' ? 1 : -1);
      return;
    }
    if (event.key === 'Enter') {
      const target = event.target as Element;
      if (target.closest('button') !== null) return;
      event.preventDefault();
      answerIfReady();
      return;
    }
    if (/^[1-9]$/.test(event.key)) {
      const index = Number(event.key) - 1;
      const option = question.options[index];
      if (option) {
        event.preventDefault();
        stage(option.id);
      } else if (question.allowFreeText === true && index === question.options.length) {
        event.preventDefault();
        textRef.current?.focus();
      }
    }
  };

  const bodyId = `${baseId}-body`;
  const counterId = `${baseId}-counter`;
  const components = state.request.appDesign !== undefined && question.id === 'components';

  return (
    <fieldset
      ref={dockRef}
      tabIndex={-1}
      data-slot="decision-dock"
      onKeyDownCapture={onKeyDownCapture}
      className="flex max-h-[min(70vh,36rem)] min-w-0 flex-col overflow-hidden rounded-surface border border-border bg-card text-sm shadow-elev-1 focus-visible:outline-2 focus-visible:outline-ring"
    >
      <legend className="sr-only">{texts.questionsLegend}</legend>
      <div className="flex items-center gap-2 border-b border-border px-3 py-2">
        {collapsed ? (
          <span className="min-w-0 flex-1 truncate font-medium" title={question.prompt}>
            {question.prompt}
          </span>
        ) : null}
        <span className={mergeClassNames('text-xs text-muted-foreground', collapsed ? '' : 'flex-1')}>{progress}</span>
        {question.allowCancel === true ? (
          <Button type="button" size="icon" variant="ghost" className="size-7" aria-label={texts.cancelAll} title={texts.cancelAll} disabled={controlsDisabled} onClick={() => dispatch({ type: 'cancel' })}>
            <X aria-hidden="true" />
          </Button>
        ) : null}
        <DockCollapseToggle
          collapsed={collapsed}
          bodyId={bodyId}
          collapseLabel={texts.collapse}
          expandLabel={texts.expand}
          onToggle={() => setCollapsedAt(collapsed ? null : state.activeIndex)}
        />
      </div>
      <div id={bodyId} hidden={collapsed} inert={collapsed} className="flex min-h-0 flex-col">
        <div key={state.activeIndex} data-slot="decision-question" data-direction={state.direction} className="flex min-h-0 flex-col gap-3 overflow-y-auto p-3">
          {multiple ? <p className="text-xs text-muted-foreground">{texts.multipleHint}</p> : null}
          <p id={`${baseId}-prompt`} className="font-medium whitespace-pre-line">
            {question.prompt}
          </p>
          <div
            role={multiple ? 'group' : 'radiogroup'}
            aria-label={texts.options}
            className={mergeClassNames('grid gap-1.5', components ? 'sm:grid-cols-2' : 'grid-cols-1')}
          >
            {question.options.map((option, index) => {
              const optionDisabled = controlsDisabled || isDecisionOptionDisabled(state, question, option.id);
              const checked = draft.optionIds.includes(option.id);
              const inputId = `${baseId}-option-${String(index)}`;
              return (
                <div key={option.id} className="flex flex-col gap-1">
                  <label
                    htmlFor={inputId}
                    data-testid={`decision-option-${option.id}`}
                    className={mergeClassNames(
                      'flex cursor-pointer items-start gap-2 rounded-lg border border-border p-2 hover:bg-accent has-[:checked]:border-primary has-[:checked]:bg-accent has-[:focus-visible]:outline-2 has-[:focus-visible]:outline-ring',
                      optionDisabled && 'cursor-not-allowed opacity-60 hover:bg-transparent',
                    )}
                  >
                    <input
                      ref={(element) => {
                        optionRefs.current[index] = element;
                      }}
                      id={inputId}
                      type={multiple ? 'checkbox' : 'radio'}
                      name={`${baseId}-options`}
                      value={option.id}
                      checked={checked}
                      disabled={optionDisabled}
                      aria-keyshortcuts={String(index + 1)}
                      onChange={() => stage(option.id)}
                      className="mt-0.5 size-4 shrink-0 accent-primary focus-visible:outline-none"
                    />
                    <span className="flex min-w-0 flex-1 flex-col gap-0.5">
                      <span className="flex flex-wrap items-center gap-1.5">
                        <span className="font-medium">{optionLabel(state, question, option, texts)}</span>
                        {question.recommendedOptionId === option.id ? (
                          <span className="rounded-pill bg-secondary px-1.5 text-xs text-secondary-foreground">{texts.recommended}</span>
                        ) : null}
                        {isDecisionOptionDisabled(state, question, option.id) ? <span className="text-xs text-muted-foreground">{texts.needsMovementsTable}</span> : null}
                        {optionPreview?.[option.id]}
                      </span>
                      {option.description !== undefined ? <span className="text-xs text-muted-foreground">{option.description}</span> : null}
                    </span>
                    <span aria-hidden="true" className="rounded border border-border px-1 text-xs text-muted-foreground tabular-nums">
                      {index + 1}
                    </span>
                  </label>
                  {optionDetails?.[option.id]}
                </div>
              );
            })}
          </div>
          {question.allowFreeText === true ? (
            <div className="flex flex-col gap-1">
              <label htmlFor={`${baseId}-text`} className="sr-only">
                {texts.freeTextLabel}
              </label>
              <textarea
                ref={textRef}
                id={`${baseId}-text`}
                rows={1}
                value={draft.text}
                placeholder={texts.freeTextLabel}
                disabled={controlsDisabled}
                aria-keyshortcuts={String(question.options.length + 1)}
                aria-describedby={draft.text.length >= MAX_DECISION_TEXT_LENGTH * 0.8 ? counterId : undefined}
                onFocus={() => {
                  if (draft.optionIds.length > 0) dispatch({ type: 'set_text', text: draft.text });
                }}
                onChange={(event) => dispatch({ type: 'set_text', text: event.target.value })}
                onKeyDown={(event) => {
                  if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
                  event.preventDefault();
                  if (!controlsDisabled) answerIfReady();
                }}
                className="field-sizing-content max-h-40 min-h-9 w-full resize-none rounded-lg border border-input bg-control-background px-3 py-2 text-sm focus-visible:outline-2 focus-visible:outline-ring disabled:opacity-60"
              />
              <FreeTextLimitCounter id={counterId} length={draft.text.length} />
            </div>
          ) : null}
          {state.turnTooLong ? (
            <p role="alert" className="text-xs text-destructive">
              {texts.turnTooLong}
            </p>
          ) : null}
        </div>
        <div className="flex items-center justify-end gap-2 border-t border-border px-3 py-2">
          {state.activeIndex > 0 ? (
            <Button type="button" size="sm" variant="ghost" className="mr-auto" disabled={controlsDisabled} onClick={() => dispatch({ type: 'back' })}>
              {texts.back}
            </Button>
          ) : null}
          {isSkipShown(state.request, question) ? (
            <Button type="button" size="sm" variant="outline" disabled={controlsDisabled} onClick={() => dispatch({ type: 'skip' })}>
              {texts.skip}
            </Button>
          ) : null}
          <Button type="button" size="sm" disabled={controlsDisabled || !canAnswerDraft(draft)} onClick={() => dispatch({ type: 'next' })}>
            {last ? texts.confirm : texts.next}
          </Button>
        </div>
        <p aria-live="polite" className="sr-only">
          {texts.questionAnnouncement(question.prompt)}
        </p>
      </div>
    </fieldset>
  );
}
