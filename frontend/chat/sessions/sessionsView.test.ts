import { describe, expect, it } from 'vitest';
import type { Chat } from './chatRecord';
import { sessionDate, sessionsBody, shownSessions, visibleSessions, type SessionsBodyInput } from './sessionsView';

const CHATS: Chat[] = [
  { id: 'c1', title: 'Accruals review', projectId: 'p1', projectName: 'Month-end close' },
  { id: 'c2', title: 'İnvoice batch', projectId: 'p2', projectName: 'Vendor payments' },
  { id: 'c3', title: 'Cash position', projectId: null, projectName: null },
];

describe('the sessions shown', () => {
  it('hides the deleted ones and applies the titles and projects changed on the page', () => {
    const shown = shownSessions(CHATS, {
      deleted: new Set(['c2']),
      titles: new Map([['c1', 'Accruals, March']]),
      projects: new Map([['c3', { projectId: 'p1', projectName: 'Month-end close' }]]),
    });
    expect(shown?.map((chat) => [chat.id, chat.title, chat.projectId])).toEqual([
      ['c1', 'Accruals, March', 'p1'],
      ['c3', 'Cash position', 'p1'],
    ]);
    expect(shownSessions(null, { deleted: new Set(), titles: new Map(), projects: new Map() })).toBeNull();
  });

  it.each([
    { name: 'everything for no filter and no search', filter: '', search: '', ids: ['c1', 'c2', 'c3'] },
    { name: 'one project', filter: 'p1', search: '', ids: ['c1'] },
    { name: 'a title, trimmed and in any case', filter: '', search: '  CASH ', ids: ['c3'] },
    { name: 'a project name', filter: '', search: 'vendor', ids: ['c2'] },
    { name: 'the page language lower case', filter: '', search: 'invoice', ids: ['c2'], locale: 'tr' },
    { name: 'the search inside the filter', filter: 'p1', search: 'cash', ids: [] },
  ])('shows $name', ({ filter, search, ids, locale = 'en' }) => {
    expect(visibleSessions(CHATS, filter, search, locale).map((chat) => chat.id)).toEqual(ids);
  });
});

describe('the body of the page', () => {
  const base: SessionsBodyInput = { error: false, shown: CHATS, searching: false, isLoading: false, searchText: '', visibleCount: 3 };
  it.each([
    { name: 'the skeleton while the list is unknown', input: { shown: null }, body: 'skeleton' },
    { name: 'the skeleton while a search waits', input: { searching: true, searchText: 'a' }, body: 'skeleton' },
    { name: 'no skeleton beside a load error', input: { error: true, shown: null }, body: 'none' },
    { name: 'the empty state', input: { shown: [], visibleCount: 0 }, body: 'empty' },
    { name: 'no empty state while loading again', input: { shown: [], visibleCount: 0, isLoading: true }, body: 'none' },
    { name: 'no matches', input: { searchText: 'zzz', visibleCount: 0 }, body: 'no-matches' },
    { name: 'the list', input: {}, body: 'list' },
  ] as const)('shows $name', ({ input, body }) => {
    expect(sessionsBody({ ...base, ...input })).toBe(body);
  });
});

describe('the date of a row', () => {
  const now = new Date('2026-12-15T10:00:00Z');
  it.each([
    { name: 'day and month this year', at: '2026-03-15T12:00:00Z', text: 'Mar 15' },
    { name: 'the year before', at: '2025-11-10T12:00:00Z', text: 'Nov 10, 2025' },
    { name: 'nothing for a time that does not parse', at: 'yesterday', text: null },
    { name: 'nothing without a time', at: undefined, text: null },
  ])('$name', ({ at, text }) => {
    expect(sessionDate(at, 'en-US', now)).toBe(text);
  });
});
