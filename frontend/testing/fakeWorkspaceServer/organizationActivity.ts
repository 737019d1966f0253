// Each organization's audit log: events listed newest first in pages behind an opaque cursor,
// filtered as the activity page asks, and exported as CSV. Only admins and owners read it; the
// export can be made to answer the rate limit or the size limit.
import type { FakeAuthService } from './auth';
import { apiError, json, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeActivityEvent {
  id: string;
  occurredAt: string;
  actorType: string;
  /** Who the event is filed under: the person, or the person an agent acted for. */
  actorUserId: string | null;
  actorEmail: string | null;
  onBehalfOfEmail?: string | null;
  authorizedByUserId?: string | null;
  authorizedByEmail?: string | null;
  authorizationId?: string | null;
  origin?: { kind: string; name: string | null } | null;
  originLink?: { type: string; id: string } | null;
  action: string;
  targets: { type: string; id: string; name: string }[];
  targetLink?: { type: string; projectId: string; automationId?: string } | null;
  ip?: string | null;
  changes?: Record<string, unknown>;
  agentRunId?: string | null;
}

type ActivityServer = FakeServer & { readonly auth: FakeAuthService };

const CATEGORY_OF_ACTION: Readonly<Record<string, string>> = { 'activity.exported': 'data' };
const categoryOf = (action: string) => CATEGORY_OF_ACTION[action] ?? 'configuration';
const MAX_LIMIT = 200;
const EXPORT_MAX_ROWS = 50_000;

function encodeCursor(offset: number): string {
  return btoa(JSON.stringify({ offset })).replaceAll('=', '');
}

function decodeCursor(cursor: string): number | null {
  try {
    const { offset } = JSON.parse(atob(cursor)) as { offset?: unknown };
    return typeof offset === 'number' && Number.isInteger(offset) && offset >= 0 ? offset : null;
  } catch {
    return null;
  }
}

type Filter = (event: FakeActivityEvent) => boolean;

/** The filters of a request, or the name of the one that does not read. */
function readFilters(query: URLSearchParams): Filter[] | { field: string } {
  const filters: Filter[] = [];
  const actorUserId = query.get('actorUserId');
  const includeAgent = query.get('includeAgent') !== 'false';
  if (actorUserId !== null) filters.push((event) => event.actorUserId === actorUserId && (includeAgent || event.actorType !== 'agent'));
  const actorType = query.get('actorType');
  if (actorType !== null) {
    if (actorType !== 'user' && actorType !== 'agent') return { field: 'actorType' };
    filters.push((event) => (actorType === 'agent' ? event.actorType === 'agent' : event.actorType !== 'agent' && event.actorType !== 'system'));
  }
  const actions = query.get('action');
  if (actions !== null) {
    const list = actions.split(',');
    filters.push((event) => list.includes(event.action));
  }
  const category = query.get('category');
  if (category !== null) filters.push((event) => categoryOf(event.action) === category);
  const projectId = query.get('projectId');
  if (projectId !== null) filters.push((event) => event.targetLink?.projectId === projectId || event.targets.some((target) => target.id === projectId));
  const originKind = query.get('originKind');
  if (originKind !== null) filters.push((event) => event.origin?.kind === originKind);
  for (const [field, keep] of [
    ['from', (event: FakeActivityEvent, moment: number) => Date.parse(event.occurredAt) >= moment],
    ['to', (event: FakeActivityEvent, moment: number) => Date.parse(event.occurredAt) <= moment],
  ] as const) {
    const value = query.get(field);
    if (value === null) continue;
    const moment = Date.parse(value);
    if (Number.isNaN(moment)) return { field };
    filters.push((event) => keep(event, moment));
  }
  return filters;
}

const CSV_COLUMNS = ['occurredAt', 'actorType', 'actorEmail', 'action', 'target', 'ip'] as const;

function csvCell(value: string): string {
  return /[",\n\r]/.test(value) ? `"${value.replaceAll('"', '""')}"` : value;
}

/** The export as the server writes it: UTF-8 with a byte-order mark, for spreadsheet programs. */
function csvOf(events: readonly FakeActivityEvent[]): string {
  const rows = events.map((event) =>
    [event.occurredAt, event.actorType, event.actorEmail ?? '', event.action, event.targets[0]?.name ?? '', event.ip ?? ''].map(csvCell).join(','),
  );
  return `\uFEFF${[CSV_COLUMNS.join(','), ...rows].join('\n')}\n`;
}

/** An event as the list answers it: without the owner the server files it under. */
function answerOf(event: FakeActivityEvent): Omit<FakeActivityEvent, 'actorUserId'> {
  const answer: Partial<FakeActivityEvent> = { ...event };
  delete answer.actorUserId;
  return answer as Omit<FakeActivityEvent, 'actorUserId'>;
}

export class FakeOrganizationActivity implements FakeServerArea {
  /** Events by organization id, in any order (the list sorts them newest first). */
  readonly events = new Map<string, FakeActivityEvent[]>();
  /** The next export answers 429 (rate limited) or 422 (too large) instead of the CSV. */
  exportFailure: 'rate-limited' | 'too-large' | null = null;

  add(organizationId: string, ...events: FakeActivityEvent[]): void {
    const list = this.events.get(organizationId) ?? [];
    list.push(...events);
    this.events.set(organizationId, list);
  }

  /** Adds `count` project events, one every `spacingMs` (an hour) back from `newest`, alternating a person and an agent. */
  seed(organizationId: string, count: number, { newest = new Date('2025-03-03T12:00:00.000Z'), spacingMs = 3_600_000, actorEmail = 'ada@example.com', actorUserId = 'user-1' } = {}): void {
    const events: FakeActivityEvent[] = [];
    for (let index = 0; index < count; index += 1) {
      const agent = index % 2 === 1;
      events.push({
        id: `event-${String(index + 1).padStart(6, '0')}`,
        occurredAt: new Date(newest.getTime() - index * spacingMs).toISOString(),
        actorType: agent ? 'agent' : 'user',
        actorUserId,
        actorEmail: agent ? null : actorEmail,
        onBehalfOfEmail: agent ? actorEmail : null,
        origin: agent ? { kind: 'chat', name: 'Month-end close' } : null,
        originLink: agent ? { type: 'chat', id: `chat-${index}` } : null,
        action: index % 3 === 0 ? 'project.created' : 'project.updated',
        targets: [{ type: 'project', id: `project-${index % 5}`, name: `Project ${index % 5}` }],
        targetLink: { type: 'project', projectId: `project-${index % 5}` },
        ip: '203.0.113.7',
        changes: { name: { before: `Project ${index}`, after: `Project ${index + 1}` } },
      });
    }
    this.add(organizationId, ...events);
  }

  install(server: ActivityServer): void {
    const adminOrganization = (session: { userId: string; activeOrganizationId: string | null } | null): string | Response => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const organizationId = session.activeOrganizationId;
      const role = organizationId === null ? '' : (server.auth.memberOf(organizationId, session.userId)?.role ?? '');
      if (organizationId === null || !role.split(',').some((part) => ['admin', 'owner'].includes(part.trim()))) {
        return apiError(403, 'ORGANIZATION_ACTIVITY_ADMIN_REQUIRED', 'Only organization admins can read the activity log');
      }
      return organizationId;
    };
    const filtered = (organizationId: string, query: URLSearchParams): FakeActivityEvent[] | Response => {
      const filters = readFilters(query);
      if (!Array.isArray(filters)) return apiError(400, 'ORG_ACTIVITY_INVALID_FILTER', `Invalid filter: ${filters.field}`, { field: filters.field });
      return (this.events.get(organizationId) ?? [])
        .filter((event) => filters.every((keep) => keep(event)))
        .sort((left, right) => right.occurredAt.localeCompare(left.occurredAt) || right.id.localeCompare(left.id));
    };

    server.route('GET', '/organizations/activity', ({ session, url }) => {
      const organizationId = adminOrganization(session);
      if (organizationId instanceof Response) return organizationId;
      const limit = Number(url.searchParams.get('limit') ?? '50');
      if (!Number.isInteger(limit) || limit < 1 || limit > MAX_LIMIT) return apiError(400, 'ORG_ACTIVITY_INVALID_FILTER', 'Invalid filter: limit', { field: 'limit' });
      const cursor = url.searchParams.get('cursor');
      const offset = cursor === null ? 0 : decodeCursor(cursor);
      if (offset === null) return apiError(400, 'ORG_ACTIVITY_INVALID_FILTER', 'Invalid filter: cursor', { field: 'cursor' });
      const events = filtered(organizationId, url.searchParams);
      if (events instanceof Response) return events;
      const items = events.slice(offset, offset + limit).map(answerOf);
      return json({ items, nextCursor: offset + limit < events.length ? encodeCursor(offset + limit) : null });
    });

    server.route('GET', '/organizations/activity/export', ({ session, url }) => {
      const organizationId = adminOrganization(session);
      if (organizationId instanceof Response) return organizationId;
      const failure = this.exportFailure;
      this.exportFailure = null;
      if (failure === 'rate-limited') return apiError(429, 'ORG_ACTIVITY_EXPORT_RATE_LIMITED', 'Too many activity exports; retry later');
      if (failure === 'too-large') return apiError(422, 'ORG_ACTIVITY_EXPORT_TOO_LARGE', 'The export is too large', { max: EXPORT_MAX_ROWS });
      const events = filtered(organizationId, url.searchParams);
      if (events instanceof Response) return events;
      return new Response(csvOf(events), { status: 200, headers: { 'Content-Type': 'text/csv; charset=utf-8' } });
    });
  }
}
