// Storing the project workspace's tabs: the scope's record gets the open tabs, labels and order; the
// chat's sources live only in the chat's own record, so a project scope never stores any and the
// active surface of a scope only names a source in a chat's record.
import type { StorageLike } from '../../platform';
import { tabOrder, type ProjectWorkspaceState } from './projectWorkspaceState';
import { chatWorkspaceScope } from './workspaceScopes';
import { readWorkspaceTabs, saveWorkspaceTabs } from './workspaceTabs';

function isSource(ref: string | null): boolean {
  return ref === 'sources' || (ref?.startsWith('source:') ?? false);
}

export function persistProjectWorkspace(scope: string, state: ProjectWorkspaceState, storage?: StorageLike | null): void {
  const stored = readWorkspaceTabs(scope, storage);
  const agentScheduledIds = Object.keys(state.agentSchedules).filter((id) => state.agentSchedules[id]?.chatId === state.chatId);
  const order = tabOrder(state);
  saveWorkspaceTabs(
    scope,
    {
      ...stored,
      activeSurface: isSource(state.active) ? (isSource(stored.activeSurface) ? null : stored.activeSurface) : state.active,
      mapOpen: false,
      openAutomationIds: state.automations,
      openAppIds: state.apps,
      appLabels: state.appLabels,
      openAgentIds: state.agents,
      agentLabels: state.agentLabels,
      openParameterTableIds: state.tables,
      openScheduledIds: state.schedules,
      agentScheduledIds,
      scheduledLabels: state.scheduleLabels,
      openSurfaceOrder: order,
      documentsOpen: state.documentsOpen,
      openDocumentIds: state.documents,
      documentLabels: state.documentLabels,
      openReconciliationIds: state.reconciliations,
      reconciliationLabels: state.reconciliationLabels,
      ...(state.hasChat ? {} : { sourcesOpen: false, openSourceIds: [] }),
    },
    storage,
  );
  if (!state.hasChat || state.chatId === null) return;
  // The chat's own record keeps its sources and, when one is active, that source.
  const chatScope = chatWorkspaceScope(state.chatId);
  const chatStored = readWorkspaceTabs(chatScope, storage);
  saveWorkspaceTabs(
    chatScope,
    {
      ...chatStored,
      activeSurface: isSource(state.active) ? state.active : isSource(chatStored.activeSurface) ? null : chatStored.activeSurface,
      sourcesOpen: state.sourcesOpen,
      openSourceIds: state.sources,
      openSurfaceOrder: order,
    },
    storage,
  );
}
