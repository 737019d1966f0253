// What each tab of the project workspace is called and how it is found in the page.
import type { ProjectWorkspaceState } from './projectWorkspaceState';
import { PROJECT_WORKSPACE_TEXTS as TEXTS, reconciliationTabLabel } from './projectWorkspaceTexts';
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

export function tabInfo(state: ProjectWorkspaceState, ref: SurfaceRef, names: InventoryNames): TabInfo {
  // The kind and the id joined by "-" ("contextual-tab-app-aa:1", "contextual-tab-recon-<a>:<n>").
  const id = `contextual-tab-${ref.replace(':', '-')}`;
  const scheduleId = parseScheduledSurface(ref);
  if (scheduleId !== null) return { id, label: state.scheduleLabels[scheduleId] ?? TEXTS.scheduled };
  const automationId = parseAutomationSurface(ref);
  if (automationId !== null) return { id, label: names.automations.get(automationId) ?? TEXTS.automation };
  if (ref === 'sources') return { id, label: TEXTS.sources };
  if (ref.startsWith('source:')) return { id, label: state.sourceLabels[ref.slice('source:'.length)] ?? TEXTS.source };
  if (ref === 'documents') return { id, label: TEXTS.documents };
  const documentId = parseDocumentSurface(ref);
  if (documentId !== null) return { id, label: state.documentLabels[documentId] ?? TEXTS.document };
  if (ref.startsWith('recon:')) return { id, label: reconciliationTabLabel(state.reconciliationLabels[ref.slice('recon:'.length)]) };
  const tableId = parseParameterTableSurface(ref);
  if (tableId !== null) return { id, label: names.parameterTables.get(tableId) ?? TEXTS.parameterTable };
  const appId = parseAppSurface(ref);
  if (appId !== null) return { id, label: state.appLabels[appId] ?? TEXTS.app };
  const agentId = parseAgentSurface(ref);
  if (agentId !== null) return { id, label: state.agentLabels[agentId] ?? TEXTS.agent };
  return { id, label: ref };
}
