import { describe, expect, it } from 'vitest';
import type { StorageLike } from '../../platform/storage';
import { memoryStorage } from './testStorage';
import {
  copyScopedStorageValue,
  copyWorkspaceTabs,
  EMPTY_WORKSPACE_TABS,
  normalizeWorkspaceTabs,
  readWorkspaceTabs,
  saveWorkspaceTabs,
  type PlanDocumentEntry,
  type WorkspaceTabs,
} from './workspaceTabs';

const A1 = '11111111-1111-4111-8111-111111111111';
const A2 = '22222222-2222-4222-8222-222222222222';
const A3 = '33333333-3333-4333-8333-333333333333';
const UPPER = 'ABCDEF01-2345-4678-9ABC-DEF012345678';

function plan(id: string, version: number, extra: Record<string, unknown> = {}): PlanDocumentEntry {
  return { id, planId: 'plan-1', title: `Plan v${String(version)}`, status: 'draft', originMessageId: 'm1', version, type: 'plan', ...extra };
}

const throwingStorage: StorageLike = {
  getItem: () => {
    throw new Error('SecurityError');
  },
  setItem: () => {
    throw new Error('QuotaExceededError');
  },
};

describe('normalizeWorkspaceTabs', () => {
  it.each<[string, unknown, Partial<WorkspaceTabs>]>([
    [
      'an older record without automation tabs opens its upper-case active automation, and not the map',
      { activeSurface: `automation:${UPPER}`, mapOpen: true },
      { openAutomationIds: [UPPER.toLowerCase()], activeSurface: `automation:${UPPER.toLowerCase()}`, mapOpen: false },
    ],
    [
      'a record that lists its automation tabs is not an older one',
      { activeSurface: `automation:${UPPER}`, mapOpen: true, openAutomationIds: [] },
      { openAutomationIds: [], activeSurface: null, mapOpen: true, openSurfaceOrder: [] },
    ],
    [
      'an order with a repeated closed App and an invalid entry keeps the App once, in its place',
      { openSurfaceOrder: ['app:aa:1', 'nonsense', 'app:aa:1'], openAutomationIds: [A1], sourcesOpen: true },
      { openSurfaceOrder: ['app:aa:1', `automation:${A1}`, 'sources'] },
    ],
    [
      'plan versions 3 then 2 keep version 3',
      { openPlanDocuments: [plan('a', 3), plan('a', 2)] },
      { openPlanDocuments: [plan('a', 3)], openSurfaceOrder: ['plan:a'] },
    ],
    [
      'plan versions 2 then 3 keep version 3 in the first place',
      { openPlanDocuments: [plan('a', 2), plan('b', 1), plan('a', 3)] },
      { openPlanDocuments: [plan('a', 3), plan('b', 1)] },
    ],
    [
      'an active plan named with a version suffix is not an open surface',
      { openPlanDocuments: [plan('a', 3)], activeSurface: 'plan:a:v3', previousSurface: 'plan:a' },
      { activeSurface: null, previousSurface: 'plan:a' },
    ],
    [
      'plan documents of the wrong shape are dropped one by one',
      {
        openPlanDocuments: [
          plan('', 1),
          plan('x', 1, { version: '1' }),
          plan('has space', 1, { type: 'app_design' }),
          plan('spec', 1, { type: 'app_design_spec' }),
          plan('spec2', 1, { type: 'app_design_spec', markdown: '# Spec' }),
          plan('has space', 1),
        ],
        planDocumentScroll: { spec2: 120, 'has space': 'far', gone: 3 },
      },
      {
        openPlanDocuments: [plan('spec2', 1, { type: 'app_design_spec', markdown: '# Spec' }), plan('has space', 1)],
        planDocumentScroll: { spec2: 120 },
      },
    ],
    [
      'schedules the agent opened stay a subset of the open ones, in their order',
      { openScheduledIds: [A2, A1, 'weekly', A2], agentScheduledIds: [A1, A3, A2], scheduledLabels: { [A1]: 'Daily', [A3]: 'Closed', [A2]: 4 } },
      { openScheduledIds: [A2, A1], agentScheduledIds: [A2, A1], scheduledLabels: { [A1]: 'Daily' } },
    ],
    [
      'labels of tabs that are not open are dropped, and no key reaches the prototype',
      JSON.parse('{"openAgentIds":["writer","","writer"],"agentLabels":{"writer":"Writer","__proto__":"x","other":"Other"}}') as unknown,
      { openAgentIds: ['writer'], agentLabels: { writer: 'Writer' } },
    ],
    [
      'sources, documents and reconciliations keep only valid ids',
      {
        sourcesOpen: 'true',
        openSourceIds: [`artifact:${A1}`, 'artifact:x', A2],
        documentsOpen: true,
        openDocumentIds: [A3, 'doc'],
        openReconciliationIds: [`${A1}:node_1`, `${A1}:bad node`, 'x:y'],
        reconciliationLabels: { [`${A1}:node_1`]: 'Match' },
        activeSurface: `recon:${A1}:node_1`,
      },
      {
        sourcesOpen: false,
        openSourceIds: [`artifact:${A1}`, A2],
        documentsOpen: true,
        openDocumentIds: [A3],
        openReconciliationIds: [`${A1}:node_1`],
        reconciliationLabels: { [`${A1}:node_1`]: 'Match' },
        activeSurface: `recon:${A1}:node_1`,
        openSurfaceOrder: [`source:artifact:${A1}`, `source:${A2}`, 'documents', `document:${A3}`, `recon:${A1}:node_1`],
      },
    ],
    [
      'new tabs join the order in kind order',
      {
        openParameterTableIds: [A3],
        openAgentIds: [A2],
        openAppIds: ['aa:9'],
        openScheduledIds: [A1],
        openAutomationIds: [A2],
        mapOpen: true,
      },
      { openSurfaceOrder: [`scheduled:${A1}`, `automation:${A2}`, 'app:aa:9', `agent:${A2}`, `parameter-table:${A3}`] },
    ],
    [
      'surfaces of kinds without a field of their own stay by reference, with their labels, order and activity',
      {
        openOtherSurfaces: ['sketch:1', 'sketch:1', '', 42, `automation:${A1}`, 'sketch:2'],
        otherSurfaceLabels: { 'sketch:1': 'Gauge', 'sketch:9': 'Closed', 'sketch:2': 7 },
        openSurfaceOrder: ['sketch:2', 'sketch:9', 'sketch:1'],
        activeSurface: 'sketch:2',
        previousSurface: 'sketch:9',
      },
      {
        openOtherSurfaces: ['sketch:1', 'sketch:2'],
        otherSurfaceLabels: { 'sketch:1': 'Gauge' },
        openSurfaceOrder: ['sketch:2', 'sketch:1'],
        activeSurface: 'sketch:2',
        previousSurface: null,
      },
    ],
    ['a list is not a record', [{ activeSurface: 'map' }], EMPTY_WORKSPACE_TABS],
    ['null is not a record', null, EMPTY_WORKSPACE_TABS],
    ['a text is not a record', 'map', EMPTY_WORKSPACE_TABS],
  ])('%s', (_, stored, expected) => {
    const tabs = normalizeWorkspaceTabs(stored);
    // Only the fields each case is about; equality per field, so no extra label or entry slips by.
    for (const [field, value] of Object.entries(expected)) expect(tabs[field as keyof WorkspaceTabs], field).toEqual(value);
  });

  it('keeps the field order of the stored record', () => {
    expect(Object.keys(normalizeWorkspaceTabs({}))).toEqual(Object.keys(EMPTY_WORKSPACE_TABS));
    expect(Object.keys(EMPTY_WORKSPACE_TABS)[0]).toBe('activeSurface');
    expect(Object.keys(EMPTY_WORKSPACE_TABS).at(-1)).toBe('previousSurface');
  });

  it('gives the same record when normalised again', () => {
    const once = normalizeWorkspaceTabs({
      activeSurface: `automation:${UPPER}`,
      openAgentIds: ['writer', A1],
      openAppIds: ['aa:1'],
      openSurfaceOrder: ['app:aa:1', 'map', `automation:${UPPER}`],
      mapOpen: true,
    });
    expect(normalizeWorkspaceTabs(JSON.parse(JSON.stringify(once)))).toEqual(once);
  });
});

describe('stored tabs', () => {
  const SCOPE = 'chat:c/1';
  const KEY = 'qnt.workspace.tabs.chat%3Ac%2F1';

  it('saves the normalised record under the scope key and reads it back', () => {
    const storage = memoryStorage();
    saveWorkspaceTabs(SCOPE, { ...EMPTY_WORKSPACE_TABS, openAutomationIds: [UPPER, 'x'], activeSurface: `automation:${UPPER}` }, storage);
    expect(JSON.parse(storage.entries.get(KEY) ?? 'null')).toMatchObject({ openAutomationIds: [UPPER.toLowerCase()] });
    expect(readWorkspaceTabs(SCOPE, storage).activeSurface).toBe(`automation:${UPPER.toLowerCase()}`);
  });

  it.each<[string, StorageLike | null]>([
    ['no storage', null],
    ['a storage that throws', throwingStorage],
    ['nothing stored', memoryStorage()],
    ['malformed JSON', memoryStorage({ [KEY]: '{"activeSurface":' })],
    ['JSON that is not a record', memoryStorage({ [KEY]: '42' })],
  ])('reads the empty record with %s', (_, storage) => {
    expect(readWorkspaceTabs(SCOPE, storage)).toEqual(EMPTY_WORKSPACE_TABS);
  });

  it('ignores a storage that refuses to write', () => {
    expect(() => saveWorkspaceTabs(SCOPE, EMPTY_WORKSPACE_TABS, throwingStorage)).not.toThrow();
    expect(() => copyWorkspaceTabs('chat:new', SCOPE, throwingStorage)).not.toThrow();
  });

  it('copies the raw stored text to another scope, and nothing when none is stored', () => {
    const raw = '{"sourcesOpen":true,"extra":1}';
    const storage = memoryStorage({ 'qnt.workspace.tabs.chat%3Anew': raw, 'qnt.workspace.contextualVisible.chat%3Anew': 'true' });
    copyWorkspaceTabs('chat:new', 'chat:7', storage);
    copyScopedStorageValue('qnt.workspace.contextualVisible', 'chat:new', 'chat:7', storage);
    copyWorkspaceTabs('project:none', 'chat:8', storage);
    expect(storage.entries.get('qnt.workspace.tabs.chat%3A7')).toBe(raw);
    expect(storage.entries.get('qnt.workspace.contextualVisible.chat%3A7')).toBe('true');
    expect(storage.entries.has('qnt.workspace.tabs.chat%3A8')).toBe(false);
  });

  it('reaches the browser storage by default', () => {
    saveWorkspaceTabs('project:p', { ...EMPTY_WORKSPACE_TABS, documentsOpen: true, activeSurface: 'documents' });
    expect(readWorkspaceTabs('project:p')).toMatchObject({ documentsOpen: true, activeSurface: 'documents' });
    localStorage.clear();
  });
});
