// Global search: the "search" endpoint's client, where a result leads, and how results are grouped,
// filtered by tab and merged page by page. The server ranks and pages; the client only groups.
import { apiRoute, appendNewById, fieldsOf, isText, requestApiAnswer, requestFailed, toAppDeclarationRef } from '../../platform';
import { projectSurfaceHref } from '../surfaces/workspaceLinks';

export const SEARCH_RESULT_KINDS = ['session', 'project', 'automation', 'app', 'document', 'folder', 'parameter-table'] as const;
export type SearchResultKind = (typeof SEARCH_RESULT_KINDS)[number];
/** The kinds with a tab of their own: folders are received but never shown. */
export const SEARCH_TAB_KINDS = SEARCH_RESULT_KINDS.filter((kind): kind is Exclude<SearchResultKind, 'folder'> => kind !== 'folder');
export type SearchTabKind = (typeof SEARCH_TAB_KINDS)[number];
export type SearchTab = 'all' | SearchTabKind;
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

function isResultKind(value: unknown): value is SearchResultKind {
  return typeof value === 'string' && (SEARCH_RESULT_KINDS as readonly string[]).includes(value);
}

export function readSearchResult(value: unknown): SearchResult | null {
  const { kind, id, name, context, snippet, projectId, path } = fieldsOf(value);
  if (!isResultKind(kind) || !isText(id) || !isText(name)) return null;
  const result: SearchResult = { kind, id, name };
  if (isText(context) && context !== '') result.context = context;
  if (isText(snippet) && snippet !== '') result.snippet = snippet;
  if (isText(projectId) && projectId !== '') result.projectId = projectId;
  if (isText(path)) result.path = path;
  return result;
}

/** One page of results: the user's recent items for a blank query, or one kind from an offset. */
export async function searchWorkspace(query: string, signal: AbortSignal, page?: SearchPage): Promise<SearchAnswer> {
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
    results: results.map(readSearchResult).filter((result): result is SearchResult => result !== null),
    hasMore: Array.isArray(hasMore) ? hasMore.filter(isResultKind) : [],
  };
}

/** Where a result opens, or null when it cannot be opened. */
export function searchResultRoute(result: SearchResult): string | null {
  switch (result.kind) {
    case 'session':
      return `/chats/${encodeURIComponent(result.id)}`;
    case 'project':
      return `/projects/${encodeURIComponent(result.id)}`;
    case 'app':
      return `/apps/${encodeURIComponent(toAppDeclarationRef(result.id))}`;
    default:
      break;
  }
  const { projectId } = result;
  if (projectId === undefined) return null;
  switch (result.kind) {
    case 'automation':
      return projectSurfaceHref(projectId, `automation:${result.id}`);
    case 'parameter-table':
      return projectSurfaceHref(projectId, `parameter-table:${result.id}`);
    case 'document':
      return projectSurfaceHref(projectId, `document:${result.id}`);
    case 'folder':
      return result.path === undefined ? null : projectSurfaceHref(projectId, null, { tab: 'documents', folder: result.path });
    default: {
      const unknown: never = result.kind;
      return unknown;
    }
  }
}

export function searchResultElementId(result: Pick<SearchResult, 'kind' | 'id'>): string {
  return `global-search-result-${result.kind}-${encodeURIComponent(result.id)}`;
}

const appendNewResults = appendNewById<SearchResult>(searchResultElementId);

/** The results the tab shows, in the order of the list (folders never). */
export function visibleResults(results: readonly SearchResult[], tab: SearchTab): SearchResult[] {
  return results.filter((result) => result.kind !== 'folder' && (tab === 'all' || result.kind === tab));
}

export interface SearchGroup {
  kind: SearchTabKind;
  results: SearchResult[];
}

/** The visible results by kind, in the kinds' order; empty groups are left out. */
export function searchGroups(visible: readonly SearchResult[]): SearchGroup[] {
  return SEARCH_TAB_KINDS.map((kind) => ({ kind, results: visible.filter((result) => result.kind === kind) })).filter((group) => group.results.length > 0);
}

/** The number of results of each kind, the offset of each kind's next page. */
export function countByKind(results: readonly SearchResult[]): Partial<Record<SearchResultKind, number>> {
  const counts: Partial<Record<SearchResultKind, number>> = {};
  for (const result of results) counts[result.kind] = (counts[result.kind] ?? 0) + 1;
  return counts;
}

/** The list with a further page added: results already present are skipped, kinds keep their order. */
export function mergeSearchPage(results: readonly SearchResult[], page: readonly SearchResult[]): SearchResult[] {
  const merged = appendNewResults(results, page);
  return SEARCH_RESULT_KINDS.flatMap((kind) => merged.filter((result) => result.kind === kind));
}
