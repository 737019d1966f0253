// The application's surface kinds for the workspace's tests, and small inventories for the picker
// and the menus: a few items per list, as the workspace's inventory hook hands them over.
import { vi } from 'vitest';
import type { AgentSummary } from '../agents/catalog/agentsClient';
import { SURFACE_KINDS } from '../app/surfaceKinds';
import type { AppSummary } from '../apps/catalog/appsClient';
import type { ParameterTableListItem } from '../apps/parameterTables/parameterTablesClient';
import type { AutomationSummary } from '../automations/automationsClient';
import type { Document } from '../workspace/documents/documentRecords';
import { surfaceKindRegistry, type AnySurfaceKind, type SurfaceKindRegistry } from '../workspace/surfaces/surfaceKinds';
import type { SurfaceInventories, SurfaceInventory, SurfaceInventoryView } from '../workspace/surfaces/useSurfaceInventories';

/** The kinds the app composes, for a test that renders a part of the workspace without the app around it. */
export { SURFACE_KINDS };

/** The registry the app composes; with `offerAgents`, agents are offered as they will be. */
export function appSurfaceKinds(options: { offerAgents?: boolean; extra?: readonly AnySurfaceKind[] } = {}): SurfaceKindRegistry {
  const kinds = SURFACE_KINDS.map((definition) => (options.offerAgents === true && definition.kind === 'agent' ? { ...definition, isOffered: true } : definition));
  return surfaceKindRegistry([...kinds, ...(options.extra ?? [])]);
}

export type InventoryLists = Partial<Record<string, SurfaceInventory>>;

/** The inventories of the registry's kinds from their lists (a kind not given loads); `retry` records the kinds retried. */
export function inventoriesOf(kinds: SurfaceKindRegistry, lists: InventoryLists, retry = vi.fn<(kinds?: readonly string[]) => void>()): SurfaceInventories {
  const byKind = new Map<string, SurfaceInventoryView>();
  for (const definition of kinds.list) {
    if (definition.inventory === undefined) continue;
    const list = lists[definition.kind] ?? { status: 'loading', items: null };
    const entries = (list.items ?? []).flatMap((item) => {
      const entry = definition.inventory?.entry(item) ?? null;
      return entry === null ? [] : [entry];
    });
    byKind.set(definition.kind, { ...list, entries });
  }
  return { byKind, retry };
}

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

/** Every list ready with a few items: one automation, three Apps (one disabled, one undeclared), a table, an agent, two documents. */
export function readyLists(): Record<string, SurfaceInventory> {
  return {
    automation: { status: 'ready', items: [automation('au1', 'Conciliación Bancaria')] },
    app: { status: 'ready', items: [app('ap1', 'Budget'), app('ap2', 'Retired', { status: 'disabled' }), app('ap3', 'Undeclared', { appId: null })] },
    'parameter-table': { status: 'ready', items: [table('t1', 'FX rates', 'fx-rates-2025')] },
    agent: { status: 'ready', items: [agent('ag1', 'Closer')] },
    document: { status: 'ready', items: [document('d1', 'Statements/jan.csv'), document('d2', 'notes.md')] },
  };
}
