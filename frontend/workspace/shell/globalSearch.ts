// Global search: the "search" endpoint's client, where a result leads, and how results are grouped,
// filtered by tab and merged page by page. The server ranks and pages; the client only groups. The
// kinds of results are the search's own (sessions, projects, documents, folders) and those of the
// surface kinds that have a `search` group, in one order.
import { Folder, MessageSquare } from 'lucide-react';
import { apiRoute, appendNewById, fieldsOf, isText, requestApiAnswer, requestFailed } from '../../platform';
import type { SurfaceKindIcon, SurfaceKindRegistry, SurfaceSidebarTexts } from '../surfaces/surfaceKinds';
import { projectSurfaceHref } from '../surfaces/workspaceLinks';

/** The kind of a result, as the endpoint names it. */
export type SearchResultKind = string;
/** The kinds with a tab of their own (folders are received but never shown). */
export type SearchTabKind = SearchResultKind;
/** A kind's tab, or "all". */
export type SearchTab = string;
export const SEARCH_QUERY_MAX_LENGTH = 120;

export interface SearchResult {
  kind: SearchResultKind;
  id: string;
  name: string;
  context?: string;
  snippet?: string;
  projectId?: string;
  path?: string;
}

export interface SearchAnswer {
  results: SearchResult[];
  hasMore: SearchResultKind[];
}

export interface SearchPage {
  kind: SearchResultKind;
  offset: number;
}

/** A kind of result: its tab's and group's words, its icon, where a result leads, and whether it shows. */
export interface SearchKind {
  readonly kind: SearchResultKind;
  readonly order: number;
  readonly label: (t: SurfaceSidebarTexts) => string;
  readonly icon: SurfaceKindIcon;
  readonly href: (result: SearchResult) => string | null;
  /** Folders are received (the server pages them) but never shown. */
  readonly shown: boolean;
}

const encoded = encodeURIComponent;

/** The search's own kinds of results, which no surface kind owns. */
export const OWN_SEARCH_KINDS: readonly SearchKind[] = [
  { kind: 'session', order: 10, label: (t) => t('search.kinds.session'), icon: MessageSquare, href: (result) => `/chats/${encoded(result.id)}`, shown: true },
  { kind: 'project', order: 20, label: (t) => t('search.kinds.project'), icon: Folder, href: (result) => `/projects/${encoded(result.id)}`, shown: true },
  {
    kind: 'document',
    order: 50,
    label: (t) => t('search.kinds.document'),
    icon: Folder,
    href: (result) => (result.projectId === undefined ? null : projectSurfaceHref(result.projectId, `document:${result.id}`)),
    shown: true,
  },
  {
    kind: 'folder',
    order: 55,
    label: (t) => t('search.kinds.folder'),
    icon: Folder,
    href: (result) => (result.projectId === undefined || result.path === undefined ? null : projectSurfaceHref(result.projectId, null, { tab: 'documents', folder: result.path })),
    shown: false,
  },
];

/** The kinds of results in their order: the search's own and the surface kinds' of the registry. */
export function searchKindsOf(registry: SurfaceKindRegistry): readonly SearchKind[] {
  const ofSurfaces = registry.list.flatMap((definition): SearchKind[] => {
    const search = definition.search;
    if (search === undefined) return [];
    const inProject = (result: SearchResult) =>
      result.projectId === undefined ? null : projectSurfaceHref(result.projectId, definition.ref(result.id), undefined, registry);
    return [{ kind: search.resultKind, order: search.order, label: search.label, icon: search.icon ?? definition.icon, href: search.href ?? inProject, shown: true }];
  });
  return [...OWN_SEARCH_KINDS, ...ofSurfaces].sort((first, second) => first.order - second.order);
}

const kindNames = (kinds: readonly SearchKind[]) => kinds.map((entry) => entry.kind);

export function readSearchResult(value: unknown, known: readonly SearchResultKind[] = kindNames(OWN_SEARCH_KINDS)): SearchResult | null {
  const { kind, id, name, context, snippet, projectId, path } = fieldsOf(value);
  if (!isText(kind) || !known.includes(kind) || !isText(id) || !isText(name)) return null;
  const result: SearchResult = { kind, id, name };
  if (isText(context) && context !== '') result.context = context;
  if (isText(snippet) && snippet !== '') result.snippet = snippet;
  if (isText(projectId) && projectId !== '') result.projectId = projectId;
  if (isText(path)) result.path = path;
  return result;
}

/** One page of results of the known kinds: the user's recent items for a blank query, or one kind from an offset. */
export async function searchWorkspace(query: string, signal: AbortSignal, page?: SearchPage, known: readonly SearchResultKind[] = kindNames(OWN_SEARCH_KINDS)): Promise<SearchAnswer> {
  const parameters = new URLSearchParams();
  const trimmed = query.trim();
  if (trimmed !== '') parameters.set('q', trimmed);
  if (page) {
    parameters.set('kind', page.kind);
    parameters.set('offset', String(page.offset));
  }
  const text = parameters.toString();
  const answer = await requestApiAnswer(text === '' ? apiRoute('search') : `${apiRoute('search')}?${text}`, { signal, readError: requestFailed('search') });
  const body: unknown = await answer.json().catch(() => null);
  const { results, hasMore } = fieldsOf(body);
  if (!Array.isArray(results)) throw new Error('invalid search response');
  return {
    results: results.map((result) => readSearchResult(result, known)).filter((result): result is SearchResult => result !== null),
    hasMore: Array.isArray(hasMore) ? hasMore.filter((kind): kind is SearchResultKind => isText(kind) && known.includes(kind)) : [],
  };
}

/** Where a result opens, or null when it cannot be opened. */
export function searchResultRoute(result: SearchResult, kinds: readonly SearchKind[] = OWN_SEARCH_KINDS): string | null {
  return kinds.find((entry) => entry.kind === result.kind)?.href(result) ?? null;
}

export function searchResultElementId(result: Pick<SearchResult, 'kind' | 'id'>): string {
  return `global-search-result-${result.kind}-${encodeURIComponent(result.id)}`;
}

const appendNewResults = appendNewById<SearchResult>(searchResultElementId);

/** The results the tab shows, in the order of the list (only kinds that show). */
export function visibleResults(results: readonly SearchResult[], tab: SearchTab, kinds: readonly SearchKind[] = OWN_SEARCH_KINDS): SearchResult[] {
  const shown = new Set(kinds.filter((entry) => entry.shown).map((entry) => entry.kind));
  return results.filter((result) => shown.has(result.kind) && (tab === 'all' || result.kind === tab));
}

export interface SearchGroup {
  kind: SearchTabKind;
  results: SearchResult[];
}

/** The kinds with a tab of their own, in order. */
export function searchTabKinds(kinds: readonly SearchKind[] = OWN_SEARCH_KINDS): SearchTabKind[] {
  return kinds.filter((entry) => entry.shown).map((entry) => entry.kind);
}

/** The visible results by kind, in the kinds' order; empty groups are left out. */
export function searchGroups(visible: readonly SearchResult[], kinds: readonly SearchKind[] = OWN_SEARCH_KINDS): SearchGroup[] {
  return searchTabKinds(kinds)
    .map((kind) => ({ kind, results: visible.filter((result) => result.kind === kind) }))
    .filter((group) => group.results.length > 0);
}

/** The number of results of each kind, the offset of each kind's next page. */
export function countByKind(results: readonly SearchResult[]): Partial<Record<SearchResultKind, number>> {
  const counts: Partial<Record<SearchResultKind, number>> = {};
  for (const result of results) counts[result.kind] = (counts[result.kind] ?? 0) + 1;
  return counts;
}

/** The list with a further page added: results already present are skipped, kinds keep their order. */
export function mergeSearchPage(results: readonly SearchResult[], page: readonly SearchResult[], kinds: readonly SearchKind[] = OWN_SEARCH_KINDS): SearchResult[] {
  const merged = appendNewResults(results, page);
  return kindNames(kinds).flatMap((kind) => merged.filter((result) => result.kind === kind));
}
