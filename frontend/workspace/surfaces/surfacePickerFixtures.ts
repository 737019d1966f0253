// Small inventories for the picker and menu tests: a few items per list, all ready.
import type { AgentSummary } from '../../agents';
import type { AppSummary, ParameterTableListItem } from '../../apps';
import type { AutomationSummary } from '../../automations';
import type { Document } from '../documents/documentRecords';
import type { PickerInventories } from './surfaceInventoryView';

export function automation(id: string, name: string): AutomationSummary {
  return { id, name, description: '', lastRun: null, nodeCount: null, lifecycle: 'production', productionVersion: null, compileErrors: null, enabled: true };
}

export function app(id: string, name: string, fields: Partial<AppSummary> = {}): AppSummary {
  return { id, name, createdBy: 'user-1', appId: `decl-${id}`, status: 'active', ...fields };
}

export function table(id: string, name: string, slug: string): ParameterTableListItem {
  return { id, name, slug, isDraft: false };
}

export function agent(id: string, name: string): AgentSummary {
  return { id, name };
}

export function document(id: string, path: string): Document {
  const slash = path.lastIndexOf('/');
  return {
    id,
    path,
    name: path.slice(slash + 1),
    folder: slash < 0 ? '' : path.slice(0, slash),
    bytes: 0,
    contentType: '',
    createdAt: '',
    updatedAt: '',
    viewerKind: 'text',
    searchStatus: 'ready',
  };
}

export function readyInventories(): PickerInventories {
  return {
    automations: { status: 'ready', automations: [automation('au1', 'Conciliación Bancaria')] },
    apps: {
      status: 'ready',
      items: [app('ap1', 'Budget'), app('ap2', 'Retired', { status: 'disabled' }), app('ap3', 'Undeclared', { appId: null })],
    },
    parameterTables: { status: 'ready', items: [table('t1', 'FX rates', 'fx-rates-2025')] },
    agents: { status: 'ready', items: [agent('ag1', 'Closer')] },
    documents: { status: 'ready', items: [document('d1', 'Statements/jan.csv'), document('d2', 'notes.md')] },
  };
}
