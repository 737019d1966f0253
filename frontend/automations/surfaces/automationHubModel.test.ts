import { describe, expect, it } from 'vitest';
import { formatLastRunDate, lifecycleBadge } from './automationHubModel';

describe('the lifecycle badge', () => {
  it.each([
    [{ lifecycle: 'production', productionVersion: null, compileErrors: null }, { kind: 'production', version: null }],
    [{ lifecycle: 'production', productionVersion: 3, compileErrors: null }, { kind: 'production', version: 3 }],
    [
      { lifecycle: 'needs_attention', productionVersion: null, compileErrors: 1 },
      { kind: 'needs-attention', tooltip: 'Does not compile: 1 error. Open it to see them.' },
    ],
    [
      { lifecycle: 'needs_attention', productionVersion: null, compileErrors: 1200 },
      { kind: 'needs-attention', tooltip: 'Does not compile: 1,200 errors. Open it to see them.' },
    ],
    [
      { lifecycle: 'needs_attention', productionVersion: null, compileErrors: null },
      { kind: 'needs-attention', tooltip: 'Does not compile. Open it to see the error.' },
    ],
    [{ lifecycle: '', productionVersion: 2, compileErrors: null }, { kind: 'draft' }],
    [{ lifecycle: 'paused', productionVersion: null, compileErrors: 4 }, { kind: 'draft' }],
  ])('%o', (automation, badge) => {
    expect(lifecycleBadge(automation)).toEqual(badge);
  });
});

describe('formatLastRunDate', () => {
  it('writes the month in English and the time on a 24-hour clock', () => {
    const local = new Date(2026, 2, 5, 14, 3).toISOString();
    expect(formatLastRunDate(local)).toBe('Mar 5, 2026, 14:03');
    expect(formatLastRunDate(new Date(2026, 0, 9, 0, 7).toISOString())).toBe('Jan 9, 2026, 00:07');
  });

  it('answers "Unknown date" for a time that does not read', () => {
    expect(formatLastRunDate('yesterday')).toBe('Unknown date');
  });
});
