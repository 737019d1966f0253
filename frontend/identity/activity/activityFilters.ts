// The activity log's filters: the actions and their categories, how the filters are read from and
// written to the page's address, and the form the server is asked with.

export const ACTIVITY_CATEGORIES = ['configuration', 'access', 'data'] as const;
export type ActivityCategory = (typeof ACTIVITY_CATEGORIES)[number];

/** Every known action with its category, in the order the action list shows them. */
export const ACTIVITY_ACTION_CATEGORIES = {
  'project.created': 'configuration',
  'project.updated': 'configuration',
  'project.archived': 'configuration',
  'project.restored': 'configuration',
  'automation.created': 'configuration',
  'automation.updated': 'configuration',
  'automation.deleted': 'configuration',
  'automation.source_saved': 'configuration',
  'automation.plan_approved': 'configuration',
  'automation.applied': 'configuration',
  'activity.exported': 'data',
} as const satisfies Record<string, ActivityCategory>;
export type ActivityAction = keyof typeof ACTIVITY_ACTION_CATEGORIES;
export const ACTIVITY_ACTIONS = Object.keys(ACTIVITY_ACTION_CATEGORIES) as ActivityAction[];

export const ACTIVITY_ACTOR_TYPES = ['user', 'agent'] as const;
export type ActivityActorType = (typeof ACTIVITY_ACTOR_TYPES)[number];
export const ACTIVITY_ORIGIN_KINDS = ['chat', 'schedule', 'assignment'] as const;
export type ActivityOriginKind = (typeof ACTIVITY_ORIGIN_KINDS)[number];

/** The value of a select's entry that removes its filter. */
export const ANY_FILTER_VALUE = '__any__';
export const ACTIVITY_PAGE_SIZE = 50;

export interface ActivityFilters {
  actorUserId?: string;
  /** False only when the address says so; absent means agents' work on a person's behalf is included. */
  includeAgent: boolean;
  actorType?: ActivityActorType;
  actions: readonly ActivityAction[];
  category?: ActivityCategory;
  projectId?: string;
  originKind?: ActivityOriginKind;
  /** Local calendar days "YYYY-MM-DD". */
  from?: string;
  to?: string;
}

export const NO_ACTIVITY_FILTERS: ActivityFilters = { includeAgent: true, actions: [] };

const ACTOR_USER_ID = /^[A-Za-z0-9_-]{1,128}$/;
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
const ISO_DAY = /^\d{4}-\d{2}-\d{2}$/;

export function isUuid(value: string): boolean {
  return UUID.test(value);
}

/** A real calendar date "YYYY-MM-DD": the form, and the date reads back unchanged. */
export function isIsoDay(value: string): boolean {
  if (!ISO_DAY.test(value)) return false;
  const date = new Date(`${value}T00:00:00.000Z`);
  return !Number.isNaN(date.getTime()) && date.toISOString().slice(0, 10) === value;
}

function oneOf<T extends string>(choices: readonly T[], value: string | null): T | undefined {
  return value !== null && (choices as readonly string[]).includes(value) ? (value as T) : undefined;
}

function isAction(value: string): value is ActivityAction {
  return Object.hasOwn(ACTIVITY_ACTION_CATEGORIES, value);
}

/** The filters of an address's query; a value that breaks its rule is dropped without a word. */
export function parseActivityFilters(query: URLSearchParams): ActivityFilters {
  const filters: ActivityFilters = { includeAgent: query.get('includeAgent') !== 'false', actions: [] };
  const actorUserId = query.get('actorUserId');
  if (actorUserId !== null && ACTOR_USER_ID.test(actorUserId)) filters.actorUserId = actorUserId;
  filters.actorType = oneOf(ACTIVITY_ACTOR_TYPES, query.get('actorType'));
  const actions = (query.get('action') ?? '').split(',').filter(isAction);
  filters.actions = [...new Set(actions)];
  filters.category = oneOf(ACTIVITY_CATEGORIES, query.get('category'));
  const projectId = query.get('projectId');
  if (projectId !== null && isUuid(projectId)) filters.projectId = projectId.toLowerCase();
  filters.originKind = oneOf(ACTIVITY_ORIGIN_KINDS, query.get('originKind'));
  const from = query.get('from');
  if (from !== null && isIsoDay(from)) {
    filters.from = from;
    const to = query.get('to');
    if (to !== null && isIsoDay(to) && to >= from) filters.to = to;
  }
  return withoutUndefined(filters);
}

function withoutUndefined(filters: ActivityFilters): ActivityFilters {
  return Object.fromEntries(Object.entries(filters).filter(([, value]) => value !== undefined)) as unknown as ActivityFilters;
}

/** The address form of the filters, in a fixed key order; unset filters are left out. */
export function activityFiltersQuery(filters: ActivityFilters): URLSearchParams {
  const query = new URLSearchParams();
  if (filters.actorUserId !== undefined) query.set('actorUserId', filters.actorUserId);
  if (!filters.includeAgent) query.set('includeAgent', 'false');
  if (filters.actorType !== undefined) query.set('actorType', filters.actorType);
  if (filters.actions.length > 0) query.set('action', filters.actions.join(','));
  if (filters.category !== undefined) query.set('category', filters.category);
  if (filters.projectId !== undefined) query.set('projectId', filters.projectId);
  if (filters.originKind !== undefined) query.set('originKind', filters.originKind);
  if (filters.from !== undefined) query.set('from', filters.from);
  if (filters.to !== undefined) query.set('to', filters.to);
  return query;
}

export function hasActivityFilters(filters: ActivityFilters): boolean {
  return activityFiltersQuery(filters).size > 0;
}

/** The instant of a local day's start (00:00:00.000) or end (23:59:59.999), in the browser's zone. */
export function localDayBoundary(day: string, edge: 'start' | 'end'): string {
  const [year, month, date] = day.split('-').map(Number) as [number, number, number];
  const moment = edge === 'start' ? new Date(year, month - 1, date, 0, 0, 0, 0) : new Date(year, month - 1, date, 23, 59, 59, 999);
  return moment.toISOString();
}

/** Noon of a local day: a moment that names that day in any formatting, away from zone changes. */
export function localNoonOfDay(day: string): Date {
  const [year, month, date] = day.split('-').map(Number) as [number, number, number];
  return new Date(year, month - 1, date, 12);
}

/** The local calendar day of a moment, "YYYY-MM-DD". */
export function localIsoDay(moment: Date): string {
  const pad = (value: number) => String(value).padStart(2, '0');
  return `${moment.getFullYear()}-${pad(moment.getMonth() + 1)}-${pad(moment.getDate())}`;
}

/** The query the server is asked with: the address form with the days as instants of local day edges. */
export function activityRequestQuery(filters: ActivityFilters): URLSearchParams {
  const query = activityFiltersQuery(filters);
  if (filters.from !== undefined) query.set('from', localDayBoundary(filters.from, 'start'));
  if (filters.to !== undefined) query.set('to', localDayBoundary(filters.to, 'end'));
  return query;
}

/** The texts key of an action: its first dot becomes an underscore. */
export function activityActionTextKey(action: string): string {
  return action.replace('.', '_');
}

/** The actions grouped by category, categories in order, those without actions left out. */
export function actionsByCategory(): { category: ActivityCategory; actions: ActivityAction[] }[] {
  return ACTIVITY_CATEGORIES.map((category) => ({ category, actions: ACTIVITY_ACTIONS.filter((action) => ACTIVITY_ACTION_CATEGORIES[action] === category) })).filter(
    (group) => group.actions.length > 0,
  );
}
