// What the project overview shows, worked out without drawing: its tabs (its own and those of the
// surface kinds), the open tab and folder from the query, the cut names, the searches and the
// entries of the "New" menu with the permission each needs.
import { matchesSearch, routePath } from '../../platform';
import type { ProjectPermissionChecker } from '../projects/projectPermissions';
import type { AnySurfaceKind, SurfaceHubTexts, SurfaceKindRegistry } from './surfaceKinds';

/** A tab of the overview: a surface kind's, or one of the overview's own (documents, assets). */
export interface ProjectHubTab {
  /** Its name in the query, its search's words and its element ids. */
  readonly id: string;
  readonly order: number;
  readonly label: (t: SurfaceHubTexts) => string;
  /** The tab has a button; the assets tab is reached by its query alone. */
  readonly hasButton: boolean;
  /** The kind whose list the tab shows; none for the overview's own tabs. */
  readonly kind?: AnySurfaceKind;
  /** Its entry of the "New" menu. */
  readonly create?: HubCreateEntry;
}

/** An entry of the "New" menu; without an address it is the overview's own (the documents' upload). */
export interface HubCreateEntry {
  readonly id: string;
  readonly permission: string;
  readonly label: (t: SurfaceHubTexts) => string;
  readonly href: ((projectId: string) => string) | null;
}

export const DOCUMENTS_TAB = 'documents';
export const ASSETS_TAB = 'assets';

const OWN_TABS: readonly ProjectHubTab[] = [
  {
    id: DOCUMENTS_TAB,
    order: 30,
    label: (t) => t('hub.tabs.documents'),
    hasButton: true,
    create: { id: 'document', permission: 'document.edit', label: (t) => t('hub.create.document'), href: null },
  },
  { id: ASSETS_TAB, order: 50, label: (t) => t('hub.tabs.assets'), hasButton: false },
];

const tabsOfRegistry = new WeakMap<SurfaceKindRegistry, readonly ProjectHubTab[]>();

/** The overview's tabs in order: its own and those of the kinds with a hub tab and an inventory. */
export function projectHubTabs(kinds: SurfaceKindRegistry): readonly ProjectHubTab[] {
  const known = tabsOfRegistry.get(kinds);
  if (known !== undefined) return known;
  const ofKinds = kinds.list.flatMap((kind): ProjectHubTab[] => {
    const hub = kind.hub;
    if (hub === undefined || kind.inventory === undefined) return [];
    return [{ id: hub.tab, order: hub.order, label: hub.label, hasButton: true, kind, ...(hub.create === undefined ? {} : { create: hub.create }) }];
  });
  const tabs = [...ofKinds, ...OWN_TABS].sort((first, second) => first.order - second.order);
  tabsOfRegistry.set(kinds, tabs);
  return tabs;
}

export const PROJECT_TITLE_MAX_CHARS = 35;
export const BREADCRUMB_PROJECT_MAX_CHARS = 20;
export const PROJECT_HUB_SEARCH_MAX_LENGTH = 120;

/** The open tab of a query's "tab" value: anything unknown is the first tab. */
export function projectHubTab(value: string | null, tabs: readonly ProjectHubTab[]): string {
  return (tabs.find((tab) => tab.id === value) ?? tabs[0])?.id ?? DOCUMENTS_TAB;
}

/** The folder a query names; the root when it names none. */
export function projectHubFolder(query: URLSearchParams): string {
  return query.get('folder') ?? '';
}

/** The query with the tab chosen: the first tab removes "tab"; other parameters stay. */
export function queryWithTab(search: string, tab: string, tabs: readonly ProjectHubTab[]): string {
  const query = new URLSearchParams(search);
  if (tab === tabs[0]?.id) query.delete('tab');
  else query.set('tab', tab);
  return queryText(query);
}

/** The query that shows a folder on the documents tab; the root has no "folder". */
export function queryWithFolder(search: string, folder: string): string {
  const query = new URLSearchParams(search);
  query.set('tab', DOCUMENTS_TAB);
  if (folder === '') query.delete('folder');
  else query.set('folder', folder);
  return queryText(query);
}

function queryText(query: URLSearchParams): string {
  const text = query.toString();
  return text === '' ? '' : `?${text}`;
}

export interface CutText {
  text: string;
  /** The text was longer than the limit and lost its end. */
  cut: boolean;
}

/** The first `limit` code points followed by "..." when the text is longer; else the text whole. */
export function truncateCodePoints(text: string, limit: number): CutText {
  const points = Array.from(text);
  if (points.length <= limit) return { text, cut: false };
  return { text: `${points.slice(0, limit).join('')}...`, cut: true };
}

/** The entries whose name and description (or slug) contain the search, compared folded. */
export function filterBySearch<T>(items: readonly T[], search: string, text: (item: T) => string): readonly T[] {
  if (search.trim() === '') return items;
  return items.filter((item) => matchesSearch(text(item), search));
}

export interface CreateMenuView {
  /** Why "New" is disabled; undefined when at least one entry is allowed. */
  deniedReason: string | undefined;
  entries: (HubCreateEntry & { deniedReason: string | undefined })[];
}

/** The entries of the "New" menu, in the tabs' order. */
export function hubCreateEntries(tabs: readonly ProjectHubTab[]): readonly HubCreateEntry[] {
  return tabs.flatMap((tab) => (tab.create === undefined ? [] : [tab.create]));
}

/** Each entry checks its own permission; with none allowed, "New" gives the first entry's denial. */
export function createMenuView(permissions: ProjectPermissionChecker, entries: readonly HubCreateEntry[]): CreateMenuView {
  const checked = entries.map((entry) => ({ ...entry, deniedReason: permissions.deniedReason(entry.permission) }));
  const anyAllowed = entries.some(({ permission }) => permissions.can(permission));
  const first = entries[0];
  return { deniedReason: anyAllowed || first === undefined ? undefined : permissions.deniedReason(first.permission), entries: checked };
}

/** The project's address with tab and folder, as the breadcrumb links it. */
export function projectHubHref(projectId: string, tab?: string, folder?: string): string {
  const query = new URLSearchParams();
  if (tab !== undefined) query.set('tab', tab);
  if (folder !== undefined && folder !== '') query.set('folder', folder);
  return `${routePath('project', { id: projectId })}${queryText(query)}`;
}

/** The searches of each project and tab. */
export type HubSearches = Readonly<Record<string, string>>;
export const hubSearchKey = (projectId: string, tab: string) => `${projectId}\u0000${tab}`;
