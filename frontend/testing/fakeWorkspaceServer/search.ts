// Workspace search: the searchable items of the session's organization by kind, matched by name or
// path, the first page of every kind (or the user's recent items for a blank query) and further
// pages of one kind from an offset. The items are the records the other areas hold at the time of
// the request (the user's chats, the organization's projects, and each project's automations, Apps,
// parameter tables and documents), so a change to any of them shows in the next search; tests may
// add items of their own, ranked before those. Tests can make a kind's further page fail or answer
// late.
import type { FakeChats } from './chats';
import type { FakeDocuments } from './documents';
import { json, type FakeServer, type FakeServerArea, type FakeSession } from './fakeServerKit';
import type { FakeProjectApps } from './projectApps';
import type { FakeProjectAutomations } from './projectAutomations';
import type { FakeProjects } from './projects';

export interface FakeSearchItem {
  kind: string;
  id: string;
  name: string;
  context?: string;
  snippet?: string;
  projectId?: string;
  path?: string;
}

/** An item and the texts (lower-cased) a query is looked for in. */
interface Searchable {
  item: FakeSearchItem;
  texts: string[];
}

type SearchServer = FakeServer & {
  readonly chats: FakeChats;
  readonly projects: FakeProjects;
  readonly projectAutomations: FakeProjectAutomations;
  readonly projectApps: FakeProjectApps;
  readonly documents: FakeDocuments;
};

const searchable = (item: FakeSearchItem, path = item.path ?? ''): Searchable => ({ item, texts: [item.name.toLowerCase(), path.toLowerCase()] });

export class FakeSearch implements FakeServerArea {
  /** Items that tests add, by organization id, in their ranking order. */
  readonly items = new Map<string, FakeSearchItem[]>();
  /** Results of one kind in a page. */
  pageSize = 5;
  /** Waits before every answer, in milliseconds (the benchmark's server). */
  delayMs = 0;
  /** Further pages of these kinds fail (500) until removed. */
  readonly failingKinds = new Set<string>();
  /** The query strings of the requests, in order. */
  readonly requests: URLSearchParams[] = [];

  add(organizationId: string, ...items: FakeSearchItem[]): void {
    const list = this.items.get(organizationId) ?? [];
    list.push(...items);
    this.items.set(organizationId, list);
  }

  install(server: SearchServer): void {
    server.route('GET', '/search', async ({ session, url }) => {
      if (!session) return json({ message: 'Sign in first' }, { status: 401 });
      this.requests.push(new URLSearchParams(url.searchParams));
      if (this.delayMs > 0) await new Promise((resolve) => setTimeout(resolve, this.delayMs));
      const query = (url.searchParams.get('q') ?? '').toLowerCase();
      const added = (this.items.get(session.activeOrganizationId ?? '') ?? []).map((item) => searchable(item));
      const matching = [...added, ...heldRecords(server, session)].filter((entry) => query === '' || entry.texts.some((text) => text.includes(query))).map((entry) => entry.item);
      const kind = url.searchParams.get('kind');
      const kinds = kind === null ? [...new Set(matching.map((item) => item.kind))] : [kind];
      if (kind !== null && this.failingKinds.has(kind)) return json({ message: 'Search failed' }, { status: 500 });
      const offset = kind === null ? 0 : Number(url.searchParams.get('offset') ?? '0');
      const results: FakeSearchItem[] = [];
      const hasMore: string[] = [];
      for (const each of kinds) {
        const ofKind = matching.filter((item) => item.kind === each);
        results.push(...ofKind.slice(offset, offset + this.pageSize));
        if (ofKind.length > offset + this.pageSize) hasMore.push(each);
      }
      return json({ results, hasMore });
    });
  }
}

/** What the server holds for the session's user in its organization now, as searchable items. */
function heldRecords(server: SearchServer, session: FakeSession): Searchable[] {
  const organizationId = session.activeOrganizationId;
  if (organizationId === null) return [];
  const projects = server.projects.listOf(organizationId, false);
  const projectNames = new Map(projects.map((project) => [project.id, project.name]));
  const held: Searchable[] = [];
  for (const chat of server.chats.listFor(session)) {
    if (chat.title === null) continue;
    const context = chat.projectId === null ? undefined : projectNames.get(chat.projectId);
    held.push(searchable({ kind: 'session', id: chat.id, name: chat.title, ...(context === undefined ? {} : { context }) }));
  }
  const apps = new Set<string>();
  for (const project of projects) {
    const inProject = { projectId: project.id, context: project.name };
    held.push(searchable({ kind: 'project', id: project.id, name: project.name }));
    for (const automation of server.projectAutomations.automationsByProject.get(project.id) ?? []) {
      held.push(searchable({ kind: 'automation', id: automation.id, name: automation.name, ...inProject }));
    }
    for (const app of server.projectApps.appsByProject.get(project.id) ?? []) {
      // An App bound to several projects is one result, in the first of them.
      const id = app.appId === '' ? app.id : app.appId;
      if (apps.has(id)) continue;
      apps.add(id);
      held.push(searchable({ kind: 'app', id, name: app.name, context: project.name }));
    }
    for (const table of server.projectApps.parameterTables) {
      if (table.projectId === project.id && !table.draft) held.push(searchable({ kind: 'parameter-table', id: table.id, name: table.name, ...inProject }));
    }
    for (const document of server.documents.documentsOf(project.id)) {
      const name = document.path.slice(document.path.lastIndexOf('/') + 1);
      held.push(searchable({ kind: 'document', id: document.id, name, ...inProject }, document.path));
    }
  }
  return held;
}
