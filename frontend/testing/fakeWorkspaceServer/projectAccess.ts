// Project roles, teams and who reaches which project on the fake server. A small model of grants
// (a direct grant or a team's, each with a level or a custom role) together with each project's
// owner, the organization's administrators and the projects' organization visibility is the one
// source from which the access details are computed. Administrators (admins and the owner) manage
// roles and teams and read access details; a member reads the team directory and details only.
import { PROJECT_PERMISSIONS, PROJECT_READ_PERMISSION, accessLevelRank, isProjectPermission, levelIncludes, type AccessLevel } from '../../platform/access/accessVocabulary';
import type { FakeAuthService, FakeMember } from './auth';
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type FakeSession } from './fakeServerKit';
import { isAdministrator } from './organizationAdmin';
import type { FakeProject, FakeProjects } from './projects';

type ProjectAccessServer = FakeServer & { readonly auth: FakeAuthService; readonly projects: FakeProjects };

export const PROJECT_ROLE_NAME_MAX = 80;

export interface FakeProjectRole {
  id: string;
  organizationId: string;
  name: string;
  permissions: string[];
}

export interface FakeTeam {
  id: string;
  organizationId: string;
  name: string;
  description: string;
  /** The members' user ids, in the order they joined. */
  userIds: string[];
}

/** One grant on a project: to a user or a team, with a level or a custom role. */
export interface FakeGrant {
  projectId: string;
  principal: { type: 'user' | 'team'; id: string };
  level?: AccessLevel;
  roleId?: string;
}

interface Source {
  via: string;
  teamId?: string;
  teamName?: string;
  role: { name: string } | null;
  level: AccessLevel | null;
}

function permissionsOfLevel(level: AccessLevel): string[] {
  return PROJECT_PERMISSIONS.filter((permission) => levelIncludes(level, permission));
}

export class FakeProjectAccess implements FakeServerArea {
  private server: ProjectAccessServer | null = null;
  private nextId = 1;
  readonly roles: FakeProjectRole[] = [];
  readonly teams: FakeTeam[] = [];
  readonly grants: FakeGrant[] = [];

  private get world(): ProjectAccessServer {
    if (!this.server) throw new Error('The project access area is not installed');
    return this.server;
  }

  addRole(organizationId: string, fields: { name: string; permissions?: string[]; id?: string }): FakeProjectRole {
    const role = { id: fields.id ?? `role-${this.nextId++}`, organizationId, name: fields.name, permissions: fields.permissions ?? [PROJECT_READ_PERMISSION] };
    this.roles.push(role);
    return role;
  }

  addTeam(organizationId: string, fields: { name: string; description?: string; userIds?: string[]; id?: string }): FakeTeam {
    const team = { id: fields.id ?? `team-${this.nextId++}`, organizationId, name: fields.name, description: fields.description ?? '', userIds: [...(fields.userIds ?? [])] };
    this.teams.push(team);
    return team;
  }

  grant(grant: FakeGrant): FakeGrant {
    this.grants.push(grant);
    return grant;
  }

  install(server: FakeServer): void {
    this.server = server as ProjectAccessServer;

    server.route('GET', '/organization-project-roles', ({ session }) => {
      const checked = this.roleAdministrator(session);
      if (checked instanceof Response) return checked;
      const items = this.roles
        .filter((role) => role.organizationId === checked.organizationId)
        .map((role) => ({ ...role, grantCount: this.grants.filter((grant) => grant.roleId === role.id).length }));
      return json({ items });
    });

    server.route('POST', '/organization-project-roles', ({ session, body }) => {
      const checked = this.roleAdministrator(session);
      if (checked instanceof Response) return checked;
      const fields = this.roleFields(checked.organizationId, body, null);
      if (fields instanceof Response) return fields;
      return json(this.addRole(checked.organizationId, fields), { status: 201 });
    });

    server.route('PATCH', '/organization-project-roles/:id', ({ session, body, params }) => {
      const checked = this.roleAdministrator(session);
      if (checked instanceof Response) return checked;
      const role = this.roleIn(checked.organizationId, params.id);
      if (!role) return apiError(404, 'PROJECT_ROLE_NOT_FOUND', 'Role not found');
      const fields = this.roleFields(checked.organizationId, body, role.id);
      if (fields instanceof Response) return fields;
      Object.assign(role, fields);
      return json(role);
    });

    server.route('DELETE', '/organization-project-roles/:id', ({ session, params }) => {
      const checked = this.roleAdministrator(session);
      if (checked instanceof Response) return checked;
      const role = this.roleIn(checked.organizationId, params.id);
      if (!role) return apiError(404, 'PROJECT_ROLE_NOT_FOUND', 'Role not found');
      const grants = this.grants.filter((grant) => grant.roleId === role.id).length;
      if (grants > 0) return apiError(409, 'PROJECT_ROLE_IN_USE', 'The role is in use', { grants });
      this.roles.splice(this.roles.indexOf(role), 1);
      return new Response(null, { status: 204 });
    });

    server.route('GET', '/auth/organization/list-teams', ({ session, url }) => {
      const member = this.member(session, url.searchParams.get('organizationId'));
      if (member instanceof Response) return member;
      return json(this.teams.filter((team) => team.organizationId === member.organizationId).map((team) => this.teamRecord(team)));
    });

    server.route('POST', '/auth/organization/create-team', ({ session, body }) => {
      const fields = readBody(body);
      const member = this.member(session, typeof fields?.organizationId === 'string' ? fields.organizationId : null);
      if (member instanceof Response) return member;
      if (!isAdministrator(member)) return apiError(403, 'YOU_ARE_NOT_ALLOWED_TO_CREATE_A_NEW_TEAM', 'You are not allowed to create a new team');
      const name = typeof fields?.name === 'string' ? fields.name.trim() : '';
      if (name === '') return apiError(400, 'INVALID_TEAM_NAME', 'Team name is required');
      const taken = this.teams.some((team) => team.organizationId === member.organizationId && team.name.toLowerCase() === name.toLowerCase());
      if (taken) return apiError(400, 'TEAM_ALREADY_EXISTS', 'Team already exists');
      const description = typeof fields?.description === 'string' ? fields.description.trim() : '';
      return json(this.teamRecord(this.addTeam(member.organizationId, { name, description })));
    });

    for (const change of ['add', 'remove'] as const) {
      server.route('POST', `/auth/organization/${change}-team-member`, ({ session, body }) => {
        const fields = readBody(body);
        const member = this.member(session, null);
        if (member instanceof Response) return member;
        if (!isAdministrator(member)) return apiError(403, 'YOU_ARE_NOT_ALLOWED_TO_UPDATE_THIS_TEAM', 'You are not allowed to change this team');
        const team = this.teams.find((candidate) => candidate.id === fields?.teamId && candidate.organizationId === member.organizationId);
        if (!team) return apiError(400, 'TEAM_NOT_FOUND', 'Team not found');
        const userId = typeof fields?.userId === 'string' ? fields.userId : '';
        if (!this.world.auth.memberOf(member.organizationId, userId)) return apiError(400, 'USER_IS_NOT_A_MEMBER_OF_THE_ORGANIZATION', 'User is not a member of the organization');
        const index = team.userIds.indexOf(userId);
        if (change === 'add') {
          if (index >= 0) return apiError(400, 'USER_IS_ALREADY_A_MEMBER_OF_THIS_TEAM', 'User is already a member of this team');
          team.userIds.push(userId);
        } else {
          if (index < 0) return apiError(400, 'USER_IS_NOT_A_MEMBER_OF_THE_TEAM', 'User is not a member of this team');
          team.userIds.splice(index, 1);
        }
        return json({ teamId: team.id, userId });
      });
    }

    server.route('GET', '/organization-teams/:id', ({ session, params }) => {
      const member = this.member(session, null);
      if (member instanceof Response) return member;
      const team = this.teams.find((candidate) => candidate.id === params.id && candidate.organizationId === member.organizationId);
      if (!team) return apiError(404, 'TEAM_NOT_FOUND', 'Team not found');
      return json({
        ...this.teamRecord(team),
        description: team.description,
        members: team.userIds.map((userId) => {
          const user = this.world.users.get(userId);
          return { id: `${team.id}:${userId}`, userId, name: user?.name ?? '', email: user?.email ?? '' };
        }),
      });
    });

    server.route('GET', '/organization-project-access/members/:id', ({ session, params }) => {
      const checked = this.detailAdministrator(session);
      if (checked instanceof Response) return checked;
      return json(this.memberAccess(checked.organizationId, params.id ?? ''));
    });

    server.route('GET', '/organization-project-access/teams/:id', ({ session, params }) => {
      const checked = this.detailAdministrator(session);
      if (checked instanceof Response) return checked;
      return json(
        this.grants
          .filter((grant) => grant.principal.type === 'team' && grant.principal.id === params.id)
          .flatMap((grant) => {
            const project = this.projectIn(checked.organizationId, grant.projectId);
            if (!project) return [];
            const role = this.roles.find((candidate) => candidate.id === grant.roleId);
            return [{ project: this.projectRecord(project), level: grant.level ?? null, role: role ? { name: role.name } : null }];
          }),
      );
    });

    server.route('GET', '/organization-project-access/roles/:id', ({ session, params }) => {
      const checked = this.detailAdministrator(session);
      if (checked instanceof Response) return checked;
      const role = this.roleIn(checked.organizationId, params.id);
      if (!role) return apiError(404, 'PROJECT_ROLE_NOT_FOUND', 'Role not found');
      const assignments = this.grants
        .filter((grant) => grant.roleId === role.id)
        .flatMap((grant) => {
          const project = this.projectIn(checked.organizationId, grant.projectId);
          if (!project) return [];
          const principal =
            grant.principal.type === 'team'
              ? { type: 'team', id: grant.principal.id, name: this.teams.find((team) => team.id === grant.principal.id)?.name ?? grant.principal.id }
              : { type: 'user', id: grant.principal.id, name: this.world.users.get(grant.principal.id)?.name ?? '', email: this.world.users.get(grant.principal.id)?.email ?? '' };
          return [{ principal, project: this.projectRecord(project) }];
        });
      return json({ role: { id: role.id, name: role.name, permissions: role.permissions }, assignments });
    });
  }

  /** Every project of the organization the user reaches, with each way they reach it. */
  memberAccess(organizationId: string, userId: string) {
    const member = this.world.auth.memberOf(organizationId, userId);
    const teamIds = new Set(this.teams.filter((team) => team.organizationId === organizationId && team.userIds.includes(userId)).map((team) => team.id));
    const projects = [...this.world.projects.projects.values()].filter((project) => project.organizationId === organizationId);
    return projects.flatMap((project) => {
      const sources: Source[] = [];
      if (project.ownerId === userId) sources.push({ via: 'owner', role: null, level: 'admin' });
      if (member && isAdministrator(member)) sources.push({ via: 'org_admin', role: null, level: 'admin' });
      for (const grant of this.grants.filter((candidate) => candidate.projectId === project.id)) {
        const { principal } = grant;
        const role = this.roles.find((candidate) => candidate.id === grant.roleId);
        const granted = { role: role ? { name: role.name } : null, level: grant.level ?? null };
        if (principal.type === 'user' && principal.id === userId) sources.push({ via: 'direct', ...granted });
        if (principal.type === 'team' && teamIds.has(principal.id)) {
          const team = this.teams.find((candidate) => candidate.id === principal.id);
          sources.push({ via: 'team', teamId: principal.id, teamName: team?.name ?? principal.id, ...granted });
        }
      }
      if (project.visibility === 'organization' && member) sources.push({ via: 'organization_visibility', role: null, level: project.organizationAccessLevel ?? 'view' });
      if (sources.length === 0) return [];
      const permissions = new Set<string>();
      let level: AccessLevel = 'view';
      for (const source of sources) {
        if (source.level !== null) {
          for (const permission of permissionsOfLevel(source.level)) permissions.add(permission);
          if (accessLevelRank(source.level) > accessLevelRank(level)) level = source.level;
        }
        const role = this.roles.find((candidate) => candidate.name === source.role?.name && candidate.organizationId === organizationId);
        for (const permission of role?.permissions ?? []) permissions.add(permission);
      }
      return [{ project: this.projectRecord(project), level, permissions: PROJECT_PERMISSIONS.filter((key) => permissions.has(key)), sources }];
    });
  }

  private teamRecord(team: FakeTeam) {
    return { id: team.id, name: team.name, organizationId: team.organizationId };
  }

  private projectRecord(project: FakeProject) {
    return { id: project.id, name: project.name, visibility: project.visibility };
  }

  private projectIn(organizationId: string, projectId: string): FakeProject | undefined {
    const project = this.world.projects.projects.get(projectId);
    return project?.organizationId === organizationId ? project : undefined;
  }

  private roleIn(organizationId: string, roleId: string | undefined): FakeProjectRole | undefined {
    return this.roles.find((role) => role.id === roleId && role.organizationId === organizationId);
  }

  /** The name and permissions of a role write, or the refusal: names unique per organization in any case. */
  private roleFields(organizationId: string, body: string, ownId: string | null): Pick<FakeProjectRole, 'name' | 'permissions'> | Response {
    const fields = readBody(body);
    const name = typeof fields?.name === 'string' ? fields.name.trim() : '';
    if (name === '' || name.length > PROJECT_ROLE_NAME_MAX) return apiError(400, 'PROJECT_ROLE_NAME_INVALID', 'Invalid role name', { max: PROJECT_ROLE_NAME_MAX });
    const permissions = fields?.permissions;
    if (!Array.isArray(permissions) || !permissions.every(isProjectPermission) || !permissions.includes(PROJECT_READ_PERMISSION)) {
      return apiError(400, 'PROJECT_ROLE_PERMISSIONS_INVALID', 'Invalid permissions');
    }
    const taken = this.roles.some((role) => role.organizationId === organizationId && role.id !== ownId && role.name.toLowerCase() === name.toLowerCase());
    if (taken) return apiError(409, 'PROJECT_ROLE_NAME_TAKEN', 'Role name taken');
    return { name, permissions: PROJECT_PERMISSIONS.filter((key) => (permissions as string[]).includes(key)) };
  }

  private member(session: FakeSession | null, organizationId: string | null): FakeMember | Response {
    if (!session) return apiError(401, 'UNAUTHORIZED', 'Not signed in');
    const id = organizationId ?? session.activeOrganizationId;
    const member = id ? this.world.auth.memberOf(id, session.userId) : undefined;
    return member ?? apiError(403, 'USER_IS_NOT_A_MEMBER_OF_THE_ORGANIZATION', 'You are not a member of this organization');
  }

  private roleAdministrator(session: FakeSession | null): FakeMember | Response {
    const member = this.member(session, null);
    if (member instanceof Response) return member;
    if (!this.world.auth.customRolesEnabled.has(member.organizationId)) return apiError(403, 'CUSTOM_ROLES_DISABLED', 'Custom roles are disabled');
    if (!isAdministrator(member)) return apiError(403, 'PROJECT_ROLE_ADMIN_REQUIRED', 'Only administrators manage roles');
    return member;
  }

  private detailAdministrator(session: FakeSession | null): FakeMember | Response {
    const member = this.member(session, null);
    if (member instanceof Response) return member;
    if (!isAdministrator(member)) return apiError(403, 'PROJECT_ACCESS_DETAIL_ADMIN_REQUIRED', 'Only administrators read access details');
    return member;
  }
}
