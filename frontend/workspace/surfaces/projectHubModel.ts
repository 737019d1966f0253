// What the project overview shows, worked out without drawing: the open tab and folder from the
// query, the cut names, the automation's lifecycle badge and last run, the searches and the
// entries of the "New" menu with the permission each needs.
import { matchesSearch, routePath } from '../../platform';
import type { AutomationSummary } from '../../automations/contracts';
import type { ProjectPermissionChecker } from '../projects/projectPermissions';

export const PROJECT_HUB_TABS = ['automations', 'apps', 'documents', 'parameters', 'assets'] as const;
export type ProjectHubTabId = (typeof PROJECT_HUB_TABS)[number];

/** The tabs that have a button; the assets tab is reached by its query alone. */
export const PROJECT_HUB_TAB_BUTTONS = ['automations', 'apps', 'documents', 'parameters'] as const satisfies readonly ProjectHubTabId[];

export const PROJECT_TITLE_MAX_CHARS = 35;
export const BREADCRUMB_PROJECT_MAX_CHARS = 20;
export const PROJECT_HUB_SEARCH_MAX_LENGTH = 120;

/** The open tab of a query's "tab" value: anything unknown is the automations tab. */
export function projectHubTab(value: string | null): ProjectHubTabId {
  return PROJECT_HUB_TABS.find((tab) => tab !== 'automations' && tab === value) ?? 'automations';
}

/** The folder a query names; the root when it names none. */
export function projectHubFolder(query: URLSearchParams): string {
  return query.get('folder') ?? '';
}

/** The query with the tab chosen: "automations" removes "tab"; other parameters stay. */
export function queryWithTab(search: string, tab: ProjectHubTabId): string {
  const query = new URLSearchParams(search);
  if (tab === 'automations') query.delete('tab');
  else query.set('tab', tab);
  return queryText(query);
}

/** The query that shows a folder on the documents tab; the root has no "folder". */
export function queryWithFolder(search: string, folder: string): string {
  const query = new URLSearchParams(search);
  query.set('tab', 'documents');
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

const LAST_RUN_FORMAT = new Intl.DateTimeFormat('en-US', {
  month: 'short',
  day: 'numeric',
  year: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
  hourCycle: 'h23',
});

/** "Mar 5, 2026, 14:03" in the local time zone; "Unknown date" for a time that does not read. */
export function formatLastRunDate(value: string): string {
  const time = Date.parse(value);
  return Number.isNaN(time) ? 'Unknown date' : LAST_RUN_FORMAT.format(time);
}

export type LifecycleBadge =
  | { kind: 'production'; version: number | null }
  | { kind: 'needs-attention'; tooltip: string }
  | { kind: 'draft' };

const DIGIT_GROUPING = new Intl.NumberFormat('en-US');

/** The lifecycle badge of an automation; the compile tooltip reads the same in every language. */
export function lifecycleBadge(automation: Pick<AutomationSummary, 'lifecycle' | 'productionVersion' | 'compileErrors'>): LifecycleBadge {
  if (automation.lifecycle === 'production') return { kind: 'production', version: automation.productionVersion };
  if (automation.lifecycle !== 'needs_attention') return { kind: 'draft' };
  const errors = automation.compileErrors;
  const tooltip =
    errors === null
      ? 'Does not compile. Open it to see the error.'
      : `Does not compile: ${DIGIT_GROUPING.format(errors)} ${errors === 1 ? 'error' : 'errors'}. Open it to see them.`;
  return { kind: 'needs-attention', tooltip };
}

/** The entries whose name and description (or slug) contain the search, compared folded. */
export function filterBySearch<T>(items: readonly T[], search: string, text: (item: T) => string): readonly T[] {
  if (search.trim() === '') return items;
  return items.filter((item) => matchesSearch(text(item), search));
}

export const CREATE_ENTRIES = [
  { id: 'automation', permission: 'automation.edit' },
  { id: 'app', permission: 'app.edit' },
  { id: 'document', permission: 'document.edit' },
  { id: 'parameterTable', permission: 'paramtable.edit' },
] as const;
export type CreateEntryId = (typeof CREATE_ENTRIES)[number]['id'];

export interface CreateMenuView {
  /** Why "New" is disabled; undefined when at least one entry is allowed. */
  deniedReason: string | undefined;
  entries: { id: CreateEntryId; deniedReason: string | undefined }[];
}

export function createMenuView(permissions: ProjectPermissionChecker): CreateMenuView {
  const entries = CREATE_ENTRIES.map(({ id, permission }) => ({ id, deniedReason: permissions.deniedReason(permission) }));
  const anyAllowed = CREATE_ENTRIES.some(({ permission }) => permissions.can(permission));
  return { deniedReason: anyAllowed ? undefined : permissions.deniedReason('automation.edit'), entries };
}

/** The new chat that starts an automation or an App in the project. */
export function newComposeHref(compose: 'automation' | 'app', projectId: string): string {
  return `${routePath('newChat')}?${new URLSearchParams({ compose, project: projectId }).toString()}`;
}

export function newParameterTableHref(projectId: string): string {
  return routePath('newParameterTable', { id: projectId });
}

export function automationHref(projectId: string, automationId: string): string {
  return routePath('projectAutomation', { id: projectId, automationId });
}

/** The project's address with tab and folder, as the breadcrumb links it. */
export function projectHubHref(projectId: string, tab?: ProjectHubTabId, folder?: string): string {
  const query = new URLSearchParams();
  if (tab !== undefined && tab !== 'automations') query.set('tab', tab);
  if (folder !== undefined && folder !== '') query.set('folder', folder);
  return `${routePath('project', { id: projectId })}${queryText(query)}`;
}

/** The searches of each project and tab. */
export type HubSearches = Readonly<Record<string, string>>;
export const hubSearchKey = (projectId: string, tab: ProjectHubTabId) => `${projectId}\u0000${tab}`;
