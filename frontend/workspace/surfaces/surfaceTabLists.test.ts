// The tab list operations: automation tabs, tab order, the next active tab, the resource trail and
// the turn context built from the open tabs.
import { describe, expect, it } from 'vitest';
import { findAutomation, pruneAutomations, uniqueAutomationIds, withAutomation, withoutAutomation } from './automationTabs';
import { removeResourceTrailEntry, upsertResourceTrailEntry, workspaceTabsFromResources, type ResourceTrailEntry } from './resourceTrail';
import { mergeSurfaceOrder, nextActiveSurface, type NextActiveSurfaceInput } from './surfaceOrder';
import { buildWorkspaceContext } from './workspaceContext';
import { normalizeWorkspaceTabs } from './workspaceTabs';
import { appSurfaceKinds } from '../../testing/surfaceKinds';

const KINDS = appSurfaceKinds();

const A = 'aaaaaaaa-0000-4000-8000-000000000001';
const B = 'bbbbbbbb-0000-4000-8000-000000000002';
const C = 'cccccccc-0000-4000-8000-000000000003';
const D = 'dddddddd-0000-4000-8000-000000000004';

describe('automation tabs', () => {
  it('keeps lower-cased unique UUIDs and never changes its input', () => {
    const input = [B.toUpperCase(), 'x', B, A, 7];
    expect(uniqueAutomationIds(input)).toEqual([B, A]);
    expect(uniqueAutomationIds('not a list')).toEqual([]);
    expect(withAutomation(input, C.toUpperCase())).toEqual([B, A, C]);
    expect(withAutomation(input, 'x')).toEqual([B, A]);
    expect(input).toHaveLength(5);
  });

  it.each([
    [[A, B, C], B, [A, C], A],
    [[A, B, C], A, [B, C], B],
    [[A], A, [], null],
    [[A, B], C, [A, B], null],
    [[A, B], 'x', [A, B], null],
  ])('removes %j minus %s', (list, id, remaining, neighbour) => {
    expect(withoutAutomation(list, id)).toEqual({ openAutomationIds: remaining, neighboringAutomationId: neighbour });
  });

  it.each([
    ['an active surface that is no automation', [A, B], [A, B], 'map', [A, B], null, false],
    ['an existing active automation not yet open joins', [A], [A, C], `automation:${C.toUpperCase()}`, [A, C], C, false],
    ['a removed one is replaced by the nearest existing one before it', [A, B, C, D], [A, D], `automation:${C}`, [A, D], A, true],
    ['else by the first existing one after it', [A, B, C, D], [D, C], `automation:${A}`, [C, D], C, true],
    ['one that was not open falls back to the first kept one', [B, C], [C, B], `automation:${D}`, [B, C], B, true],
    ['nothing left gives no replacement', [A, B], [], `automation:${A}`, [], null, true],
  ])('prunes: %s', (_, open, existing, active, kept, replacement, removed) => {
    expect(pruneAutomations(open, existing, active)).toEqual({
      openAutomationIds: kept,
      activeAutomationId: replacement,
      isActiveAutomationRemoved: removed,
    });
  });

  it('finds an automation record by id in either letter case', () => {
    const records = [{ id: A.toUpperCase(), name: 'a' }, { id: B }];
    expect(findAutomation(records, A)).toBe(records[0]);
    expect(findAutomation(records, 'x')).toBeNull();
  });
});

describe('tab order and the next active tab', () => {
  it('keeps the arranged order of open tabs and appends new ones', () => {
    expect(mergeSurfaceOrder(['app:aa:2', 'sources', 'app:aa:1'], ['app:aa:1', 'app:aa:3', 'app:aa:2'])).toEqual([
      'app:aa:2',
      'app:aa:1',
      'app:aa:3',
    ]);
  });

  it.each<[string, NextActiveSurfaceInput, string | null]>([
    ['the map wins unless it is closing', { closing: { appId: 'aa:1' }, mapOpen: true, openAppIds: ['aa:1'] }, 'map'],
    ['the closing map gives way to an automation', { closing: 'map', mapOpen: true, openAutomationIds: [A] }, `automation:${A}`],
    ['the closing App gives way to the next App', { closing: { appId: 'aa:1' }, openAppIds: ['aa:1', 'aa:2'] }, 'app:aa:2'],
    ['Apps come before agents and plans', { closing: { planId: 'p' }, openAgentIds: ['g'], openPlanIds: ['p', 'q'] }, 'agent:g'],
    ['then plans, schedules and tables', { closing: { scheduledId: A }, openScheduledIds: [A], openParameterTableIds: [B] }, `parameter-table:${B}`],
    ['then the Sources tab', { closing: { appId: 'aa:1' }, hasSourcesOpen: true, openSourceIds: [A] }, 'sources'],
    ['then a source', { closing: { appId: 'aa:1' }, openSourceIds: [A] }, `source:${A}`],
    ['the Documents tab only when said to be open', { closing: { appId: 'aa:1' }, openAppIds: ['aa:1'] }, null],
    ['the Documents tab when open', { closing: { appId: 'aa:1' }, openAppIds: ['aa:1'], hasDocumentsOpen: true }, 'documents'],
    ['then a document', { closing: { agentId: 'g' }, openAgentIds: ['g'], openDocumentIds: [C] }, `document:${C}`],
  ])('%s', (_, input, next) => {
    expect(nextActiveSurface(input)).toBe(next);
  });
});

describe('resource trail', () => {
  const entry = (id: string, href: string, label: string, projectId: string | null = 'p1'): ResourceTrailEntry => ({
    resource: { kind: 'document', id, projectId },
    href,
    label,
  });
  const trail = [entry(A, '/a', 'First'), entry(B, '/b', 'Second'), entry(C, '/c', 'Third')];

  it('adds, replaces in place keeping the label, and returns the very same trail when nothing changed', () => {
    expect(upsertResourceTrailEntry(trail, entry(D, '/d', 'Fourth'), KINDS).map((item) => item.label)).toEqual(['First', 'Second', 'Third', 'Fourth']);
    expect(upsertResourceTrailEntry(trail, entry(B, '/b?x', 'Renamed'), KINDS)[1]).toEqual(entry(B, '/b?x', 'Second'));
    expect(upsertResourceTrailEntry(trail, entry(B, '/b', 'Renamed'), KINDS)).toBe(trail);
    expect(upsertResourceTrailEntry(trail, entry(B, '/b', 'Renamed', 'p2'), KINDS)[1]?.resource.projectId).toBe('p2');
  });

  it.each([
    ['the active middle entry gives way to the one now in its place', `document:${B}`, `document:${B}`, C],
    ['the active last entry gives way to the new last one', `document:${C}`, `document:${C}`, B],
    ['an inactive entry leaves the active one', `document:${A}`, `document:${C}`, null],
  ])('removes: %s', (_, key, activeKey, nextId) => {
    const { tabs, next } = removeResourceTrailEntry(trail, key, activeKey, KINDS);
    expect(tabs).toHaveLength(2);
    expect(next?.resource.id ?? null).toBe(nextId);
  });

  it('turns a trail into the stored tabs of the chat started from it', () => {
    const mixed: ResourceTrailEntry[] = [
      { resource: { kind: 'app', id: 'aa:1', projectId: null }, href: '/apps/aa%3A1', label: 'Budget' },
      { resource: { kind: 'automation', id: A.toUpperCase(), projectId: 'p1' }, href: '/x', label: 'Load' },
      { resource: { kind: 'documents', id: 'p1', projectId: 'p1' }, href: '/y', label: 'Documents' },
      { resource: { kind: 'reconciliation', id: B, projectId: 'p1', nodeId: 'n1' }, href: '/z', label: 'Match' },
      { resource: { kind: 'parameter-table', id: 'not-a-uuid', projectId: 'p1' }, href: '/t', label: 'Rates' },
    ];
    const tabs = normalizeWorkspaceTabs(workspaceTabsFromResources(mixed, mixed[3]?.resource ?? null, KINDS));
    expect(tabs).toMatchObject({
      activeSurface: `recon:${B}:n1`,
      openAppIds: ['aa:1'],
      appLabels: { 'aa:1': 'Budget' },
      openAutomationIds: [A],
      documentsOpen: true,
      openReconciliationIds: [`${B}:n1`],
      reconciliationLabels: { [`${B}:n1`]: 'Match' },
      openParameterTableIds: [],
      openSurfaceOrder: ['app:aa:1', `automation:${A}`, 'documents', `recon:${B}:n1`],
    });
  });
});

describe('buildWorkspaceContext', () => {
  it.each([
    [
      'the default order of the open tabs, with the node and the active App',
      { activeSurface: 'app:aa:1', mapOpen: true, openAutomationIds: [A], openAppIds: ['aa:1'], openPlanIds: ['p'], openParameterTableIds: [B], selectedNodeId: 'n1' },
      `{"surface":"app:aa:1","openSurfaces":["map","automation:${A}","app:aa:1","plan:p","parameter-table:${B}"],"selectedNodeId":"n1","activeAppId":"aa:1","mentions":[]}`,
    ],
    [
      'sources and no open surfaces fall back to the map',
      { activeSurface: 'sources' },
      '{"surface":"map","openSurfaces":[],"mentions":[]}',
    ],
    [
      'the arranged order, filtered and de-duplicated; an unknown active surface gives the first',
      { activeSurface: `agent:${A}`, openSurfaceOrder: ['sources', 'documents', `document:${C}`, `agent:${A}`, 'documents'], selectedNodeId: '', mentions: [{ id: 'm' }] },
      `{"surface":"documents","openSurfaces":["documents","document:${C}"],"mentions":[{"id":"m"}]}`,
    ],
  ])('%s', (_, input, json) => {
    expect(JSON.stringify(buildWorkspaceContext(input, KINDS))).toBe(json);
  });
});
