// The context budget of a chat: the server's preview of how much of the model's context window the
// next call uses ("agent-context/budget-preview"), the context events the run controller passes on
// as a window event, and the pure rules the composer's ring reads them with.
import { apiRoute, requestApiAnswer } from '../../platform/api';
import { createLatestLoad } from '../../platform/cache';
import { CONTEXT_BUDGET_PROGRESS_EVENT, dispatchWindowEvent } from '../../platform/events';
import { type Texts } from '../../platform/i18n';
import { fieldsOf, isText } from '../../platform/records';

export const CONTEXT_CATEGORIES = [
  'lastPrompt',
  'lastCompletion',
  'conversation',
  'tools',
  'memoriesProjectContext',
  'instructionsPolicies',
  'attachmentsKnowledge',
  'outputReserve',
  'freeSpace',
] as const;
export type ContextCategory = (typeof CONTEXT_CATEGORIES)[number];

export interface ContextBudgetPreview {
  estimator: string;
  state: string;
  projectedPercentage: number;
  projectedTokens: number;
  windowTokens: number;
  availableTokens: number;
  breakdown: Partial<Record<ContextCategory, number>>;
  blockedCategory?: ContextCategory;
}

export interface ContextBudgetRequest {
  modelId: string;
  draft: string;
  attachments: readonly unknown[];
  chatId?: string;
  projectId?: string;
}

/** What the ring shows over the preview: set by context events, or by a failed measurement. */
export type ContextOverride = 'compacting' | 'completed' | 'error' | 'blocked';
export type ContextBudgetState = ContextOverride | 'normal' | 'warning' | 'loading' | (string & {});

export const COMPACTION_SETTLE_MS = 1500;
export const COMPLETED_SHOWN_MS = 2400;
export const PREVIEW_DELAY_MS = 250;

const isCategory = (value: unknown): value is ContextCategory => typeof value === 'string' && (CONTEXT_CATEGORIES as readonly string[]).includes(value);
const numberOr0 = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export function readContextBudgetPreview(value: unknown): ContextBudgetPreview {
  const fields = fieldsOf(value);
  const breakdown: Partial<Record<ContextCategory, number>> = {};
  for (const [key, tokens] of Object.entries(fieldsOf(fields.breakdown))) {
    if (isCategory(key) && typeof tokens === 'number' && Number.isFinite(tokens)) breakdown[key] = tokens;
  }
  return {
    estimator: isText(fields.estimator) ? fields.estimator : 'pending',
    state: isText(fields.state) ? fields.state : 'normal',
    projectedPercentage: numberOr0(fields.projectedPercentage),
    projectedTokens: numberOr0(fields.projectedTokens),
    windowTokens: numberOr0(fields.windowTokens),
    availableTokens: numberOr0(fields.availableTokens),
    breakdown,
    ...(isCategory(fields.blockedCategory) ? { blockedCategory: fields.blockedCategory } : {}),
  };
}

/**
 * Measures the context once the pause of `PREVIEW_DELAY_MS` has passed, one load at a time: the
 * answer goes to `take`, a failure to `fail`. Answers the function that cancels the wait and drops
 * the load, whose answer then counts for nothing.
 */
export function scheduleContextPreview(
  request: ContextBudgetRequest,
  load: (body: ContextBudgetRequest, signal: AbortSignal) => Promise<ContextBudgetPreview>,
  take: (preview: ContextBudgetPreview) => void,
  fail: () => void,
): () => void {
  const preview = createLatestLoad({ load: (signal) => load(request, signal), take, fail });
  const timer = setTimeout(() => void preview.run(), PREVIEW_DELAY_MS);
  return () => {
    clearTimeout(timer);
    preview.drop();
  };
}

export async function fetchContextBudgetPreview(body: ContextBudgetRequest, signal?: AbortSignal): Promise<ContextBudgetPreview> {
  const answer = await requestApiAnswer(apiRoute('agent-context', 'budget-preview'), {
    method: 'POST',
    json: body,
    readError: (failed) => new Error(`context budget preview failed: ${failed === null ? 'no answer' : String(failed.status)}`),
    ...(signal ? { signal } : {}),
  });
  return readContextBudgetPreview(await answer.json().catch(() => null));
}

/** Passes a run's "context-" event on to the chat's context ring. */
export function broadcastContextEvent(chatId: string, event: { type: string }): void {
  dispatchWindowEvent(CONTEXT_BUDGET_PROGRESS_EVENT, { chatId, event });
}

/** The category a blocked event names, in the breakdown's terms. */
export function blockedContextCategory(category: unknown): ContextCategory {
  if (category === 'instructions') return 'instructionsPolicies';
  if (category === 'attachments') return 'attachmentsKnowledge';
  return 'conversation';
}

export function contextBudgetState(override: ContextOverride | null, preview: ContextBudgetPreview | null): ContextBudgetState {
  return override ?? preview?.state ?? 'loading';
}

/** Whether the ring shows at all: a quiet, unmeasured context shows nothing. */
export function contextBudgetVisible(state: ContextBudgetState, preview: ContextBudgetPreview | null): boolean {
  return !((state === 'normal' || state === 'loading') && preview?.estimator !== 'provider');
}

export const clampedPercentage = (preview: ContextBudgetPreview | null) => Math.min(100, Math.max(0, preview?.projectedPercentage ?? 0));

type ChatTexts = Texts<'chat'>['t'];

/** The states with texts of their own. */
const NAMED_STATES = ['compacting', 'completed', 'error', 'blocked', 'warning'] as const;
type NamedState = (typeof NAMED_STATES)[number];
const namedState = (state: ContextBudgetState): NamedState | null => ((NAMED_STATES as readonly string[]).includes(state) ? (state as NamedState) : null);

/** The ring's accessible name. */
export function contextBudgetLabel(t: ChatTexts, state: ContextBudgetState, preview: ContextBudgetPreview | null, formatNumber: (value: number) => string): string {
  const key = namedState(state);
  if (preview === null || preview.estimator === 'pending') return key !== null ? t(`contextMeter.${key}Pending`) : t('contextMeter.pending');
  const usage = t('contextMeter.usage', { percentage: preview.projectedPercentage, tokens: formatNumber(preview.availableTokens) });
  return key !== null ? t(`contextMeter.${key}`, { usage }) : usage;
}

/** The popover's status line, or null for a quiet state. */
export function contextBudgetStatusText(t: ChatTexts, state: ContextBudgetState, category: ContextCategory | null): string | null {
  if (state === 'normal' || state === 'loading') return null;
  if ((state === 'error' || state === 'blocked') && category !== null) return t('contextMeter.reduce', { category: t(`contextMeter.categories.${category}`) });
  const key = namedState(state);
  return key !== null && key !== 'error' ? t(`contextMeter.${key}Status`) : t('contextMeter.errorStatus');
}
