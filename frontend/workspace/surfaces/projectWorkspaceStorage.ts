// Storing the project workspace's tabs: the scope's record gets the open tabs, labels and order,
// each kind where its definition keeps it (the record's own fields, else its other surfaces); the
// chat-only kinds (the chat's sources) live only in the chat's own record, so a project scope never
// stores any and the active surface of a scope only names a source in a chat's record.
import type { StorageLike } from '../../platform/storage';
import { openIds, tabOrder, type ProjectWorkspaceState } from './projectWorkspaceState';
import type { AnySurfaceKind } from './surfaceKinds';
import type { SurfaceRef } from './surfaceRefs';
import { WORKSPACE_OWN_KINDS } from './workspaceOwnKinds';
import { chatWorkspaceScope } from './workspaceScopes';
import { readWorkspaceTabs, saveWorkspaceTabs, type WorkspaceTabs } from './workspaceTabs';

function isSource(ref: string | null): boolean {
  return ref === WORKSPACE_OWN_KINDS.sources || (ref?.startsWith(`${WORKSPACE_OWN_KINDS.source}:`) ?? false);
}

/** Fields of the record by name; the record is normalised as it is saved, which checks each of them. */
type Fields = Partial<Record<keyof WorkspaceTabs, unknown>>;

function recordWith(stored: WorkspaceTabs, fields: Fields): WorkspaceTabs {
  return { ...stored, ...fields } as WorkspaceTabs;
}

/** The kind's fields of the record: its open tabs and their labels (the open ones, or none at all). */
function kindFields(definition: AnySurfaceKind, state: ProjectWorkspaceState, isOpen: boolean): Fields {
  const { storage } = definition;
  if (storage === undefined || 'keptElsewhere' in storage) return {};
  const ids = isOpen ? openIds(state, definition.kind) : [];
  if ('flag' in storage) return { [storage.flag]: ids.includes('') };
  const fields: Fields = { [storage.ids]: ids };
  if (storage.labels !== undefined) fields[storage.labels] = isOpen ? (state.labels[definition.kind] ?? {}) : {};
  return fields;
}

/**
 * The record's other surfaces: those of kinds this page does not know stay as stored, those of the
 * kinds kept there are written anew.
 */
function otherSurfaces(state: ProjectWorkspaceState, stored: WorkspaceTabs): Pick<WorkspaceTabs, 'openOtherSurfaces' | 'otherSurfaceLabels'> {
  const kept = stored.openOtherSurfaces.filter((ref) => state.kinds.surfaceOf(ref) === null);
  const open: SurfaceRef[] = [...kept];
  const labels: Record<string, string> = Object.fromEntries(Object.entries(stored.otherSurfaceLabels).filter(([ref]) => kept.includes(ref)));
  for (const definition of state.kinds.list) {
    if (definition.storage !== undefined || definition.chatOnly === true) continue;
    for (const id of openIds(state, definition.kind)) {
      const ref = definition.ref(id);
      open.push(ref);
      const label = state.labels[definition.kind]?.[id];
      if (label !== undefined) labels[ref] = label;
    }
  }
  return { openOtherSurfaces: open, otherSurfaceLabels: labels };
}

export function persistProjectWorkspace(scope: string, state: ProjectWorkspaceState, storage?: StorageLike | null): void {
  const stored = readWorkspaceTabs(scope, storage);
  const agentScheduledIds = Object.keys(state.agentSchedules).filter((id) => state.agentSchedules[id]?.chatId === state.chatId);
  const order = tabOrder(state);
  const fields: Fields = {};
  for (const definition of state.kinds.list) {
    // A chat's sources are written to the chat's own record; a project scope stores none.
    if (definition.chatOnly === true) {
      if (!state.hasChat) Object.assign(fields, kindFields(definition, state, false));
      continue;
    }
    Object.assign(fields, kindFields(definition, state, true));
  }
  saveWorkspaceTabs(
    scope,
    recordWith(stored, {
      ...fields,
      ...otherSurfaces(state, stored),
      activeSurface: isSource(state.active) ? (isSource(stored.activeSurface) ? null : stored.activeSurface) : state.active,
      mapOpen: false,
      agentScheduledIds,
      openSurfaceOrder: order,
    }),
    storage,
  );
  if (!state.hasChat || state.chatId === null) return;
  // The chat's own record keeps its sources and, when one is active, that source.
  const chatScope = chatWorkspaceScope(state.chatId);
  const chatStored = readWorkspaceTabs(chatScope, storage);
  const chatFields: Fields = {};
  for (const definition of state.kinds.list) if (definition.chatOnly === true) Object.assign(chatFields, kindFields(definition, state, true));
  saveWorkspaceTabs(
    chatScope,
    recordWith(chatStored, {
      ...chatFields,
      activeSurface: isSource(state.active) ? state.active : isSource(chatStored.activeSurface) ? null : chatStored.activeSurface,
      openSurfaceOrder: order,
    }),
    storage,
  );
}
