// The sharing of one project on the fake server: its access list (the owner and the grants of the
// project access model, each person's other sources of access), the people and teams a search
// finds, the custom roles offered, visibility and the organization's level, grants to people and
// teams with a level or a role, and the history of each change. Lists page by cursor. Writes are
// checked as the server checks them: a manager only, a level or a role (not both), a known role,
// a member or team of the project's organization, and never the caller's own access.
import { ACCESS_LEVELS, ORGANIZATION_ACCESS_LEVELS, isAccessLevel, type AccessLevel } from '../../platform/access/accessVocabulary';
import type { FakeAuthService } from './auth';
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type RouteContext } from './fakeServerKit';
import { isAdministrator } from './organizationAdmin';
import type { FakeGrant, FakeProjectAccess } from './projectAccess';
import type { FakeProject, FakeProjects } from './projects';

type SharingServer = FakeServer & { readonly auth: FakeAuthService; readonly projects: FakeProjects; readonly projectAccess: FakeProjectAccess };

export interface FakeAccessHistoryEvent {
  id: string;
  projectId: string;
  eventType: string;
  subjectType: string;
  subjectLabel: string | null;
  levelBefore: string | null;
  levelAfter: string | null;
  roleBefore: string | null;
  roleAfter: string | null;
  reason: string | null;
  permission: string | null;
  details: { affectedGrantCount?: number };
  actorEmail: string | null;
  createdAt: string;
  source: string;
}

const DEFAULT_PAGE_SIZE = 25;

/** The page of a list that starts at the cursor ("<index>"), with the cursor of the next page. */
function pageOf<Item>(items: readonly Item[], cursor: string | null, limit: number): { items: Item[]; nextCursor: string | null } {
  const start = cursor === null ? 0 : Number.parseInt(cursor, 10) || 0;
  const end = start + limit;
  return { items: items.slice(start, end), nextCursor: end < items.length ? String(end) : null };
}

function limitOf(context: RouteContext): number {
  const limit = Number.parseInt(context.url.searchParams.get('limit') ?? '', 10);
  return Number.isInteger(limit) && limit > 0 ? Math.min(limit, 100) : DEFAULT_PAGE_SIZE;
}

export class FakeProjectSharing implements FakeServerArea {
  private server: SharingServer | null = null;
  private nextNumber = 1;
  private clock = Date.parse('2026-03-02T09:00:00.000Z');
  readonly history: FakeAccessHistoryEvent[] = [];
  /** The page size of the access list, whatever the client asks (a test's way to make pages). */
  accessPageSize: number | null = null;

  private get world(): SharingServer {
    if (!this.server) throw new Error('The project sharing area is not installed');
    return this.server;
  }

  /** Adds an event to a project's history; the newest is listed first. */
  addHistoryEvent(projectId: string, fields: Partial<FakeAccessHistoryEvent> & Pick<FakeAccessHistoryEvent, 'eventType'>): FakeAccessHistoryEvent {
    this.clock += 60_000;
    const event: FakeAccessHistoryEvent = {
      id: `access-event-${String(this.nextNumber++)}`,
      projectId,
      subjectType: 'user',
      subjectLabel: null,
      levelBefore: null,
      levelAfter: null,
      roleBefore: null,
      roleAfter: null,
      reason: null,
      permission: null,
      details: {},
      actorEmail: null,
      createdAt: new Date(this.clock).toISOString(),
      source: 'ui',
      ...fields,
    };
    this.history.push(event);
    return event;
  }

  historyOf(projectId: string): FakeAccessHistoryEvent[] {
    return this.history.filter((event) => event.projectId === projectId).reverse();
  }

  grantsOf(projectId: string): FakeGrant[] {
    return this.world.projectAccess.grants.filter((grant) => grant.projectId === projectId);
  }

  install(server: FakeServer): void {
    this.server = server as SharingServer;
    const world = this.server;

    /** The project of the route in the caller's organization, and the caller's e-mail. */
    const projectOf = (context: RouteContext): { project: FakeProject; actorEmail: string | null; userId: string } | Response => {
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const project = world.projects.projects.get(context.params.projectId ?? '');
      if (!project || project.organizationId !== context.session.activeOrganizationId) return apiError(404, 'PROJECT_NOT_FOUND', 'No such project');
      return { project, actorEmail: world.users.get(context.session.userId)?.email ?? null, userId: context.session.userId };
    };
    const manageable = (context: RouteContext) => {
      const found = projectOf(context);
      if (found instanceof Response) return found;
      if (found.project.canManageAccess === false) return apiError(403, 'PROJECT_ADMIN_FORBIDDEN', 'Only the owner or an administrator can manage this project');
      return found;
    };

    server.route('GET', '/projects/:projectId/access', (context) => {
      const found = manageable(context);
      if (found instanceof Response) return found;
      const { project } = found;
      const owner = world.users.get(project.ownerId);
      const items = this.grantsOf(project.id).map((grant) => this.grantRecord(project, grant));
      const page = pageOf(items, context.url.searchParams.get('cursor'), this.accessPageSize ?? limitOf(context));
      return json({ owner: { name: owner?.name ?? project.ownerName ?? '', email: owner?.email ?? '' }, ...page });
    });

    server.route('GET', '/projects/:projectId/access/candidates', (context) => {
      const found = manageable(context);
      if (found instanceof Response) return found;
      const query = (context.url.searchParams.get('q') ?? '').trim().toLowerCase();
      const organizationId = found.project.organizationId;
      const people = world.auth.members
        .filter((member) => member.organizationId === organizationId)
        .flatMap((member) => {
          const user = world.users.get(member.userId);
          return user ? [{ kind: 'person', id: user.id, name: user.name, email: user.email }] : [];
        });
      const teams = world.projectAccess.teams
        .filter((team) => team.organizationId === organizationId)
        .map((team) => ({ kind: 'team', id: team.id, name: team.name, memberCount: team.userIds.length }));
      const matches = [...people, ...teams].filter(
        (candidate) => query !== '' && [candidate.name, 'email' in candidate ? candidate.email : ''].some((text) => text.toLowerCase().includes(query)),
      );
      return json(pageOf(matches, context.url.searchParams.get('cursor'), limitOf(context)));
    });

    server.route('GET', '/projects/:projectId/access/roles', (context) => {
      const found = manageable(context);
      if (found instanceof Response) return found;
      const organizationId = found.project.organizationId;
      if (!world.auth.customRolesEnabled.has(organizationId)) return json({ items: [] });
      const items = world.projectAccess.roles
        .filter((role) => role.organizationId === organizationId)
        .map((role) => ({ id: role.id, name: role.name, permissions: role.permissions }));
      return json({ items });
    });

    server.route('GET', '/projects/:projectId/access/history', (context) => {
      const found = manageable(context);
      if (found instanceof Response) return found;
      const items = this.historyOf(found.project.id).map((event) => Object.fromEntries(Object.entries(event).filter(([key]) => key !== 'projectId')));
      return json(pageOf(items, context.url.searchParams.get('cursor'), limitOf(context)));
    });

    server.route('PATCH', '/projects/:projectId/visibility', (context) => {
      const found = manageable(context);
      if (found instanceof Response) return found;
      const { project, actorEmail } = found;
      const body = readBody(context.body) ?? {};
      if ('visibility' in body) {
        if (body.visibility !== 'private' && body.visibility !== 'organization') return apiError(400, 'PROJECT_INVALID_VISIBILITY', 'Invalid visibility');
        if (body.visibility !== project.visibility) {
          this.addHistoryEvent(project.id, {
            eventType: 'organization_level_changed',
            subjectType: 'organization',
            reason: `visibility:${project.visibility}->${body.visibility}`,
            actorEmail,
          });
          project.visibility = body.visibility;
        }
        return new Response(null, { status: 204 });
      }
      const level = body.organizationAccessLevel;
      if (!(ORGANIZATION_ACCESS_LEVELS as readonly unknown[]).includes(level)) {
        return apiError(400, 'PROJECT_INVALID_ORGANIZATION_ACCESS_LEVEL', 'Invalid organization access level');
      }
      this.addHistoryEvent(project.id, {
        eventType: 'organization_level_changed',
        subjectType: 'organization',
        levelBefore: project.organizationAccessLevel ?? 'view',
        levelAfter: level as string,
        actorEmail,
      });
      project.organizationAccessLevel = level as FakeProject['organizationAccessLevel'];
      return new Response(null, { status: 204 });
    });

    for (const kind of ['members', 'teams'] as const) {
      const principalType = kind === 'members' ? 'user' : 'team';
      const idField = kind === 'members' ? 'userId' : 'teamId';

      server.route('POST', `/projects/:projectId/${kind}`, (context) => {
        const found = manageable(context);
        if (found instanceof Response) return found;
        const body = readBody(context.body) ?? {};
        const requested = body[idField];
        const targetId = typeof requested === 'string' ? requested : '';
        const target = this.checkTarget(found.project, principalType, targetId, found.userId);
        if (target instanceof Response) return target;
        const choice = this.checkChoice(found.project, body);
        if (choice instanceof Response) return choice;
        const existing = this.grantsOf(found.project.id).find((grant) => grant.principal.type === principalType && grant.principal.id === targetId);
        if (existing) {
          this.changeGrant(found.project, existing, choice, found.actorEmail, target.label);
        } else {
          world.projectAccess.grant({ projectId: found.project.id, principal: { type: principalType, id: targetId }, ...choice });
          this.addHistoryEvent(found.project.id, {
            eventType: 'grant_added',
            subjectType: principalType,
            subjectLabel: target.label,
            levelAfter: choice.level ?? null,
            roleAfter: this.roleName(choice.roleId),
            actorEmail: found.actorEmail,
          });
        }
        return json({ ok: true }, { status: 201 });
      });

      server.route('PATCH', `/projects/:projectId/${kind}/:targetId`, (context) => {
        const found = manageable(context);
        if (found instanceof Response) return found;
        const grant = this.grantsOf(found.project.id).find((entry) => entry.principal.type === principalType && entry.principal.id === context.params.targetId);
        if (!grant) return apiError(400, 'INVALID_ACCESS_TARGET', 'No such grant');
        if (principalType === 'user' && grant.principal.id === found.userId) return apiError(403, 'PROJECT_ACCESS_EXCEEDS_GRANTOR', 'Not your own access');
        const choice = this.checkChoice(found.project, readBody(context.body) ?? {});
        if (choice instanceof Response) return choice;
        this.changeGrant(found.project, grant, choice, found.actorEmail, this.labelOf(grant));
        return new Response(null, { status: 204 });
      });

      server.route('DELETE', `/projects/:projectId/${kind}/:targetId`, (context) => {
        const found = manageable(context);
        if (found instanceof Response) return found;
        const grants = world.projectAccess.grants;
        const grant = grants.find(
          (entry) => entry.projectId === found.project.id && entry.principal.type === principalType && entry.principal.id === context.params.targetId,
        );
        if (!grant) return apiError(400, 'INVALID_ACCESS_TARGET', 'No such grant');
        if (principalType === 'user' && grant.principal.id === found.userId) return apiError(403, 'PROJECT_ACCESS_EXCEEDS_GRANTOR', 'Not your own access');
        grants.splice(grants.indexOf(grant), 1);
        this.addHistoryEvent(found.project.id, {
          eventType: 'grant_revoked',
          subjectType: principalType,
          subjectLabel: this.labelOf(grant),
          levelBefore: grant.level ?? null,
          roleBefore: this.roleName(grant.roleId),
          actorEmail: found.actorEmail,
        });
        return new Response(null, { status: 204 });
      });
    }
  }

  private roleName(roleId: string | undefined): string | null {
    return roleId === undefined ? null : (this.world.projectAccess.roles.find((role) => role.id === roleId)?.name ?? roleId);
  }

  private labelOf(grant: FakeGrant): string {
    if (grant.principal.type === 'team') return this.world.projectAccess.teams.find((team) => team.id === grant.principal.id)?.name ?? grant.principal.id;
    const user = this.world.users.get(grant.principal.id);
    return user?.email ?? grant.principal.id;
  }

  private changeGrant(project: FakeProject, grant: FakeGrant, choice: { level?: AccessLevel; roleId?: string }, actorEmail: string | null, label: string): void {
    const before = { level: grant.level ?? null, role: this.roleName(grant.roleId) };
    delete grant.level;
    delete grant.roleId;
    Object.assign(grant, choice);
    this.addHistoryEvent(project.id, {
      eventType: 'level_changed',
      subjectType: grant.principal.type,
      subjectLabel: label,
      levelBefore: before.level,
      roleBefore: before.role,
      levelAfter: choice.level ?? null,
      roleAfter: this.roleName(choice.roleId),
      actorEmail,
    });
  }

  /** The person or team a grant names, when it is one of the project's organization and not the caller. */
  private checkTarget(project: FakeProject, type: 'user' | 'team', id: string, callerId: string): { label: string } | Response {
    if (type === 'team') {
      const team = this.world.projectAccess.teams.find((candidate) => candidate.id === id && candidate.organizationId === project.organizationId);
      return team ? { label: team.name } : apiError(400, 'INVALID_TEAM_SELECTION', 'Select a valid Team');
    }
    if (id === callerId) return apiError(403, 'PROJECT_ACCESS_EXCEEDS_GRANTOR', 'Not your own access');
    const member = this.world.auth.memberOf(project.organizationId, id);
    const user = this.world.users.get(id);
    return member && user ? { label: user.email } : apiError(400, 'INVALID_ACCESS_TARGET', 'Select a valid person or Team');
  }

  /** A level or a role of the organization, never both. */
  private checkChoice(project: FakeProject, body: Record<string, unknown>): { level?: AccessLevel; roleId?: string } | Response {
    const hasLevel = body.level !== undefined;
    const hasRole = body.roleId !== undefined;
    if (hasLevel && hasRole) return apiError(400, 'PROJECT_ACCESS_LEVEL_AND_ROLE', 'Choose a level or a role, not both');
    if (hasRole) {
      const role = this.world.projectAccess.roles.find((candidate) => candidate.id === body.roleId && candidate.organizationId === project.organizationId);
      if (!role || !this.world.auth.customRolesEnabled.has(project.organizationId)) return apiError(400, 'PROJECT_INVALID_ROLE', 'Choose a valid role');
      return { roleId: role.id };
    }
    if (!isAccessLevel(body.level)) return apiError(400, 'PROJECT_INVALID_ACCESS_LEVEL', `Choose one of ${ACCESS_LEVELS.join(', ')}`);
    return { level: body.level };
  }

  /** A grant as the access list answers it, with the person's other sources of access. */
  private grantRecord(project: FakeProject, grant: FakeGrant) {
    const { world } = this;
    const base = { level: grant.level ?? null, ...(grant.roleId === undefined ? {} : { roleId: grant.roleId }) };
    if (grant.principal.type === 'team') {
      const team = world.projectAccess.teams.find((candidate) => candidate.id === grant.principal.id);
      return { kind: 'team', id: grant.principal.id, name: team?.name ?? grant.principal.id, memberCount: team?.userIds.length ?? 0, remainingSources: [], ...base };
    }
    const userId = grant.principal.id;
    const user = world.users.get(userId);
    const remainingSources: { kind: string; name?: string }[] = [];
    if (project.ownerId === userId) remainingSources.push({ kind: 'owner' });
    if (isAdministrator(world.auth.memberOf(project.organizationId, userId))) remainingSources.push({ kind: 'admin' });
    if (project.visibility === 'organization') remainingSources.push({ kind: 'organization' });
    for (const teamGrant of this.grantsOf(project.id).filter((entry) => entry.principal.type === 'team')) {
      const team = world.projectAccess.teams.find((candidate) => candidate.id === teamGrant.principal.id);
      if (team?.userIds.includes(userId)) remainingSources.push({ kind: 'team', name: team.name });
    }
    return { kind: 'person', id: userId, name: user?.name ?? userId, email: user?.email ?? '', remainingSources, ...base };
  }
}
