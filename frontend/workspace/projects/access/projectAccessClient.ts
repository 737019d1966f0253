// The sharing calls on one project: the access list, the search for people and teams, the custom
// roles, visibility, grants and the history. Every call goes to projects/{projectId}/… with a path
// built from segments, each percent-encoded, and a query written by URLSearchParams, so an id or a
// search text holding "/", "?" or "#" stays one segment or one value and never names another
// endpoint.
import { apiRoute, requestApiOptionalJson } from '../../../platform/api';
import { fieldsOf, isOneOf, isText, readList } from '../../../platform/records';
import type { ProjectAccessSource } from '../projectRecords';

/** Failure texts of the sharing calls; the dialog shows texts of its own, these name the cause. */
export const PROJECT_RESOURCE_MESSAGES = {
  gone: 'El acceso cambió o el recurso ya no está disponible.',
  failed: 'No se pudo completar la operación. Inténtalo de nuevo.',
} as const;

export class ProjectResourceError extends Error {
  override readonly name = 'ProjectResourceError';
  /** The answer's status; 0 when the request got no answer. */
  readonly status: number;

  constructor(status: number) {
    super(status === 403 || status === 404 ? PROJECT_RESOURCE_MESSAGES.gone : PROJECT_RESOURCE_MESSAGES.failed);
    this.status = status;
  }
}

/** A request on a project's sharing: the path below the project, as segments, and the query. */
export interface ProjectResourcePath {
  segments: readonly string[];
  query?: Readonly<Record<string, string | null | undefined>>;
}

export interface ProjectResourceRequest extends ProjectResourcePath {
  method?: 'GET' | 'POST' | 'PATCH' | 'DELETE';
  body?: Readonly<Record<string, unknown>>;
}

/** The URL of a path below the project: each segment encoded, empty query values left out. */
export function projectResourceUrl(projectId: string, { segments, query = {} }: ProjectResourcePath): string {
  const url = apiRoute('projects', projectId, ...segments);
  const search = new URLSearchParams();
  for (const [name, value] of Object.entries(query)) {
    if (value !== null && value !== undefined && value !== '') search.set(name, value);
  }
  const text = search.toString();
  return text === '' ? url : `${url}?${text}`;
}

/** Sends one sharing call; answers the parsed JSON body, or null for an answer without one. */
export function fetchProjectResource(projectId: string, request: ProjectResourceRequest, signal?: AbortSignal): Promise<unknown> {
  return requestApiOptionalJson(projectResourceUrl(projectId, request), {
    method: request.method ?? 'GET',
    json: request.body,
    signal,
    uncorrelated: true,
    readError: (answer) => new ProjectResourceError(answer?.status ?? 0),
    parse: (value) => value,
  });
}

export type AccessKind = 'person' | 'team';

export interface AccessGrant {
  kind: AccessKind;
  id: string;
  name: string;
  email?: string;
  memberCount?: number;
  level: string;
  roleId?: string;
  remainingSources: ProjectAccessSource[];
}

export interface ProjectAccess {
  owner: { name: string; email: string };
  items: AccessGrant[];
  nextCursor: string | null;
}

export interface AccessCandidate {
  kind: AccessKind;
  id: string;
  name: string;
  email?: string;
  memberCount?: number;
}

export interface AccessRole {
  id: string;
  name: string;
  permissions: string[];
}

export interface AccessHistoryEvent {
  id: string;
  eventType: string;
  subjectType: string;
  subjectLabel: string | null;
  levelBefore: string | null;
  levelAfter: string | null;
  roleBefore: string | null;
  roleAfter: string | null;
  reason: string | null;
  permission: string | null;
  affectedGrantCount: number | null;
  actorEmail: string | null;
  createdAt: string;
  source: string;
}

export interface Page<Item> {
  items: Item[];
  nextCursor: string | null;
}

const ACCESS_KINDS = ['person', 'team'] as const;
const textOrNull = (value: unknown): string | null => (isText(value) ? value : null);
const countOf = (value: unknown): number | undefined => (typeof value === 'number' && Number.isFinite(value) ? value : undefined);

function readSource(value: unknown): ProjectAccessSource | null {
  const { kind, name } = fieldsOf(value);
  if (!isText(kind)) return null;
  return isText(name) ? { kind, name } : { kind };
}

export function readAccessCandidate(value: unknown): AccessCandidate | null {
  const { kind, id, name, email, memberCount } = fieldsOf(value);
  if (!isOneOf(kind, ACCESS_KINDS) || !isText(id) || id === '') return null;
  const candidate: AccessCandidate = { kind, id, name: isText(name) ? name : '' };
  if (isText(email)) candidate.email = email;
  const count = countOf(memberCount);
  if (count !== undefined) candidate.memberCount = count;
  return candidate;
}

export function readAccessGrant(value: unknown): AccessGrant | null {
  const candidate = readAccessCandidate(value);
  if (candidate === null) return null;
  const { level, roleId, remainingSources } = fieldsOf(value);
  const grant: AccessGrant = { ...candidate, level: isText(level) ? level : 'view', remainingSources: readList(remainingSources, readSource) };
  if (isText(roleId) && roleId !== '') grant.roleId = roleId;
  return grant;
}

function readRole(value: unknown): AccessRole | null {
  const { id, name, permissions } = fieldsOf(value);
  if (!isText(id) || !isText(name)) return null;
  return { id, name, permissions: Array.isArray(permissions) ? (permissions as unknown[]).filter(isText) : [] };
}

export function readAccessHistoryEvent(value: unknown): AccessHistoryEvent | null {
  const fields = fieldsOf(value);
  if (!isText(fields.id) || !isText(fields.eventType)) return null;
  return {
    id: fields.id,
    eventType: fields.eventType,
    subjectType: isText(fields.subjectType) ? fields.subjectType : '',
    subjectLabel: textOrNull(fields.subjectLabel),
    levelBefore: textOrNull(fields.levelBefore),
    levelAfter: textOrNull(fields.levelAfter),
    roleBefore: textOrNull(fields.roleBefore),
    roleAfter: textOrNull(fields.roleAfter),
    reason: textOrNull(fields.reason),
    permission: textOrNull(fields.permission),
    affectedGrantCount: countOf(fieldsOf(fields.details).affectedGrantCount) ?? null,
    actorEmail: textOrNull(fields.actorEmail),
    createdAt: isText(fields.createdAt) ? fields.createdAt : '',
    source: isText(fields.source) ? fields.source : '',
  };
}

function readPage<Item>(value: unknown, readItem: (item: unknown) => Item | null): Page<Item> {
  const { items, nextCursor } = fieldsOf(value);
  return { items: readList(items, readItem), nextCursor: isText(nextCursor) && nextCursor !== '' ? nextCursor : null };
}

export const ACCESS_PAGE_SIZE = '25';

export async function fetchProjectAccess(projectId: string, cursor: string | null, signal?: AbortSignal): Promise<ProjectAccess> {
  const value = await fetchProjectResource(projectId, { segments: ['access'], query: { limit: ACCESS_PAGE_SIZE, cursor } }, signal);
  const { owner } = fieldsOf(value);
  const { name, email } = fieldsOf(owner);
  return { owner: { name: isText(name) ? name : '', email: isText(email) ? email : '' }, ...readPage(value, readAccessGrant) };
}

export async function searchAccessCandidates(projectId: string, query: string, cursor: string | null, signal?: AbortSignal): Promise<Page<AccessCandidate>> {
  const value = await fetchProjectResource(projectId, { segments: ['access', 'candidates'], query: { q: query, cursor, limit: ACCESS_PAGE_SIZE } }, signal);
  return readPage(value, readAccessCandidate);
}

export async function fetchAccessRoles(projectId: string, signal?: AbortSignal): Promise<AccessRole[]> {
  const value = await fetchProjectResource(projectId, { segments: ['access', 'roles'] }, signal);
  return readList(fieldsOf(value).items, readRole);
}

export async function fetchAccessHistory(projectId: string, cursor: string | null, signal?: AbortSignal): Promise<Page<AccessHistoryEvent>> {
  const value = await fetchProjectResource(projectId, { segments: ['access', 'history'], query: { cursor } }, signal);
  return readPage(value, readAccessHistoryEvent);
}

/** The path of one grant: members/{userId} or teams/{teamId}. */
export function grantSegments(grant: Pick<AccessGrant, 'kind' | 'id'>): string[] {
  return [grant.kind === 'team' ? 'teams' : 'members', grant.id];
}

/** The grant of an invitee: its role when one was chosen, else its level, "view" without a choice. */
export function invitationRequest(invitee: AccessCandidate, level: string | undefined, roleId: string | undefined): ProjectResourceRequest {
  const target = invitee.kind === 'team' ? { teamId: invitee.id } : { userId: invitee.id };
  const choice = roleId === undefined ? { level: level ?? 'view' } : { roleId };
  return { segments: [invitee.kind === 'team' ? 'teams' : 'members'], method: 'POST', body: { ...target, ...choice } };
}
