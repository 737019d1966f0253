// The personal statistics: which answers are accepted, the longest task's parts, the calendar's
// columns, colour steps and keyboard moves.
import { describe, expect, it } from 'vitest';
import { isPersonalTokenUsage, longestTaskParts, tokenActivityColumns, tokenActivityLevel, tokenActivityMove } from './personalTokenUsage';

const DAY_MS = 86_400_000;
function daysEndingOn(end: string, count: number, tokens: (index: number) => number = () => 0) {
  const last = Date.parse(`${end}T00:00:00.000Z`);
  return Array.from({ length: count }, (_, index) => ({ date: new Date(last - (count - 1 - index) * DAY_MS).toISOString().slice(0, 10), totalTokens: tokens(index) }));
}

function answer(overrides: Record<string, unknown> = {}) {
  const days = daysEndingOn('2025-03-20', 365);
  return {
    timeZone: 'Europe/Madrid',
    startDate: days[0]?.date,
    endDate: '2025-03-20',
    lifetimeTokens: 10,
    peakDailyTokens: 5,
    longestTaskSeconds: null,
    longestStreak: 2,
    currentStreak: 1,
    days,
    ...overrides,
  };
}

describe('which answers count', () => {
  const withGap = daysEndingOn('2025-03-20', 366).filter((_, index) => index !== 100);
  it.each([
    { name: '365 consecutive days', value: answer(), valid: true },
    { name: 'a longest task in seconds', value: answer({ longestTaskSeconds: 12.5 }), valid: true },
    { name: '364 days', value: answer({ days: daysEndingOn('2025-03-20', 364), startDate: daysEndingOn('2025-03-20', 364)[0]?.date }), valid: false },
    { name: 'a gap between two days', value: answer({ days: withGap, startDate: withGap[0]?.date }), valid: false },
    { name: 'a negative figure', value: answer({ peakDailyTokens: -1 }), valid: false },
    { name: 'a negative day', value: answer({ days: daysEndingOn('2025-03-20', 365, (index) => (index === 3 ? -5 : 0)) }), valid: false },
    { name: 'a wrong end date', value: answer({ endDate: '2025-03-21' }), valid: false },
    { name: 'an end date that does not exist', value: answer({ endDate: '2025-02-30' }), valid: false },
    { name: 'no time zone', value: answer({ timeZone: null }), valid: false },
  ])('$name', ({ value, valid }) => {
    expect(isPersonalTokenUsage(value)).toBe(valid);
  });
});

it.each([
  { seconds: 59.9, parts: { kind: 'seconds', count: 59 } },
  { seconds: 60, parts: { kind: 'duration', hours: 0, minutes: 1 } },
  { seconds: 3725, parts: { kind: 'duration', hours: 1, minutes: 2 } },
])('a longest task of $seconds s', ({ seconds, parts }) => {
  expect(longestTaskParts(seconds)).toEqual(parts);
});

describe('the calendar', () => {
  // 2025-03-05 is a Wednesday: the first column holds Wednesday to Saturday.
  const days = daysEndingOn('2025-03-18', 14, (index) => index + 1);

  it('starts a column at the first day and at every Sunday, a day at its weekday', () => {
    const columns = tokenActivityColumns(days, 'daily');
    expect(columns.map((column) => column.cells.map((cell) => cell.row))).toEqual([[3, 4, 5, 6], [0, 1, 2, 3, 4, 5, 6], [0, 1, 2]]);
    expect(columns.map((column) => column.startsMonth)).toEqual(['2025-03', null, null]);
  });

  it('sums partial first and last weeks in the weekly view', () => {
    expect(tokenActivityColumns(days, 'weekly').map((column) => column.cells.map((cell) => [cell.start, cell.end, cell.value]))).toEqual([
      [['2025-03-05', '2025-03-08', 1 + 2 + 3 + 4]],
      [['2025-03-09', '2025-03-15', 5 + 6 + 7 + 8 + 9 + 10 + 11]],
      [['2025-03-16', '2025-03-18', 12 + 13 + 14]],
    ]);
  });

  it('runs a total in the cumulative view', () => {
    expect(tokenActivityColumns(days.slice(0, 4), 'cumulative')[0]?.cells.map((cell) => cell.value)).toEqual([1, 3, 6, 10]);
  });

  it('names a month under the column that starts it', () => {
    // 16 February to 8 March: three weeks from a Sunday, the third one's first day in March.
    const columns = tokenActivityColumns(daysEndingOn('2025-03-08', 21), 'daily');
    expect(columns.map((column) => column.startsMonth)).toEqual(['2025-02', null, '2025-03']);
  });

  it.each([
    [0, 0],
    [1, 1],
    [19, 1],
    [21, 2],
    [60, 3],
    [79, 4],
    [81, 5],
    [100, 5],
  ])('colours %i of 100 at step %i', (value, level) => {
    expect(tokenActivityLevel(value, 100)).toBe(level);
  });

  it.each([
    { key: 'ArrowRight', index: 0, view: 'daily', target: 7 },
    { key: 'ArrowRight', index: 0, view: 'weekly', target: 1 },
    { key: 'ArrowRight', index: 360, view: 'daily', target: 364 },
    { key: 'ArrowLeft', index: 3, view: 'daily', target: 0 },
    { key: 'ArrowDown', index: 364, view: 'daily', target: 364 },
    { key: 'ArrowUp', index: 0, view: 'cumulative', target: 0 },
    { key: 'Home', index: 200, view: 'daily', target: 0 },
    { key: 'End', index: 2, view: 'daily', target: 364 },
    { key: 'a', index: 2, view: 'daily', target: null },
  ] as const)('$key from $index ($view) goes to $target', ({ key, index, view, target }) => {
    expect(tokenActivityMove(key, index, 365, view)).toBe(target);
  });
});
