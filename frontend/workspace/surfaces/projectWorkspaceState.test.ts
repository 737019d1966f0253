// The project workspace's tab state over the application's kinds of surfaces.
import { describe, expect, it } from 'vitest';
import { appSurfaceKinds } from '../../testing/surfaceKinds';
import {
  openIds,
  projectWorkspaceReducer,
  startWorkspace,
  tabOrder,
  visibleTabs,
  type ProjectWorkspaceAction,
  type ProjectWorkspaceState,
  type WorkspaceStart,
} from './projectWorkspaceState';
import { EMPTY_WORKSPACE_TABS, type WorkspaceTabs } from './workspaceTabs';

const kinds = appSurfaceKinds();

// Automation, table, agent, schedule and document ids are UUIDs.
const A = ['0a000000-0000-4000-8000-000000000001', '0a000000-0000-4000-8000-000000000002', '0a000000-0000-4000-8000-000000000003', '0a000000-0000-4000-8000-000000000004', '0a000000-0000-4000-8000-000000000005'] as const;
const TABLE = '0b000000-0000-4000-8000-000000000001';
const AGENT = '0c000000-0000-4000-8000-000000000001';
const SCHEDULE = '0d000000-0000-4000-8000-000000000001';
const DOC = '0e000000-0000-4000-8000-000000000001';
const SOURCE = ['0f000000-0000-4000-8000-000000000001', '0f000000-0000-4000-8000-000000000002'] as const;
const auto = (index: number) => `automation:${A[index] ?? ''}`;

function tabs(fields: Partial<WorkspaceTabs> = {}): WorkspaceTabs {
  return { ...EMPTY_WORKSPACE_TABS, ...fields };
}

function start(fields: Partial<WorkspaceStart> = {}): ProjectWorkspaceState {
  return startWorkspace({ kinds, hasChat: false, chatId: null, requested: null, isCodeWorkspace: false, stored: tabs(), chatStored: null, ...fields });
}

function run(state: ProjectWorkspaceState, ...actions: ProjectWorkspaceAction[]): ProjectWorkspaceState {
  return actions.reduce(projectWorkspaceReducer, state);
}

/** The automation inventory ready with these ids. */
const automationsReady = (ids: readonly string[], requestedSurface: string | null = null): ProjectWorkspaceAction => ({ type: 'inventory', kind: 'automation', ids, requestedSurface });
const tablesReady = (ids: readonly string[]): ProjectWorkspaceAction => ({ type: 'inventory', kind: 'parameter-table', ids, requestedSurface: null });
const open = (surface: string, label?: string): ProjectWorkspaceAction => ({ type: 'open', surface, label });

describe('starting the workspace', () => {
  it('shows the picker for the code workspace without "surface", keeping the stored tabs', () => {
    const state = start({ isCodeWorkspace: true, stored: tabs({ activeSurface: auto(0), openAutomationIds: [A[0], A[1]] }) });
    expect(state.active).toBeNull();
    expect(tabOrder(state)).toEqual([auto(0), auto(1)]);
    expect(state.write).toBeNull();
  });

  it('writes the restored surface into the location, replacing', () => {
    const state = start({ stored: tabs({ activeSurface: auto(1), openAutomationIds: [A[0], A[1]] }) });
    expect(state.active).toBe(auto(1));
    expect(state.write).toEqual(expect.objectContaining({ mode: 'replace', surface: auto(1) }));
  });

  it('opens Sources when "surface" asks for it though the chat\'s record has it closed', () => {
    const state = start({ hasChat: true, chatId: 'c1', requested: 'sources', chatStored: tabs({ sourcesOpen: false }) });
    expect(state.active).toBe('sources');
    expect(openIds(state, 'sources')).toEqual(['']);
    expect(tabOrder(state)).toEqual(['sources']);
  });

  it.each([
    ['a source not open in the chat', `source:${SOURCE[0]}`, 0],
    ['a malformed surface', 'automation:not-a-uuid', 1],
  ])('drops "surface" naming %s and activates nothing', (_case, requested, alerts) => {
    const state = start({ hasChat: true, chatId: 'c1', requested, chatStored: tabs({ openSourceIds: [SOURCE[1]] }) });
    expect(state.active).toBeNull();
    expect(state.write).toEqual(expect.objectContaining({ mode: 'replace', surface: null }));
    expect(state.fallbackAlert).toBe(alerts);
  });

  it('restores the chat\'s active source and never a project record\'s', () => {
    const inChat = start({ hasChat: true, chatId: 'c1', stored: tabs({ activeSurface: auto(0) }), chatStored: tabs({ activeSurface: `source:${SOURCE[0]}`, openSourceIds: [SOURCE[0]] }) });
    expect(inChat.active).toBe(`source:${SOURCE[0]}`);
    const inProject = start({ stored: tabs({ activeSurface: 'sources', sourcesOpen: true }) });
    expect(inProject.active).toBeNull();
    expect(tabOrder(inProject)).toEqual([]);
  });
});

describe('the location', () => {
  it('adds one pushed entry per user action and none for the echo of its own write', () => {
    let state = start({ isCodeWorkspace: true });
    state = run(state, automationsReady([A[0]]), open(`automation:${A[0].toUpperCase()}`));
    expect(state.write).toEqual({ mode: 'push', surface: auto(0), sequence: 1 });
    state = run(state, { type: 'location', surface: auto(0), hasThread: false });
    expect(state.write?.sequence).toBe(1);
    // Selecting the active tab again writes nothing.
    state = run(state, { type: 'activate', surface: auto(0) });
    expect(state.write?.sequence).toBe(1);
    state = run(state, { type: 'clear' });
    expect(state.write).toEqual({ mode: 'push', surface: null, sequence: 2 });
  });

  it('follows back and forward to another surface without writing', () => {
    const state = run(start({ stored: tabs({ openAutomationIds: [A[0], A[1]] }) }), { type: 'location', surface: auto(1), hasThread: false });
    expect(state.active).toBe(auto(1));
    expect(state.write).toBeNull();
    expect(run(state, { type: 'location', surface: null, hasThread: false }).active).toBeNull();
  });

  it('replaces an invalid surface, with the fallback alert', () => {
    const state = run(start({ stored: tabs({ activeSurface: auto(0), openAutomationIds: [A[0]] }) }), {
      type: 'location',
      surface: 'bogus',
      hasThread: false,
    });
    expect(state.active).toBeNull();
    expect(state.write).toEqual(expect.objectContaining({ mode: 'replace', surface: null }));
    expect(state.fallbackAlert).toBe(1);
  });

  it('closes the App the host gave as the active one on an invalid surface, and only that App', () => {
    const given = start({ hasChat: true, chatId: 'c1', given: { surface: 'app:aa:1', label: 'Ledger' }, stored: tabs({ openAppIds: ['aa:2'] }) });
    expect(openIds(given, 'app')).toEqual(['aa:2', 'aa:1']);
    expect(given.labels.app).toEqual({ 'aa:1': 'Ledger' });
    const state = run(given, { type: 'location', surface: 'app:', hasThread: false });
    expect(openIds(state, 'app')).toEqual(['aa:2']);
    expect(state.labels.app).not.toHaveProperty('aa:1');
    expect(tabOrder(state)).toEqual(['app:aa:2']);
    expect(state.active).toBeNull();
  });

  it.each([
    { name: 'a valid surface becomes active', surface: 'documents', active: 'documents', written: 'documents' },
    { name: 'no surface clears the active one', surface: null, active: null, written: null },
    { name: 'a source that is not open is dropped', surface: `source:${SOURCE[1]}`, active: null, written: null },
  ])('with "thread" in a chat, $name and the entry is replaced without it', ({ surface, active, written }) => {
    const state = run(start({ hasChat: true, chatId: 'c1', stored: tabs({ openAutomationIds: [A[0]] }) }), { type: 'location', surface: auto(0), hasThread: false }, { type: 'location', surface, hasThread: true });
    expect(state.active).toBe(active);
    expect(state.write).toEqual(expect.objectContaining({ mode: 'replace', surface: written }));
    // The echo of that write changes nothing more.
    expect(run(state, { type: 'location', surface: written, hasThread: false })).toBe(state);
  });

  it.each([
    { name: 'without "surface"', requested: null, written: null },
    { name: 'with a valid "surface"', requested: 'documents', written: 'documents' },
  ])('replaces a "thread" present when a chat\'s workspace starts, $name', ({ requested, written }) => {
    const state = start({ hasChat: true, chatId: 'c1', requested, hasThread: true });
    expect(state.active).toBe(requested);
    expect(state.write).toEqual(expect.objectContaining({ mode: 'replace', surface: written }));
  });
});

describe('visible tabs', () => {
  const five = () => start({ stored: tabs({ openAutomationIds: [...A] }), requested: auto(4) });

  it('shows the first two and the active fifth, then the third once chosen from the overflow', () => {
    let state = five();
    expect(visibleTabs(state, null)).toEqual({ tabs: [auto(0), auto(1), auto(4)], overflowing: ['automation'] });
    state = run(state, automationsReady([...A]), open(auto(2)));
    expect(visibleTabs(state, null).tabs).toEqual([auto(0), auto(1), auto(2)]);
  });

  it('shows schedules only in a chat, when the chat has them or the agent opened them', () => {
    const inProject = run(start(), open(`scheduled:${SCHEDULE}`));
    expect(visibleTabs(inProject, [SCHEDULE]).tabs).toEqual([]);
    const inChat = run(start({ hasChat: true, chatId: 'c1' }), open(`scheduled:${SCHEDULE}`));
    expect(visibleTabs(inChat, null).tabs).toEqual([]);
    expect(visibleTabs(inChat, [SCHEDULE]).tabs).toEqual([`scheduled:${SCHEDULE}`]);
  });
});

describe('closing the active tab', () => {
  // Open: automations 0 and 1, an App, an agent, a table, a schedule, Documents and a document.
  function everything(active: string): ProjectWorkspaceState {
    return start({
      hasChat: true,
      chatId: 'c1',
      requested: active,
      stored: tabs({
        openAutomationIds: [A[0], A[1]],
        openAppIds: ['aa:app1'],
        openAgentIds: [AGENT],
        openParameterTableIds: [TABLE],
        openScheduledIds: [SCHEDULE],
        documentsOpen: true,
        openDocumentIds: [DOC],
      }),
    });
  }

  it.each([
    ['the second automation activates the one before it', auto(1), auto(0)],
    ['an App activates the first automation', 'app:aa:app1', auto(0)],
    ['an agent never activates an automation', `agent:${AGENT}`, 'app:aa:app1'],
    ['a table activates the first automation', `parameter-table:${TABLE}`, auto(0)],
    ['Documents activates its first document', 'documents', `document:${DOC}`],
    ['a document activates Documents', `document:${DOC}`, 'documents'],
  ])('%s', (_case, closing, next) => {
    const state = run(everything(closing), { type: 'close', surface: closing });
    expect(state.active).toBe(next);
    expect(tabOrder(state)).not.toContain(closing);
  });

  it.each([
    ['an agent with only an automation left clears', { openAutomationIds: [A[0]], openAgentIds: [AGENT] }, `agent:${AGENT}`, null],
    ['the only automation falls to the first App', { openAutomationIds: [A[0]], openAppIds: ['aa:x'] }, auto(0), 'app:aa:x'],
    ['a source falls to the first automation', { openAutomationIds: [A[0]] }, `source:${SOURCE[0]}`, auto(0)],
  ] as const)('%s', (_case, stored, closing, next) => {
    const state = run(
      start({ hasChat: true, chatId: 'c1', requested: closing, stored: tabs(stored), chatStored: tabs({ openSourceIds: [SOURCE[0]] }) }),
      { type: 'close', surface: closing },
    );
    expect(state.active).toBe(next);
  });

  it('closing an inactive tab leaves the active one', () => {
    const state = run(
      start({ requested: auto(0), stored: tabs({ openAutomationIds: [A[0], A[1]] }) }),
      { type: 'close', surface: auto(1) },
    );
    expect(state.active).toBe(auto(0));
    expect(openIds(state, 'automation')).toEqual([A[0]]);
  });
});

describe('the automation inventory', () => {
  it('replaces an active automation deleted elsewhere by the one before it, with the alert', () => {
    const state = run(start({ requested: auto(2), stored: tabs({ openAutomationIds: [A[0], A[1], A[2]] }) }), automationsReady([A[0], A[2].replace('3', '9')], auto(2)));
    expect(state.active).toBe(auto(0));
    expect(openIds(state, 'automation')).toEqual([A[0]]);
    expect(state.fallbackAlert).toBe(1);
    expect(state.write).toEqual(expect.objectContaining({ mode: 'replace', surface: auto(0) }));
  });

  it('defers an automation opened before the inventory is ready; the last request wins', () => {
    let state = run(start({ isCodeWorkspace: true }), open(auto(0)), open(auto(1)));
    expect(state.active).toBeNull();
    state = run(state, automationsReady([A[0], A[1]]));
    expect(state.active).toBe(auto(1));
    expect(state.pending).toEqual({});
    expect(state.write).toEqual(expect.objectContaining({ mode: 'push', surface: auto(1) }));
  });
});

describe('automations the agent announced before they were listed', () => {
  it('open once a ready list has them, and only once', () => {
    let state = run(start({ isCodeWorkspace: true }), { type: 'openWhenListed', surface: `automation:${A[1].toUpperCase()}` });
    state = run(state, automationsReady([A[0]]));
    expect(state.active).toBeNull();
    state = run(state, automationsReady([A[0], A[1]]));
    expect(state.active).toBe(auto(1));
    state = run(state, { type: 'activate', surface: 'map' }, automationsReady([A[0], A[1]]));
    expect(state.active).toBeNull();
  });
});

describe('the agent opening and closing surfaces', () => {
  const inChat = (stored: Partial<WorkspaceTabs> = {}) => start({ hasChat: true, chatId: 'c1', isCodeWorkspace: true, stored: tabs(stored) });
  /** The agent's action, after the automation inventory became ready with `inventory` (unless null). */
  const agent = (verb: 'open' | 'close', surface: string, inventory: readonly string[] | null = [A[0]]): ProjectWorkspaceAction[] => [
    ...(inventory === null ? [] : [automationsReady(inventory)]),
    { type: 'agentSurface', verb, surface },
  ];

  it.each([
    ['a schedule, recorded as agent-opened under "Scheduled"', `scheduled:${SCHEDULE}`, [`scheduled:${SCHEDULE}`]],
    ['a plan, with no App tab', 'plan:p1', []],
    ['an automation, looked up without regard to case', `automation:${A[0].toUpperCase()}`, [auto(0)]],
    ['a parameter table', `parameter-table:${TABLE}`, [`parameter-table:${TABLE}`]],
    ['an App', 'app:aa:42', ['app:aa:42']],
  ])('opens %s and activates it', (_case, surface, order) => {
    const state = run(inChat(), ...agent('open', surface));
    expect(tabOrder(state)).toEqual(order);
    expect(state.active).toBe(surface.toLowerCase() === surface ? surface : surface.toLowerCase());
    if (surface.startsWith('scheduled:')) {
      expect(state.agentSchedules).toEqual({ [SCHEDULE]: { chatId: 'c1', title: 'Scheduled' } });
      expect(visibleTabs(state, null).tabs).toEqual([surface]);
    }
  });

  it('keeps an automation the inventory does not have yet until it is ready', () => {
    const pending = run(inChat(), ...agent('open', auto(1), null));
    expect(pending.active).toBeNull();
    expect(run(pending, automationsReady([A[0], A[1]])).active).toBe(auto(1));
  });

  it.each([
    ['the picker falls to the first of automations, Apps, plans, schedules and tables', { openAppIds: ['aa:1'] }, null, 'map', 'app:aa:1'],
    ['the picker clears with nothing open', {}, null, 'map', null],
    ['the picker while a surface is active changes nothing', { openAutomationIds: [A[0]] }, auto(0), 'map', auto(0)],
    ['an active App falls past agents to a table', { openAppIds: ['aa:1'], openAgentIds: [AGENT], openParameterTableIds: [TABLE] }, 'app:aa:1', 'app:aa:1', `parameter-table:${TABLE}`],
    ['an active schedule clears', { openScheduledIds: [SCHEDULE], openAutomationIds: [A[0]] }, `scheduled:${SCHEDULE}`, `scheduled:${SCHEDULE}`, null],
    ['a plan changes nothing', { openAutomationIds: [A[0]] }, auto(0), 'plan:p1', auto(0)],
  ] as const)('closing: %s', (_case, stored, active, surface, next) => {
    let state = inChat(stored);
    if (active !== null) state = run(state, { type: 'location', surface: active, hasThread: false });
    expect(run(state, ...agent('close', surface)).active).toBe(next);
  });
});

describe('the parameter-table inventory', () => {
  const TABLE_2 = TABLE.replace('1', '2');
  const withTables = () => start({ requested: `parameter-table:${TABLE}`, stored: tabs({ openParameterTableIds: [TABLE, TABLE_2], openAutomationIds: [A[0]] }) });

  it('closes an open table that a later ready list no longer has, as its tab would', () => {
    const state = run(withTables(), tablesReady([TABLE, TABLE_2]), tablesReady([TABLE_2]));
    expect(openIds(state, 'parameter-table')).toEqual([TABLE_2]);
    expect(state.active).toBe(auto(0));
  });

  it('leaves open a table the first ready list lacks: it was never seen to go', () => {
    const state = run(withTables(), tablesReady([TABLE_2]));
    expect(openIds(state, 'parameter-table')).toEqual([TABLE, TABLE_2]);
    expect(state.active).toBe(`parameter-table:${TABLE}`);
  });

  it('closes a table as its tab would and ignores one that is not open', () => {
    const state = run(withTables(), { type: 'close', surface: `parameter-table:${TABLE_2}` }, { type: 'close', surface: `parameter-table:${DOC}` });
    expect(openIds(state, 'parameter-table')).toEqual([TABLE]);
    expect(state.active).toBe(`parameter-table:${TABLE}`);
  });
});

describe('the chat\'s schedules', () => {
  const OTHER = SCHEDULE.replace('1', '2');
  const known = (...ids: string[]): ProjectWorkspaceAction => ({ type: 'schedulesKnown', schedules: ids.map((id) => ({ id, title: `Title ${id.slice(-1)}` })) });

  it('keeps the chat\'s and the agent\'s schedules, drops the rest and takes the titles as labels', () => {
    const stored = tabs({ openScheduledIds: [SCHEDULE, OTHER, DOC], agentScheduledIds: [DOC], scheduledLabels: { [DOC]: 'Nightly' } });
    const state = run(start({ hasChat: true, chatId: 'c1', isCodeWorkspace: true, stored }), known(SCHEDULE));
    expect(openIds(state, 'scheduled')).toEqual([SCHEDULE, DOC]);
    expect(state.labels.scheduled).toEqual({ [SCHEDULE]: 'Title 1', [DOC]: 'Nightly' });
    expect(visibleTabs(state, [SCHEDULE]).tabs).toEqual([`scheduled:${SCHEDULE}`, `scheduled:${DOC}`]);
  });

  it.each([
    ['one of the chat\'s is kept', [SCHEDULE], `scheduled:${SCHEDULE}`, null, 0],
    ['another is dropped with the alert and the location cleared', [OTHER], null, 'replace', 1],
  ] as const)('a schedule the location names: %s', (_case, chatSchedules, active, writeMode, alerts) => {
    const state = run(start({ hasChat: true, chatId: 'c1', requested: `scheduled:${SCHEDULE}` }), known(...chatSchedules));
    expect(state.active).toBe(active);
    expect(state.write?.mode ?? null).toBe(writeMode);
    expect(state.fallbackAlert).toBe(alerts);
  });
});

describe('a panel naming its tab', () => {
  const withDocument = () => start({ requested: `document:${DOC}`, stored: tabs({ openDocumentIds: [DOC], documentLabels: { [DOC]: 'Statement' } }) });

  it.each([
    ['an open tab takes the loaded name, trimmed', `document:${DOC}`, '  March statement.csv ', 'document', DOC, 'March statement.csv'],
    ['a blank name keeps the label it had', `document:${DOC}`, '   ', 'document', DOC, 'Statement'],
    ['a closed surface gets no tab and no label', `agent:${AGENT}`, 'Ops agent', 'agent', AGENT, undefined],
  ])('%s', (_case, surface, name, kind, id, label) => {
    const state = run(withDocument(), { type: 'rename', surface, name });
    expect(state.labels[kind]?.[id]).toBe(label);
    expect(openIds(state, 'agent')).toEqual([]);
    expect(state.active).toBe(`document:${DOC}`);
  });

  it('the same name again leaves the state as it was', () => {
    const named = run(withDocument(), { type: 'rename', surface: `document:${DOC}`, name: 'March statement.csv' });
    expect(run(named, { type: 'rename', surface: `document:${DOC}`, name: 'March statement.csv' })).toBe(named);
  });
});
