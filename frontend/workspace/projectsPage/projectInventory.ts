// One page of a project's contents of one kind, as the projects page's list view shows them: the
// surface kinds' own inventories for automations, Apps and parameter tables, the project's chats,
// and the documents and assets, which page through a cursor. Each group of the list view is a paged
// resource of the project, the kind and the registry of surface kinds that lists some of them.
import { fetchProjectChats } from '../../chat';
import { definePagedResource, objectKeyPart } from '../../platform';
import { fetchProjectAssets } from '../documents/projectAssetsClient';
import { fetchProjectDocuments } from '../documents/documentsClient';
import type { SurfaceKindRegistry } from '../surfaces/surfaceKinds';
import { projectSurfaceHref } from '../surfaces/workspaceLinks';

export const PROJECT_INVENTORY_KINDS = ['automations', 'apps', 'documents', 'assets', 'parameters', 'sessions'] as const;
export type ProjectInventoryKind = (typeof PROJECT_INVENTORY_KINDS)[number];

export const PROJECT_INVENTORY_PAGE_SIZE = 50;
export const SESSIONS_LOAD_FAILED_TEXT = 'Sessions could not be loaded';

export interface ProjectInventoryItem {
  id: string;
  /** Empty for a session without a title. */
  name: string;
  route: string;
}

export interface ProjectInventoryPage {
  items: ProjectInventoryItem[];
  nextCursor: string | null;
}

/** The surface kind whose inventory lists each of these kinds. */
const SURFACE_KIND_OF: Partial<Record<ProjectInventoryKind, string>> = {
  automations: 'automation',
  apps: 'app',
  parameters: 'parameter-table',
};

const encoded = encodeURIComponent;

async function surfaceInventoryPage(projectId: string, surfaceKind: string, kinds: SurfaceKindRegistry): Promise<ProjectInventoryPage> {
  const definition = kinds.get(surfaceKind);
  const inventory = definition?.inventory;
  if (definition === undefined || inventory === undefined) return { items: [], nextCursor: null };
  const items: ProjectInventoryItem[] = [];
  for (const item of await inventory.load(projectId)) {
    const entry = inventory.entry(item);
    if (entry !== null) items.push({ id: entry.itemId, name: entry.name, route: projectSurfaceHref(projectId, definition.ref(entry.id)) });
  }
  return { items, nextCursor: null };
}

/**
 * The page of the project's items of the kind after the cursor (the first without one). A signal
 * that aborts drops the answer of a list that cannot itself be aborted.
 */
export async function loadProjectInventoryPage(
  projectId: string,
  kind: ProjectInventoryKind,
  signal: AbortSignal,
  cursor: string | undefined,
  kinds: SurfaceKindRegistry,
): Promise<ProjectInventoryPage> {
  switch (kind) {
    case 'automations':
    case 'apps':
    case 'parameters': {
      const page = await surfaceInventoryPage(projectId, SURFACE_KIND_OF[kind] ?? kind, kinds);
      signal.throwIfAborted();
      return page;
    }
    case 'sessions': {
      let chats;
      try {
        chats = await fetchProjectChats(projectId, signal);
      } catch (error) {
        if (signal.aborted) throw error;
        throw new Error(SESSIONS_LOAD_FAILED_TEXT);
      }
      return { items: chats.map((chat) => ({ id: chat.id, name: chat.title ?? '', route: `/chats/${encoded(chat.id)}` })), nextCursor: null };
    }
    case 'documents': {
      const page = await fetchProjectDocuments(projectId, { limit: PROJECT_INVENTORY_PAGE_SIZE, cursor }, signal);
      return {
        items: page.items.map((document) => ({ id: document.id, name: document.name, route: projectSurfaceHref(projectId, `document:${document.id}`) })),
        nextCursor: page.nextCursor,
      };
    }
    case 'assets': {
      const page = await fetchProjectAssets(projectId, { limit: PROJECT_INVENTORY_PAGE_SIZE, cursor }, signal);
      const route = `/projects/${encoded(projectId)}?tab=assets`;
      return { items: page.items.map((asset) => ({ id: asset.id, name: asset.path, route })), nextCursor: page.nextCursor };
    }
    default: {
      const unknown: never = kind;
      return unknown;
    }
  }
}

/** The arguments of one group: the registry is the one the view reads, which lists the surface kinds' items. */
export interface ProjectInventoryGroup {
  projectId: string;
  kind: ProjectInventoryKind;
  kinds: SurfaceKindRegistry;
}


/** One kind's items of a project, page by page, read anew each time its group shows. */
export const PROJECT_INVENTORY_GROUP = definePagedResource<ProjectInventoryGroup, ProjectInventoryItem>({
  key: ({ projectId, kind, kinds }) => {
    const base = `project:${projectId}:inventory:${kind}`;
    return SURFACE_KIND_OF[kind] === undefined ? base : `${base}:kinds-${objectKeyPart(kinds)}`;
  },
  loadPage: ({ projectId, kind, kinds }, cursor, signal) => loadProjectInventoryPage(projectId, kind, signal, cursor ?? undefined, kinds),
  staleTimeMs: 0,
});
