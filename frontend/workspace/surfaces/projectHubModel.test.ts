import { describe, expect, it } from 'vitest';
import { appSurfaceKinds } from '../../testing/surfaceKinds';
import { projectPermissionChecker } from '../projects/projectPermissions';
import { createMenuView, hubCreateEntries, projectHubTab, projectHubTabs, queryWithFolder, queryWithTab, truncateCodePoints } from './projectHubModel';

/** The overview's tabs with the app's kinds. */
const TABS = projectHubTabs(appSurfaceKinds());
const ENTRIES = hubCreateEntries(TABS);

describe('the tab and folder of the query', () => {
  it.each([
    [null, 'automations'],
    ['apps', 'apps'],
    ['assets', 'assets'],
    ['Apps', 'automations'],
    ['settings', 'automations'],
  ])('tab %s shows %s', (value, tab) => {
    expect(projectHubTab(value, TABS)).toBe(tab);
  });

  it('removes "tab" for the automations and keeps the other parameters', () => {
    expect(queryWithTab('?tab=apps&x=1', 'automations', TABS)).toBe('?x=1');
    expect(queryWithTab('?tab=apps', 'automations', TABS)).toBe('');
    expect(queryWithTab('?x=1', 'parameters', TABS)).toBe('?x=1&tab=parameters');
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

describe('the "New" menu', () => {
  const ALL = ['automation.edit', 'app.edit', 'document.edit', 'paramtable.edit'];
  const denied = (permissions: string[]) => {
    const view = createMenuView(projectPermissionChecker(permissions), ENTRIES);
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
    expect(createMenuView(checker, ENTRIES).deniedReason).toBe(checker.deniedReason('automation.edit'));
  });
});
