// Where a member, a team or a role has project access: the answers of the access-detail endpoints,
// read leniently at the boundary, and the pure rules the three views draw with.
import { isAccessLevel, type AccessLevel } from '../../platform/access';
import { apiRoute, requestApiJson } from '../../platform/api';
import { fieldsOf, isText, readList } from '../../platform/records';

export interface AccessProject {
  id: string;
  name: string;
  /** "organization" reads as organization-wide, anything else as restricted. */
  visibility: string;
}

export interface AccessRole {
  name: string;
}

/** One way a member reaches a project; `via` is kept as the server gave it. */
export interface AccessSource {
  via: string;
  teamId: string | null;
  teamName: string | null;
  role: AccessRole | null;
  level: AccessLevel | null;
}

export interface MemberProjectAccessEntry {
  project: AccessProject;
  level: AccessLevel | null;
  permissions: string[];
  sources: AccessSource[];
}
export type MemberProjectAccess = MemberProjectAccessEntry[];

export interface TeamProjectAccessEntry {
  project: AccessProject;
  level: AccessLevel | null;
  role: AccessRole | null;
}

export interface RoleAssignment {
  principal: { type: 'team' | 'user'; id: string; name: string; email: string | null };
  project: AccessProject;
}

export interface RoleAccess {
  permissions: string[];
  assignments: RoleAssignment[];
}

export type AccessDetailKind = 'members' | 'teams' | 'roles';

/** Where the project's access is managed: the projects page with the project's sharing open. */
export function projectAccessPath(projectId: string): string {
  return `/projects?access=${encodeURIComponent(projectId)}`;
}

function readProject(value: unknown): AccessProject | null {
  const { id, name, visibility } = fieldsOf(value);
  if (!isText(id)) return null;
  return { id, name: isText(name) ? name : id, visibility: isText(visibility) ? visibility : 'private' };
}

function readRole(value: unknown): AccessRole | null {
  const { name } = fieldsOf(value);
  return isText(name) ? { name } : null;
}

const readLevel = (value: unknown): AccessLevel | null => (isAccessLevel(value) ? value : null);
const readKeys = (value: unknown): string[] => readList(value, (key) => (isText(key) ? key : null));

function readSource(value: unknown): AccessSource | null {
  const { via, teamId, teamName, role, level } = fieldsOf(value);
  if (!isText(via)) return null;
  return { via, teamId: isText(teamId) ? teamId : null, teamName: isText(teamName) ? teamName : null, role: readRole(role), level: readLevel(level) };
}

export function readMemberAccess(value: unknown): MemberProjectAccess {
  return readList(value, (entry) => {
    const { project, level, permissions, sources } = fieldsOf(entry);
    const read = readProject(project);
    if (read === null) return null;
    return { project: read, level: readLevel(level), permissions: readKeys(permissions), sources: readList(sources, readSource) };
  });
}

export function readTeamAccess(value: unknown): TeamProjectAccessEntry[] {
  return readList(value, (entry) => {
    const { project, level, role } = fieldsOf(entry);
    const read = readProject(project);
    return read === null ? null : { project: read, level: readLevel(level), role: readRole(role) };
  });
}

function readAssignment(value: unknown): RoleAssignment | null {
  const { principal, project } = fieldsOf(value);
  const { type, id, name, email } = fieldsOf(principal);
  const read = readProject(project);
  if (read === null || !isText(id) || (type !== 'team' && type !== 'user')) return null;
  return { principal: { type, id, name: isText(name) ? name : id, email: isText(email) && email !== '' ? email : null }, project: read };
}

export function readRoleAccess(value: unknown): RoleAccess {
  const { role, assignments } = fieldsOf(value);
  return { permissions: readKeys(fieldsOf(role).permissions), assignments: readList(assignments, readAssignment) };
}

/** GET organization-project-access/{kind}/{id}, the id percent-encoded as one path segment. */
export function fetchAccessDetail<T>(kind: AccessDetailKind, id: string, parse: (value: unknown) => T, signal?: AbortSignal): Promise<T> {
  return requestApiJson(apiRoute('organization-project-access', kind, id), { signal, cache: 'no-store', parse });
}

/** The distinct role names of an entry's sources, in the order they come. */
export function sourceRoleNames(sources: readonly AccessSource[]): string[] {
  return [...new Set(sources.flatMap((source) => (source.role === null ? [] : [source.role.name])))];
}

/** How the member view names things: translated by the caller. */
export interface AccessCellTexts {
  level: (level: AccessLevel) => string;
  /** The text of a known `via` ("team" with the team's name); null for another value. */
  via: (via: string, teamName: string) => string | null;
  viaWithAccess: (via: string, access: string) => string;
  summary: (permissions: readonly string[]) => string;
}

export interface MemberAccessCells {
  /** The role names joined, or the level's label when no source carries a role. */
  access: string;
  /** The permission summary under the role names; null for a level. */
  summary: string | null;
  /** One line per source. */
  via: string[];
}

/** The Access and Via cells of one project a member reaches. */
export function memberAccessCells(entry: MemberProjectAccessEntry, texts: AccessCellTexts): MemberAccessCells {
  const roles = sourceRoleNames(entry.sources);
  const via = entry.sources.map((source) => {
    const name = texts.via(source.via, source.teamName ?? source.teamId ?? '') ?? source.via;
    const access = source.role?.name ?? (source.level === null ? null : texts.level(source.level));
    return access === null ? name : texts.viaWithAccess(name, access);
  });
  if (roles.length === 0) return { access: entry.level === null ? '' : texts.level(entry.level), summary: null, via };
  return { access: roles.join(', '), summary: texts.summary(entry.permissions), via };
}
