// The activity log's server side: its event records, a page of events, the CSV export, and the
// project choices of the filter panel.
import { ApiRequestError, UNKNOWN_API_ERROR, apiRoute, requestApiAnswer, requestApiJson } from '../../platform/api';
import { saveTextFile } from '../../platform/files';
import { fieldsOf, isText, readList } from '../../platform/records';
import { ACTIVITY_PAGE_SIZE, activityRequestQuery, type ActivityFilters } from './activityFilters';

export interface ActivityChange {
  before?: unknown;
  after?: unknown;
}

export interface OrganizationActivityEvent {
  id: string;
  occurredAt: string;
  actorType: string;
  actorEmail: string | null;
  onBehalfOfEmail: string | null;
  authorizedByUserId: string | null;
  authorizedByEmail: string | null;
  authorizationId: string | null;
  origin: { kind: string; name: string | null } | null;
  originLink: { type: string; id: string } | null;
  action: string;
  targets: { type: string; id: string; name: string | null }[];
  targetLink: { type: string; projectId: string; automationId: string | null } | null;
  ip: string | null;
  changes: Record<string, unknown>;
  agentRunId: string | null;
}

export interface ActivityPage {
  items: OrganizationActivityEvent[];
  nextCursor: string | null;
}

const textOrNull = (value: unknown): string | null => (isText(value) && value !== '' ? value : null);

function readOrigin(value: unknown): OrganizationActivityEvent['origin'] {
  const { kind, name } = fieldsOf(value);
  return isText(kind) ? { kind, name: textOrNull(name) } : null;
}

function readOriginLink(value: unknown): OrganizationActivityEvent['originLink'] {
  const { type, id } = fieldsOf(value);
  return isText(type) && isText(id) && id !== '' ? { type, id } : null;
}

function readTarget(value: unknown): OrganizationActivityEvent['targets'][number] | null {
  const { type, id, name } = fieldsOf(value);
  return isText(type) && isText(id) ? { type, id, name: textOrNull(name) } : null;
}

function readTargetLink(value: unknown): OrganizationActivityEvent['targetLink'] {
  const { type, projectId, automationId } = fieldsOf(value);
  return isText(type) && isText(projectId) && projectId !== '' ? { type, projectId, automationId: textOrNull(automationId) } : null;
}

export function readActivityEvent(value: unknown): OrganizationActivityEvent | null {
  const fields = fieldsOf(value);
  if (!isText(fields.id) || !isText(fields.occurredAt) || !isText(fields.action)) return null;
  return {
    id: fields.id,
    occurredAt: fields.occurredAt,
    actorType: isText(fields.actorType) ? fields.actorType : 'user',
    actorEmail: textOrNull(fields.actorEmail),
    onBehalfOfEmail: textOrNull(fields.onBehalfOfEmail),
    authorizedByUserId: textOrNull(fields.authorizedByUserId),
    authorizedByEmail: textOrNull(fields.authorizedByEmail),
    authorizationId: textOrNull(fields.authorizationId),
    origin: readOrigin(fields.origin),
    originLink: readOriginLink(fields.originLink),
    action: fields.action,
    targets: readList(fields.targets, readTarget),
    targetLink: readTargetLink(fields.targetLink),
    ip: textOrNull(fields.ip),
    changes: fieldsOf(fields.changes),
    agentRunId: textOrNull(fields.agentRunId),
  };
}

/** The list answer: {items, nextCursor}; any other shape is a failure. */
export function readActivityPage(value: unknown): ActivityPage {
  const { items, nextCursor } = fieldsOf(value);
  if (!Array.isArray(items) || !(nextCursor === null || isText(nextCursor))) throw new Error('not an activity page');
  return { items: readList(items, readActivityEvent), nextCursor: nextCursor === '' ? null : nextCursor };
}

export function fetchActivityPage(filters: ActivityFilters, cursor: string | null, signal?: AbortSignal): Promise<ActivityPage> {
  const query = activityRequestQuery(filters);
  query.set('limit', String(ACTIVITY_PAGE_SIZE));
  if (cursor !== null) query.set('cursor', cursor);
  return requestApiJson(`${apiRoute('organizations', 'activity')}?${query.toString()}`, { signal, parse: readActivityPage });
}

export const ACTIVITY_EXPORT_FILE_NAME = 'org-activity.csv';

/** Asks for the filtered log as CSV and hands it to the save dialog (a download in a browser). */
export async function exportActivity(filters: ActivityFilters): Promise<'saved' | 'cancelled'> {
  const query = activityRequestQuery(filters).toString();
  const answer = await requestApiAnswer(`${apiRoute('organizations', 'activity', 'export')}${query === '' ? '' : `?${query}`}`);
  let text: string;
  try {
    // The bytes as served: the server's byte-order mark, which spreadsheet programs read the
    // encoding from, stays at the start (a plain read of the text drops it).
    text = new TextDecoder('utf-8', { ignoreBOM: true }).decode(await answer.arrayBuffer());
  } catch {
    throw new ApiRequestError(UNKNOWN_API_ERROR);
  }
  return saveTextFile(ACTIVITY_EXPORT_FILE_NAME, text, 'text/csv');
}

export interface ActivityProjectChoice {
  id: string;
  name: string;
}

/** The organization's projects for the project filter; any failure gives no choices. */
export async function fetchActivityProjectChoices(signal?: AbortSignal): Promise<ActivityProjectChoice[]> {
  try {
    return await requestApiJson(apiRoute('projects'), {
      signal,
      parse: (value) =>
        readList(value, (entry) => {
          const { id, name } = fieldsOf(entry);
          return isText(id) && isText(name) ? { id, name } : null;
        }),
    });
  } catch (error) {
    if (signal?.aborted) throw error;
    return [];
  }
}
