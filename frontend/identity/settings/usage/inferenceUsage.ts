// The organization's inference usage: the answer's record, its request, the period choices and the
// geometry of the chart, drawn by hand from fixed units.
import { apiRoute, requestApiJson } from '../../../platform/api';
import { formatMonthYear, type UiLanguage } from '../../../platform/i18n';
import { fieldsOf } from '../../../platform/records';

export interface UsageBucket {
  bucket: string;
  totalTokens: number;
}

export interface InferenceUsage {
  totalTokens: number;
  granularity: 'day' | 'hour';
  series: UsageBucket[];
  byUser: { userId: string; email: string; totalTokens: number }[];
  byModel: { modelId: string; label: string; totalTokens: number }[];
}

const isCount = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value) && value >= 0;
const isString = (value: unknown): value is string => typeof value === 'string';

function everyEntry(value: unknown, check: (fields: Record<string, unknown>) => boolean): boolean {
  return Array.isArray(value) && value.every((entry) => check(fieldsOf(entry)));
}

/** The whole answer checked: any other shape is a failure. */
export function isInferenceUsage(value: unknown): value is InferenceUsage {
  const { totalTokens, granularity, series, byUser, byModel } = fieldsOf(value);
  return (
    isCount(totalTokens) &&
    (granularity === 'day' || granularity === 'hour') &&
    everyEntry(series, (entry) => isString(entry.bucket) && !Number.isNaN(Date.parse(entry.bucket)) && isCount(entry.totalTokens)) &&
    everyEntry(byUser, (entry) => isString(entry.userId) && isString(entry.email) && isCount(entry.totalTokens)) &&
    everyEntry(byModel, (entry) => isString(entry.modelId) && isString(entry.label) && isCount(entry.totalTokens))
  );
}

export const ALL = 'all';

export interface UsageQuery {
  period: string;
  view: 'month' | 'day';
  day: string;
  userId: string;
  modelId: string;
}

export function usageQueryString(query: UsageQuery): string {
  const search = new URLSearchParams({ period: query.period });
  if (query.view === 'day') search.set('day', query.day);
  if (query.userId !== ALL) search.set('userId', query.userId);
  if (query.modelId !== ALL) search.set('modelId', query.modelId);
  return search.toString();
}

/** The organization's usage under the API base, with the platform's credentials mode. */
export function fetchInferenceUsage(query: UsageQuery, signal?: AbortSignal): Promise<InferenceUsage> {
  return requestApiJson(`${apiRoute('organizations', 'inference-usage')}?${usageQueryString(query)}`, {
    signal,
    readError: (answer) => new Error(`usage request failed: ${answer === null ? 'no answer' : String(answer.status)}`),
    parse: (value) => {
      if (!isInferenceUsage(value)) throw new Error('invalid usage response');
      return value;
    },
  });
}

export interface PeriodOption {
  value: string;
  label: string;
}

/** The current month and the one before, by the UTC calendar of `now`. */
export function usagePeriodOptions(now: Date, language: UiLanguage): PeriodOption[] {
  const year = now.getUTCFullYear();
  const month = now.getUTCMonth();
  return [new Date(Date.UTC(year, month, 1)), new Date(Date.UTC(year, month - 1, 1))].map((start) => ({
    value: start.toISOString().slice(0, 7),
    label: formatMonthYear(start, language),
  }));
}

/** The last day of a period "YYYY-MM", as "YYYY-MM-DD". */
export function lastDayOfMonth(period: string): string {
  const [year, month] = period.split('-').map(Number) as [number, number];
  return new Date(Date.UTC(year, month, 0)).toISOString().slice(0, 10);
}

export const CHART_WIDTH = 720;
export const CHART_HEIGHT = 220;
export const CHART_BASELINE = 184;
const BAR_AREA_HEIGHT = 168;

export interface ChartBar {
  bucket: string;
  totalTokens: number;
  x: number;
  y: number;
  width: number;
  height: number;
  /** The label under the bar, when it has one. */
  label: string | null;
  labelX: number;
}

export interface ChartGeometry {
  maximum: number;
  bars: ChartBar[];
}

/** Where each bar stands: slots of 720 / n units, bars a gap narrower, heights against the largest bucket. */
export function usageChartGeometry(series: readonly UsageBucket[], granularity: 'day' | 'hour'): ChartGeometry {
  const maximum = Math.max(1, ...series.map((entry) => entry.totalTokens));
  const slot = CHART_WIDTH / Math.max(1, series.length);
  const gap = granularity === 'day' ? 3 : 5;
  const width = Math.max(3, slot - gap);
  const last = series.length - 1;
  const bars = series.map((entry, index) => {
    const scaled = (BAR_AREA_HEIGHT * entry.totalTokens) / maximum;
    const height = entry.totalTokens > 0 ? Math.max(2, scaled) : 0;
    const date = new Date(entry.bucket);
    const labelled = granularity === 'day' ? index % 5 === 0 || index === last : index % 3 === 0;
    const label = !labelled ? null : granularity === 'day' ? String(date.getUTCDate()) : String(date.getUTCHours()).padStart(2, '0');
    return { bucket: entry.bucket, totalTokens: entry.totalTokens, x: index * slot + gap / 2, y: CHART_BASELINE - height, width, height, label, labelX: index * slot + slot / 2 };
  });
  return { maximum, bars };
}

export type UsageControlChange =
  | { kind: 'period'; period: string }
  | { kind: 'view'; view: 'month' | 'day' }
  | { kind: 'day'; day: string }
  | { kind: 'openDay'; day: string }
  | { kind: 'user'; userId: string }
  | { kind: 'model'; modelId: string };

/** The controls after one change: a new period starts on its first day with every member and model. */
export function changeUsageControls(query: UsageQuery, change: UsageControlChange): UsageQuery {
  switch (change.kind) {
    case 'period':
      return { ...query, period: change.period, day: `${change.period}-01`, userId: ALL, modelId: ALL };
    case 'view':
      return { ...query, view: change.view };
    case 'day':
      return change.day === '' ? query : { ...query, day: change.day };
    case 'openDay':
      return { ...query, view: 'day', day: change.day };
    case 'user':
      return { ...query, userId: change.userId };
    case 'model':
      return { ...query, modelId: change.modelId };
    default:
      return change satisfies never;
  }
}
