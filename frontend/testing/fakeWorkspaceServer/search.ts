// Workspace search: each organization's searchable items by kind, matched by name or path, the
// first page of every kind (or the user's recent items for a blank query) and further pages of one
// kind from an offset. Tests can make a kind's further page fail or answer late.
import { json, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeSearchItem {
  kind: string;
  id: string;
  name: string;
  context?: string;
  snippet?: string;
  projectId?: string;
  path?: string;
}

export class FakeSearch implements FakeServerArea {
  /** Items by organization id, in their ranking order. */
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

  install(server: FakeServer): void {
    server.route('GET', '/search', async ({ session, url }) => {
      if (!session) return json({ message: 'Sign in first' }, { status: 401 });
      this.requests.push(new URLSearchParams(url.searchParams));
      if (this.delayMs > 0) await new Promise((resolve) => setTimeout(resolve, this.delayMs));
      const query = (url.searchParams.get('q') ?? '').toLowerCase();
      const matching = (this.items.get(session.activeOrganizationId ?? '') ?? []).filter(
        (item) => query === '' || item.name.toLowerCase().includes(query) || (item.path ?? '').toLowerCase().includes(query),
      );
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
