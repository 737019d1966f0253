// What each tab of the project workspace is called and how it is found in the page.
import type { ProjectWorkspaceState } from './projectWorkspaceState';
import type { ProjectWorkspaceTexts } from './projectWorkspaceTexts';
import {
  parseAgentSurface,
  parseAppSurface,
  parseAutomationSurface,
  parseDocumentSurface,
  parseParameterTableSurface,
  parseScheduledSurface,
  type SurfaceRef,
} from './surfaceRefs';

/** Names the inventories give, by id. */
export interface InventoryNames {
  automations: ReadonlyMap<string, string>;
  parameterTables: ReadonlyMap<string, string>;
}

export interface TabInfo {
  /** The tab's element id ("contextual-tab-…"). */
  id: string;
  label: string;
}

export function tabInfo(state: ProjectWorkspaceState, ref: SurfaceRef, names: InventoryNames, texts: ProjectWorkspaceTexts): TabInfo {
  // The kind and the id joined by "-" ("contextual-tab-app-aa:1", "contextual-tab-recon-<a>:<n>").
  const id = `contextual-tab-${ref.replace(':', '-')}`;
  const scheduleId = parseScheduledSurface(ref);
  if (scheduleId !== null) return { id, label: state.scheduleLabels[scheduleId] ?? texts.scheduled };
  const automationId = parseAutomationSurface(ref);
  if (automationId !== null) return { id, label: names.automations.get(automationId) ?? texts.automation };
  if (ref === 'sources') return { id, label: texts.sources };
  if (ref.startsWith('source:')) return { id, label: state.sourceLabels[ref.slice('source:'.length)] ?? texts.source };
  if (ref === 'documents') return { id, label: texts.documents };
  const documentId = parseDocumentSurface(ref);
  if (documentId !== null) return { id, label: state.documentLabels[documentId] ?? texts.document };
  if (ref.startsWith('recon:')) return { id, label: texts.reconciliationTab(state.reconciliationLabels[ref.slice('recon:'.length)]) };
  const tableId = parseParameterTableSurface(ref);
  if (tableId !== null) return { id, label: names.parameterTables.get(tableId) ?? texts.parameterTable };
  const appId = parseAppSurface(ref);
  if (appId !== null) return { id, label: state.appLabels[appId] ?? texts.app };
  const agentId = parseAgentSurface(ref);
  if (agentId !== null) return { id, label: state.agentLabels[agentId] ?? texts.agent };
  return { id, label: ref };
}
