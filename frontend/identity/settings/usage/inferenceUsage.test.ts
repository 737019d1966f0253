// The usage page's pure parts: the answer's check, the controls after a change, the periods and the
// chart's geometry.
import { describe, expect, it } from 'vitest';
import { changeUsageControls, isInferenceUsage, lastDayOfMonth, usageChartGeometry, usagePeriodOptions, usageQueryString, type UsageQuery } from './inferenceUsage';

const monthOf = (days: number, tokensOn: Record<number, number>) =>
  Array.from({ length: days }, (_, index) => ({ bucket: new Date(Date.UTC(2025, 2, index + 1)).toISOString(), totalTokens: tokensOn[index + 1] ?? 0 }));

describe('the chart geometry', () => {
  it('draws one day of usage as one full-height bar, with the scale reading its total', () => {
    const { maximum, bars } = usageChartGeometry(monthOf(31, { 14: 12_345 }), 'day');
    expect(maximum).toBe(12_345);
    expect(bars.filter((bar) => bar.height > 0).map((bar) => [bar.bucket.slice(0, 10), bar.height, bar.y])).toEqual([['2025-03-14', 168, 16]]);
    const slot = 720 / 31;
    expect(bars[13]).toMatchObject({ x: 13 * slot + 1.5, width: slot - 3 });
    expect(bars.flatMap((bar) => (bar.label === null ? [] : [bar.label]))).toEqual(['1', '6', '11', '16', '21', '26', '31']);
  });

  it('labels every third hour and keeps a small non-zero bar visible', () => {
    const hours = Array.from({ length: 24 }, (_, hour) => ({ bucket: new Date(Date.UTC(2025, 2, 14, hour)).toISOString(), totalTokens: hour === 9 ? 100_000 : hour === 10 ? 1 : 0 }));
    const { bars } = usageChartGeometry(hours, 'hour');
    expect(bars.flatMap((bar) => (bar.label === null ? [] : [bar.label]))).toEqual(['00', '03', '06', '09', '12', '15', '18', '21']);
    expect(bars[10]?.height).toBe(2);
    expect(bars[0]).toMatchObject({ x: 2.5, width: 25 });
  });

  it('scales an empty series against 1 and keeps bars at least 3 units wide', () => {
    const many = Array.from({ length: 400 }, (_, index) => ({ bucket: new Date(Date.UTC(2025, 0, 1, index)).toISOString(), totalTokens: 0 }));
    const { maximum, bars } = usageChartGeometry(many, 'hour');
    expect(maximum).toBe(1);
    expect(bars[0]?.width).toBe(3);
  });
});

describe('the controls', () => {
  const query: UsageQuery = { period: '2025-03', view: 'day', day: '2025-03-14', userId: 'user-2', modelId: 'model-1' };
  it.each([
    { name: 'a new period resets the day and both filters', change: { kind: 'period', period: '2025-02' } as const, expected: { period: '2025-02', day: '2025-02-01', userId: 'all', modelId: 'all', view: 'day' } },
    { name: 'an emptied day is ignored', change: { kind: 'day', day: '' } as const, expected: query },
    { name: 'a day bar opens the day by hour', change: { kind: 'openDay', day: '2025-03-05' } as const, expected: { ...query, day: '2025-03-05' } },
    { name: 'a member filter', change: { kind: 'user', userId: 'all' } as const, expected: { ...query, userId: 'all' } },
  ])('$name', ({ change, expected }) => {
    expect(changeUsageControls(query, change)).toMatchObject(expected);
  });

  it('asks for the day only in the day view and for filters only when set', () => {
    expect(usageQueryString(query)).toBe('period=2025-03&day=2025-03-14&userId=user-2&modelId=model-1');
    expect(usageQueryString({ ...query, view: 'month', userId: 'all', modelId: 'all' })).toBe('period=2025-03');
  });
});

describe('periods and answers', () => {
  it('offers the current month and the one before by the UTC calendar', () => {
    expect(usagePeriodOptions(new Date('2025-01-01T02:00:00.000Z'), 'en')).toEqual([
      { value: '2025-01', label: 'January 2025' },
      { value: '2024-12', label: 'December 2024' },
    ]);
    expect(lastDayOfMonth('2024-02')).toBe('2024-02-29');
  });

  const answer = { totalTokens: 5, granularity: 'day', series: [{ bucket: '2025-03-01T00:00:00.000Z', totalTokens: 5 }], byUser: [], byModel: [{ modelId: 'm', label: 'M', totalTokens: 5 }] };
  it.each([
    { name: 'a whole answer', value: answer, valid: true },
    { name: 'another granularity', value: { ...answer, granularity: 'week' }, valid: false },
    { name: 'a negative total', value: { ...answer, totalTokens: -1 }, valid: false },
    { name: 'a bucket that is no instant', value: { ...answer, series: [{ bucket: 'soon', totalTokens: 1 }] }, valid: false },
    { name: 'a model without a label', value: { ...answer, byModel: [{ modelId: 'm', totalTokens: 1 }] }, valid: false },
    { name: 'no member list', value: { ...answer, byUser: undefined }, valid: false },
  ])('$name', ({ value, valid }) => {
    expect(isInferenceUsage(value)).toBe(valid);
  });
});
