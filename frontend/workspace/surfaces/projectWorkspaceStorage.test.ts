import { describe, expect, it } from 'vitest';
import { projectWorkspaceReducer, startWorkspace, type ProjectWorkspaceState } from './projectWorkspaceState';
import { persistProjectWorkspace } from './projectWorkspaceStorage';
import { memoryStorage } from './testStorage';
import { EMPTY_WORKSPACE_TABS, readWorkspaceTabs, saveWorkspaceTabs, type WorkspaceTabs } from './workspaceTabs';

const AUTOMATION = '0a000000-0000-4000-8000-000000000001';
const SOURCE = '0f000000-0000-4000-8000-000000000001';

function started(hasChat: boolean, stored: Partial<WorkspaceTabs>): ProjectWorkspaceState {
  const record = { ...EMPTY_WORKSPACE_TABS, ...stored };
  return startWorkspace({ hasChat, chatId: hasChat ? 'c1' : null, requested: null, isCodeWorkspace: true, stored: record, chatStored: hasChat ? record : null });
}

describe('storing the workspace', () => {
  it('keeps a chat\'s open and active source in the chat\'s record, and restores it', () => {
    const storage = memoryStorage();
    let state = started(true, { openAutomationIds: [AUTOMATION] });
    state = projectWorkspaceReducer(state, { type: 'openSource', sourceId: SOURCE, label: 'notes.pdf' });
    persistProjectWorkspace('chat:c1', state, storage);
    const record = readWorkspaceTabs('chat:c1', storage);
    expect(record).toEqual(expect.objectContaining({ activeSurface: `source:${SOURCE}`, openSourceIds: [SOURCE], openAutomationIds: [AUTOMATION] }));
    const again = startWorkspace({ hasChat: true, chatId: 'c1', requested: null, isCodeWorkspace: false, stored: record, chatStored: record });
    expect(again.active).toBe(`source:${SOURCE}`);
  });

  it('stores no sources in a project scope, whatever the record held', () => {
    const storage = memoryStorage();
    saveWorkspaceTabs('project:p1', { ...EMPTY_WORKSPACE_TABS, activeSurface: 'sources', sourcesOpen: true, openSourceIds: [SOURCE] }, storage);
    persistProjectWorkspace('project:p1', started(false, { openAutomationIds: [AUTOMATION] }), storage);
    expect(readWorkspaceTabs('project:p1', storage)).toEqual(expect.objectContaining({ activeSurface: null, sourcesOpen: false, openSourceIds: [] }));
  });
});
