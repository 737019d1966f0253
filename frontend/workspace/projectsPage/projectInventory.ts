// One page of a project's contents of one group, as the projects page's list view shows them: the
// surface kinds' own inventories for the kinds that have a group there, the project's chats, and
// the documents and assets, which page through a cursor. Each group of the list view is a paged
// resource of the project, the group and the registry of surface kinds that lists some of them.
import { FileText, Image, MessageSquare } from 'lucide-react';
import { fetchProjectChats } from '../../chat';
import { definePagedResource, objectKeyPart } from '../../platform';
import { fetchProjectAssets } from '../documents/projectAssetsClient';
import { fetchProjectDocuments } from '../documents/documentsClient';
import type { SurfaceKindIcon, SurfaceKindRegistry, SurfaceKindTexts } from '../surfaces/surfaceKinds';
import { projectSurfaceHref } from '../surfaces/workspaceLinks';

/** A group of the list view: the project's own lists, and the surface kinds that have a group there. */
export interface ProjectInventoryGroupDefinition {
  /** The group's name in the page ("documents"). */
  readonly group: string;
  readonly order: number;
  readonly label: (t: SurfaceKindTexts) => string;
  readonly icon: SurfaceKindIcon;
  /** The surface kind whose inventory lists the group; none for the project's own lists. */
  readonly surfaceKind?: string;
}

/** The project's own lists, which no surface kind lists: documents and assets page through a cursor. */
const OWN_GROUPS: readonly ProjectInventoryGroupDefinition[] = [
  { group: 'documents', order: 30, label: (t) => t('tree.kinds.documents'), icon: FileText },
  { group: 'assets', order: 40, label: (t) => t('tree.kinds.assets'), icon: Image },
  { group: 'sessions', order: 60, label: (t) => t('tree.kinds.sessions'), icon: MessageSquare },
];

/** The groups in their order: the own lists and those of the kinds of the registry. */
export function projectInventoryGroups(kinds: SurfaceKindRegistry): ProjectInventoryGroupDefinition[] {
  const ofKinds = kinds.list.flatMap((definition): ProjectInventoryGroupDefinition[] => {
    const page = definition.projectsPage;
    return page === undefined ? [] : [{ group: page.group, order: page.order, label: page.label, icon: page.icon ?? definition.icon, surfaceKind: definition.kind }];
  });
  return [...OWN_GROUPS, ...ofKinds].sort((first, second) => first.order - second.order);
}

/** The surface kind that lists the group, if one does. */
function surfaceKindOf(kinds: SurfaceKindRegistry, group: string): string | undefined {
  return kinds.list.find((definition) => definition.projectsPage?.group === group)?.kind;
}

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

const encoded = encodeURIComponent;

async function surfaceInventoryPage(projectId: string, surfaceKind: string, kinds: SurfaceKindRegistry): Promise<ProjectInventoryPage> {
  const definition = kinds.get(surfaceKind);
  const inventory = definition?.inventory;
  if (definition === undefined || inventory === undefined) return { items: [], nextCursor: null };
  const items: ProjectInventoryItem[] = [];
  for (const item of await inventory.load(projectId)) {
    const entry = inventory.entry(item);
    if (entry !== null) items.push({ id: entry.itemId, name: entry.name, route: projectSurfaceHref(projectId, definition.ref(entry.id), undefined, kinds) });
  }
  return { items, nextCursor: null };
}

/**
 * The page of the project's items of the kind after the cursor (the first without one). A signal
 * that aborts drops the answer of a list that cannot itself be aborted.
 */
export async function loadProjectInventoryPage(
  projectId: string,
  kind: string,
  signal: AbortSignal,
  cursor: string | undefined,
  kinds: SurfaceKindRegistry,
): Promise<ProjectInventoryPage> {
  const surfaceKind = surfaceKindOf(kinds, kind);
  if (surfaceKind !== undefined) {
    const page = await surfaceInventoryPage(projectId, surfaceKind, kinds);
    signal.throwIfAborted();
    return page;
  }
  switch (kind) {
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
    default:
      return { items: [], nextCursor: null };
  }
}

/** The arguments of one group: the registry is the one the view reads, which lists the surface kinds' items. */
export interface ProjectInventoryGroup {
  projectId: string;
  kind: string;
  kinds: SurfaceKindRegistry;
}


/** One kind's items of a project, page by page, read anew each time its group shows. */
export const PROJECT_INVENTORY_GROUP = definePagedResource<ProjectInventoryGroup, ProjectInventoryItem>({
  key: ({ projectId, kind, kinds }) => {
    const base = `project:${projectId}:inventory:${kind}`;
    return surfaceKindOf(kinds, kind) === undefined ? base : `${base}:kinds-${objectKeyPart(kinds)}`;
  },
  loadPage: ({ projectId, kind, kinds }, cursor, signal) => loadProjectInventoryPage(projectId, kind, signal, cursor ?? undefined, kinds),
  staleTimeMs: 0,
});
