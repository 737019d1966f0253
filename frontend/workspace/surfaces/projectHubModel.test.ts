import { describe, expect, it } from 'vitest';
import { projectPermissionChecker } from '../projects/projectPermissions';
import {
  createMenuView,
  formatLastRunDate,
  lifecycleBadge,
  projectHubTab,
  queryWithFolder,
  queryWithTab,
  truncateCodePoints,
} from './projectHubModel';

describe('the tab and folder of the query', () => {
  it.each([
    [null, 'automations'],
    ['apps', 'apps'],
    ['assets', 'assets'],
    ['Apps', 'automations'],
    ['settings', 'automations'],
  ])('tab %s shows %s', (value, tab) => {
    expect(projectHubTab(value)).toBe(tab);
  });

  it('removes "tab" for the automations and keeps the other parameters', () => {
    expect(queryWithTab('?tab=apps&x=1', 'automations')).toBe('?x=1');
    expect(queryWithTab('?tab=apps', 'automations')).toBe('');
    expect(queryWithTab('?x=1', 'parameters')).toBe('?x=1&tab=parameters');
  });

  it('shows a folder on the documents tab, the root without "folder"', () => {
    expect(queryWithFolder('?tab=apps', 'Statements/2026')).toBe('?tab=documents&folder=Statements%2F2026');
    expect(queryWithFolder('?tab=documents&folder=a', '')).toBe('?tab=documents');
  });
});

describe('truncateCodePoints', () => {
  const emoji = '📈';
  it('cuts after the limit in code points, an emoji counting as one', () => {
    const name = `${emoji}${'a'.repeat(35)}`;
    expect(Array.from(name)).toHaveLength(36);
    expect(truncateCodePoints(name, 35)).toEqual({ text: `${emoji}${'a'.repeat(34)}...`, cut: true });
  });

  it('shows a text of exactly the limit whole', () => {
    const name = `${emoji}${'a'.repeat(34)}`;
    expect(truncateCodePoints(name, 35)).toEqual({ text: name, cut: false });
  });

  it('cuts the breadcrumb at 20', () => {
    expect(truncateCodePoints(`${emoji}${'b'.repeat(20)}`, 20).text).toBe(`${emoji}${'b'.repeat(19)}...`);
  });
});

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

describe('the "New" menu', () => {
  const ALL = ['automation.edit', 'app.edit', 'document.edit', 'paramtable.edit'];
  const denied = (permissions: string[]) => {
    const view = createMenuView(projectPermissionChecker(permissions));
    return { button: view.deniedReason !== undefined, entries: view.entries.filter((entry) => entry.deniedReason !== undefined).map((entry) => entry.id) };
  };

  it.each([
    [ALL, { button: false, entries: [] }],
    [[], { button: true, entries: ['automation', 'app', 'document', 'parameterTable'] }],
    [['document.edit'], { button: false, entries: ['automation', 'app', 'parameterTable'] }],
    [['paramtable.edit', 'app.edit'], { button: false, entries: ['automation', 'document'] }],
  ])('with %o', (permissions, expected) => {
    expect(denied(permissions)).toEqual(expected);
  });

  it('gives "New" the denial text of "automation.edit" when nothing is allowed', () => {
    const checker = projectPermissionChecker([]);
    expect(createMenuView(checker).deniedReason).toBe(checker.deniedReason('automation.edit'));
  });
});
