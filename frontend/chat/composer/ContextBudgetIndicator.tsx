// The composer's context ring: how much of the model's context window the chat's next call uses,
// as the server measures it, and what the run's context events say meanwhile (compaction, a
// failure, a blocked context). It shows nothing while the context is quiet and unmeasured. When a
// compaction fails or the context is blocked, the text the send took out of an empty composer goes
// back into it.
import { useEffect, useRef, useState } from 'react';
import { CONTEXT_BUDGET_PROGRESS_EVENT } from '../../platform/events';
import { useFormatters, useTexts } from '../../platform/i18n';
import { fieldsOf } from '../../platform/records';
import { Popover, PopoverContent, PopoverTrigger, mergeClassNames } from '../../platform/ui';
import { useComposerRuntime } from '../runtime/ChatRuntimeProvider';
import {
  COMPACTION_SETTLE_MS,
  COMPLETED_SHOWN_MS,
  blockedContextCategory,
  clampedPercentage,
  contextBudgetLabel,
  contextBudgetState,
  contextBudgetStatusText,
  contextBudgetVisible,
  fetchContextBudgetPreview,
  scheduleContextPreview,
  type ContextBudgetPreview,
  type ContextBudgetState,
  type ContextCategory,
  type ContextOverride,
} from './contextBudget';
import { ContextBudgetSpace } from './ContextBudgetSpace';

export interface ContextBudgetIndicatorProps {
  modelId: string;
  chatId?: string;
  projectId?: string;
  /** The composer's text; it is never sent with the measurement. */
  draft: string;
  turnRunning?: boolean;
}

type PreviewLoader = typeof fetchContextBudgetPreview;

/** The preview and the overrides of one chat's ring (see the module's comment). */
export function useContextBudget(
  { modelId, chatId, projectId, draft, turnRunning = false }: ContextBudgetIndicatorProps,
  putBack: (text: string) => void,
  load: PreviewLoader = fetchContextBudgetPreview,
) {
  const [preview, setPreview] = useState<ContextBudgetPreview | null>(null);
  const [override, setOverride] = useState<ContextOverride | null>(null);
  const [blockedCategory, setBlockedCategory] = useState<ContextCategory | null>(null);
  const [reloads, setReloads] = useState(0);
  const draftRef = useRef(draft);
  const lastText = useRef(draft.trim() === '' ? '' : draft);
  const notedText = useRef<string | null>(null);
  const putBackRef = useRef(putBack);
  useEffect(() => {
    putBackRef.current = putBack;
  });

  // The composer's text: the last one that was not blank, and a blocked category that a new text drops.
  useEffect(() => {
    draftRef.current = draft;
    if (draft.trim() === '') return;
    if (draft !== lastText.current) setBlockedCategory(null);
    lastText.current = draft;
  }, [draft]);

  // A turn that stops running changes the context: measure again.
  const wasRunning = useRef(turnRunning);
  useEffect(() => {
    if (wasRunning.current && !turnRunning) setReloads((count) => count + 1);
    wasRunning.current = turnRunning;
  }, [turnRunning]);

  useEffect(() => {
    if (!chatId) return;
    // A failure or block lasts only while the composer holds the text it arose with.
    setOverride((current) => ((current === 'error' || current === 'blocked') && draftRef.current !== notedText.current ? null : current));
    return scheduleContextPreview(
      { modelId, draft: '', attachments: [], chatId, ...(projectId ? { projectId } : {}) },
      load,
      setPreview,
      () => {
        notedText.current = null;
        setOverride((current) => current ?? 'error');
      },
    );
  }, [chatId, modelId, projectId, reloads, load]);

  useEffect(() => {
    if (!chatId) return;
    const timers: ReturnType<typeof setTimeout>[] = [];
    const clearTimers = () => timers.splice(0).forEach(clearTimeout);
    const noteAndPutBack = () => {
      notedText.current = lastText.current;
      if (draftRef.current.trim() === '' && lastText.current !== '') putBackRef.current(lastText.current);
    };
    const onProgress = (event: Event) => {
      const detail = fieldsOf((event as CustomEvent<unknown>).detail);
      if (detail.chatId !== chatId) return;
      const part = fieldsOf(detail.event);
      clearTimers();
      switch (part.type) {
        case 'context-usage':
          setOverride(null);
          setBlockedCategory(null);
          notedText.current = null;
          setReloads((count) => count + 1);
          break;
        case 'context-compaction-started':
          setOverride('compacting');
          setBlockedCategory(null);
          break;
        case 'context-compaction-completed':
          setOverride('compacting');
          timers.push(
            setTimeout(() => {
              setOverride('completed');
              setReloads((count) => count + 1);
              timers.push(setTimeout(() => setOverride(null), COMPLETED_SHOWN_MS));
            }, COMPACTION_SETTLE_MS),
          );
          break;
        case 'context-compaction-failed':
          setOverride('error');
          noteAndPutBack();
          break;
        case 'context-budget-blocked':
          setOverride('blocked');
          setBlockedCategory(blockedContextCategory(part.category));
          noteAndPutBack();
          break;
        default:
          break;
      }
    };
    window.addEventListener(CONTEXT_BUDGET_PROGRESS_EVENT, onProgress);
    return () => {
      window.removeEventListener(CONTEXT_BUDGET_PROGRESS_EVENT, onProgress);
      clearTimers();
    };
  }, [chatId]);

  const state = chatId ? contextBudgetState(override, preview) : 'loading';
  return { preview: chatId ? preview : null, state, blockedCategory: blockedCategory ?? preview?.blockedCategory ?? null };
}

const RING_COLOURS: Readonly<Record<string, string>> = {
  warning: 'text-warning',
  compacting: 'text-warning',
  error: 'text-destructive',
  blocked: 'text-destructive',
  completed: 'text-success',
};
const ringColour = (state: ContextBudgetState) => RING_COLOURS[state] ?? 'text-primary';

const RADIUS = 9;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

export function ContextBudgetIndicator(props: ContextBudgetIndicatorProps) {
  const { t } = useTexts('chat');
  const formatters = useFormatters();
  const composer = useComposerRuntime();
  const { preview, state, blockedCategory } = useContextBudget(props, (text) => composer.setText(text));
  if (!contextBudgetVisible(state, preview)) return <ContextBudgetSpace />;

  const percentage = clampedPercentage(preview);
  const measured = preview?.estimator === 'provider';
  const label = contextBudgetLabel(t, state, preview, formatters.number);
  const status = contextBudgetStatusText(t, state, blockedCategory);
  const alerting = state === 'error' || state === 'blocked';
  const windowTokens = preview?.windowTokens ?? 0;
  const usedShare = windowTokens > 0 ? Math.min(1, (preview?.breakdown.lastPrompt ?? 0) / windowTokens) : 0;
  const rows: ContextCategory[] = ['lastPrompt', 'freeSpace'];
  if (blockedCategory !== null && !rows.includes(blockedCategory)) rows.push(blockedCategory);

  return (
    <Popover>
      <PopoverTrigger asChild>
        <button
          type="button"
          aria-label={label}
          title={label}
          data-testid="context-budget-indicator"
          data-state-name={state}
          className={mergeClassNames(
            'relative inline-flex size-7 shrink-0 items-center justify-center rounded-full outline-none hover:bg-accent focus-visible:ring-2 focus-visible:ring-ring',
            ringColour(state),
          )}
        >
          <svg viewBox="0 0 24 24" aria-hidden="true" className={mergeClassNames('absolute inset-0 size-7 -rotate-90', state === 'compacting' && 'motion-safe:animate-spin')}>
            <circle cx="12" cy="12" r={RADIUS} fill="none" stroke="currentColor" strokeOpacity="0.2" strokeWidth="2.5" />
            <circle
              cx="12"
              cy="12"
              r={RADIUS}
              fill="none"
              stroke="currentColor"
              strokeWidth="2.5"
              strokeLinecap="round"
              strokeDasharray={`${String((percentage / 100) * CIRCUMFERENCE)} ${String(CIRCUMFERENCE)}`}
            />
          </svg>
          <span aria-hidden="true" className="relative text-[8px] font-semibold text-foreground tabular-nums">
            {measured ? Math.round(percentage) : '·'}
          </span>
        </button>
      </PopoverTrigger>
      <PopoverContent side="top" align="end" aria-label={t('contextMeter.window')} className="flex w-72 flex-col gap-2 p-3 text-xs">
        <div className="flex items-start justify-between gap-3">
          <div className="flex flex-col">
            <span className="font-medium">{t('contextMeter.window')}</span>
            <span className="text-muted-foreground">{measured ? t('contextMeter.lastCall') : t('contextMeter.notAvailable')}</span>
          </div>
          <span className="tabular-nums">
            {measured
              ? `${formatters.compactNumber(preview.projectedTokens)} / ${formatters.compactNumber(preview.windowTokens)} (${formatters.number(preview.projectedPercentage)}%)`
              : '—'}
          </span>
        </div>
        {status !== null ? (
          alerting ? (
            <p role="alert" className="text-destructive">
              {status}
            </p>
          ) : (
            <p className="sr-only">{status}</p>
          )
        ) : null}
        <div className="h-1.5 overflow-hidden rounded-full bg-muted">
          <div className={mergeClassNames('h-full rounded-full bg-current', ringColour(state))} style={{ width: `${String(usedShare * 100)}%` }} />
        </div>
        {measured ? (
          <dl className="flex flex-col gap-1">
            {rows.map((category) => (
              <div
                key={category}
                data-testid={`context-budget-row-${category}`}
                className={mergeClassNames('flex justify-between', category === blockedCategory && 'font-semibold text-destructive')}
              >
                <dt>{t(`contextMeter.categories.${category}`)}</dt>
                <dd className="tabular-nums">{formatters.compactNumber(preview.breakdown[category] ?? 0)}</dd>
              </div>
            ))}
          </dl>
        ) : (
          <p className="text-muted-foreground">{t('contextMeter.waiting')}</p>
        )}
      </PopoverContent>
    </Popover>
  );
}
