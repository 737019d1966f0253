import { describe, expect, it } from 'vitest';
import { appSurfaceKinds } from '../../testing/surfaceKinds';
import { projectWorkspaceReducer, startWorkspace, type ProjectWorkspaceState } from './projectWorkspaceState';
import { persistProjectWorkspace } from './projectWorkspaceStorage';
import type { SurfaceKindDefinition } from './surfaceKinds';
import { memoryStorage } from './testStorage';
import { EMPTY_WORKSPACE_TABS, readWorkspaceTabs, saveWorkspaceTabs, type WorkspaceTabs } from './workspaceTabs';

const AUTOMATION = '0a000000-0000-4000-8000-000000000001';
const SOURCE = '0f000000-0000-4000-8000-000000000001';
const kinds = appSurfaceKinds();

function started(hasChat: boolean, stored: Partial<WorkspaceTabs>): ProjectWorkspaceState {
  const record = { ...EMPTY_WORKSPACE_TABS, ...stored };
  return startWorkspace({ kinds, hasChat, chatId: hasChat ? 'c1' : null, requested: null, isCodeWorkspace: true, stored: record, chatStored: hasChat ? record : null });
}

describe('storing the workspace', () => {
  it('keeps a chat\'s open and active source in the chat\'s record, and restores it', () => {
    const storage = memoryStorage();
    let state = started(true, { openAutomationIds: [AUTOMATION] });
    state = projectWorkspaceReducer(state, { type: 'open', surface: `source:${SOURCE}`, label: 'notes.pdf' });
    persistProjectWorkspace('chat:c1', state, storage);
    const record = readWorkspaceTabs('chat:c1', storage);
    expect(record).toEqual(expect.objectContaining({ activeSurface: `source:${SOURCE}`, openSourceIds: [SOURCE], openAutomationIds: [AUTOMATION] }));
    const again = startWorkspace({ kinds, hasChat: true, chatId: 'c1', requested: null, isCodeWorkspace: false, stored: record, chatStored: record });
    expect(again.active).toBe(`source:${SOURCE}`);
  });

  it('keeps the names of a chat\'s open sources in the chat\'s record, and restores them', () => {
    const storage = memoryStorage();
    const other = '0f000000-0000-4000-8000-000000000002';
    let state = started(true, {});
    state = projectWorkspaceReducer(state, { type: 'open', surface: `source:${SOURCE}`, label: 'notes.pdf' });
    state = projectWorkspaceReducer(state, { type: 'open', surface: `source:${other}`, label: 'ledger.xlsx' });
    persistProjectWorkspace('chat:c1', state, storage);
    const record = readWorkspaceTabs('chat:c1', storage);
    expect(record.sourceLabels).toEqual({ [SOURCE]: 'notes.pdf', [other]: 'ledger.xlsx' });
    const again = startWorkspace({ kinds, hasChat: true, chatId: 'c1', requested: null, isCodeWorkspace: false, stored: record, chatStored: record });
    expect(again.labels.source).toEqual({ [SOURCE]: 'notes.pdf', [other]: 'ledger.xlsx' });
  });

  it('stores no sources in a project scope, whatever the record held', () => {
    const storage = memoryStorage();
    saveWorkspaceTabs('project:p1', { ...EMPTY_WORKSPACE_TABS, activeSurface: 'sources', sourcesOpen: true, openSourceIds: [SOURCE] }, storage);
    persistProjectWorkspace('project:p1', started(false, { openAutomationIds: [AUTOMATION] }), storage);
    expect(readWorkspaceTabs('project:p1', storage)).toEqual(expect.objectContaining({ activeSurface: null, sourcesOpen: false, openSourceIds: [] }));
  });

  it('keeps the surfaces of kinds this page does not know, and writes those of the kinds it knows', () => {
    const storage = memoryStorage();
    const sketchKind: SurfaceKindDefinition = {
      kind: 'sketch',
      parse: (ref) => (ref.startsWith('sketch:') ? ref.slice('sketch:'.length) : null),
      ref: (id) => `sketch:${id}`,
      icon: () => null,
      label: (_t, known) => known ?? 'Sketch',
    };
    const withSketches = appSurfaceKinds({ extra: [sketchKind] });
    saveWorkspaceTabs('project:p1', { ...EMPTY_WORKSPACE_TABS, openOtherSurfaces: ['later:1', 'sketch:old'], otherSurfaceLabels: { 'later:1': 'From a newer page' } }, storage);
    let state = startWorkspace({ kinds: withSketches, hasChat: false, chatId: null, requested: null, isCodeWorkspace: true, stored: readWorkspaceTabs('project:p1', storage), chatStored: null });
    state = projectWorkspaceReducer(state, { type: 'close', surface: 'sketch:old' });
    state = projectWorkspaceReducer(state, { type: 'open', surface: 'sketch:new', label: 'Dial' });
    persistProjectWorkspace('project:p1', state, storage);
    expect(readWorkspaceTabs('project:p1', storage)).toEqual(
      expect.objectContaining({ openOtherSurfaces: ['later:1', 'sketch:new'], otherSurfaceLabels: { 'later:1': 'From a newer page', 'sketch:new': 'Dial' }, activeSurface: 'sketch:new' }),
    );
  });
});
