// The signed-in user's own token use over the last 365 days: the answer's strict check, its
// request, and how the calendar lays the days out in columns of weeks.
import { apiRoute, requestApiJson } from '../../../platform/api';
import { fieldsOf } from '../../../platform/records';

export interface TokenUsageDay {
  date: string;
  totalTokens: number;
}

export interface TokenUsage {
  timeZone: string;
  startDate: string;
  endDate: string;
  lifetimeTokens: number;
  peakDailyTokens: number;
  longestTaskSeconds: number | null;
  longestStreak: number;
  currentStreak: number;
  days: TokenUsageDay[];
}

export const TOKEN_USAGE_DAYS = 365;
const DAY_MS = 86_400_000;
const ISO_DAY = /^\d{4}-\d{2}-\d{2}$/;

export const TOKEN_ACTIVITY_VIEWS = ['daily', 'weekly', 'cumulative'] as const;
export type TokenActivityView = (typeof TOKEN_ACTIVITY_VIEWS)[number];

/** The six colour steps, from no tokens to the most. */
export const TOKEN_ACTIVITY_LEVELS = ['bg-muted', 'bg-primary/20', 'bg-primary/40', 'bg-primary/60', 'bg-primary/80', 'bg-primary'] as const;

const isCount = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value) && value >= 0;

/** A calendar date "YYYY-MM-DD" that reads back unchanged as a UTC date. */
export function isIsoDay(value: unknown): value is string {
  return typeof value === 'string' && ISO_DAY.test(value) && !Number.isNaN(Date.parse(value)) && new Date(`${value}T00:00:00.000Z`).toISOString().startsWith(value);
}

/** True only for an answer whose every rule holds: 365 consecutive days from start to end, no negative figure. */
export function isPersonalTokenUsage(value: unknown): value is TokenUsage {
  const fields = fieldsOf(value);
  const { days, startDate, endDate } = fields;
  if (typeof fields.timeZone !== 'string' || !isIsoDay(startDate) || !isIsoDay(endDate)) return false;
  if (![fields.lifetimeTokens, fields.peakDailyTokens, fields.longestStreak, fields.currentStreak].every(isCount)) return false;
  if (fields.longestTaskSeconds !== null && !isCount(fields.longestTaskSeconds)) return false;
  if (!Array.isArray(days) || days.length !== TOKEN_USAGE_DAYS) return false;
  let previous: number | null = null;
  for (const entry of days as unknown[]) {
    const { date, totalTokens } = fieldsOf(entry);
    if (!isIsoDay(date) || !isCount(totalTokens)) return false;
    const moment = Date.parse(`${date}T00:00:00.000Z`);
    if (previous !== null && moment - previous !== DAY_MS) return false;
    previous = moment;
  }
  return fieldsOf(days[0]).date === startDate && fieldsOf(days[TOKEN_USAGE_DAYS - 1]).date === endDate;
}

export function browserTimeZoneName(): string {
  return Intl.DateTimeFormat().resolvedOptions().timeZone;
}

/** The user's usage in the browser's zone; "reload" bypasses the browser cache after a retry. */
export function fetchPersonalTokenUsage(cache: 'default' | 'reload', signal?: AbortSignal): Promise<TokenUsage> {
  const query = new URLSearchParams({ timeZone: browserTimeZoneName() });
  return requestApiJson(`${apiRoute('users', 'me', 'token-usage')}?${query.toString()}`, {
    signal,
    cache,
    readError: () => new Error('Could not load personal token usage'),
    parse: (value) => {
      if (!isPersonalTokenUsage(value)) throw new Error('Invalid personal token usage');
      return value;
    },
  });
}

/** The longest task as whole seconds below a minute, else whole hours and minutes. */
export function longestTaskParts(seconds: number): { kind: 'seconds'; count: number } | { kind: 'duration'; hours: number; minutes: number } {
  if (seconds < 60) return { kind: 'seconds', count: Math.floor(seconds) };
  return { kind: 'duration', hours: Math.floor(seconds / 3600), minutes: Math.floor((seconds % 3600) / 60) };
}

export interface TokenActivityCell {
  /** The first and last day the cell stands for (the same day but in the weekly view). */
  start: string;
  end: string;
  value: number;
  /** The weekday slot, 0 (Sunday) to 6; 0 for a week's bar. */
  row: number;
  column: number;
}

export interface TokenActivityColumn {
  cells: TokenActivityCell[];
  /** The short month under the column, when it starts a month the previous column did not. */
  startsMonth: string | null;
}

const weekdayOf = (date: string) => new Date(`${date}T00:00:00.000Z`).getUTCDay();

/** The days in columns: a new column at the first day and at every Sunday, days at their weekday's slot. */
export function tokenActivityColumns(days: readonly TokenUsageDay[], view: TokenActivityView): TokenActivityColumn[] {
  const weeks: TokenUsageDay[][] = [];
  let running = 0;
  for (const day of days) {
    running += day.totalTokens;
    const value = view === 'cumulative' ? running : day.totalTokens;
    const week = weeks.at(-1);
    if (week === undefined || weekdayOf(day.date) === 0) weeks.push([{ date: day.date, totalTokens: value }]);
    else week.push({ date: day.date, totalTokens: value });
  }
  let previousMonth: string | null = null;
  return weeks.map((week, column) => {
    const first = week[0] as TokenUsageDay;
    const month = first.date.slice(0, 7);
    const startsMonth = month !== previousMonth ? month : null;
    previousMonth = month;
    const cells =
      view === 'weekly'
        ? [{ start: first.date, end: (week.at(-1) as TokenUsageDay).date, value: week.reduce((sum, day) => sum + day.totalTokens, 0), row: 0, column }]
        : week.map((day) => ({ start: day.date, end: day.date, value: day.totalTokens, row: weekdayOf(day.date), column }));
    return { cells, startsMonth: column === 0 ? month : startsMonth };
  });
}

/** The colour step of a value: 0 for no tokens, else 1 to 5 against the largest value. */
export function tokenActivityLevel(value: number, maximum: number): number {
  if (value <= 0 || maximum <= 0) return 0;
  return Math.max(1, Math.ceil((value / maximum) * 5));
}

/** The cell a key moves to from `index` among `count` cells, or null for a key that moves nothing. */
export function tokenActivityMove(key: string, index: number, count: number, view: TokenActivityView): number | null {
  const across = view === 'weekly' ? 1 : 7;
  const steps: Record<string, number> = { ArrowRight: across, ArrowLeft: -across, ArrowDown: 1, ArrowUp: -1 };
  if (key === 'Home') return 0;
  if (key === 'End') return count - 1;
  const step = steps[key];
  if (step === undefined) return null;
  return Math.min(count - 1, Math.max(0, index + step));
}
