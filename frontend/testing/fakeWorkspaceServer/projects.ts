// The fake server's projects: one store of every organization's projects with the fields the
// project record carries (its inventory counts taken from the areas that hold the inventory, unless
// the test sets them), the archived ones, each user's pins, and the "projects" calls with the
// server's validation codes. The signed-in area's look-up of a project's organization reads the
// same store. What the signed-in user may do in a project (`myLevel`, `myPermissions`,
// `canManageAccess`) is whatever the test sets on it.
import type { FakeDocuments } from './documents';
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type FakeSession, type RouteContext } from './fakeServerKit';
import type { FakeProjectApps } from './projectApps';
import type { FakeProjectAutomations } from './projectAutomations';

export interface FakeProjectAppearance {
  type: string;
  value: string;
  color: string;
}

export interface FakeProject {
  id: string;
  name: string;
  description: string | null;
  ownerId: string;
  ownerName?: string;
  organizationId: string;
  visibility: 'private' | 'organization';
  organizationAccessLevel?: 'view' | 'operate' | 'edit';
  createdAt: string;
  appearance: FakeProjectAppearance | null;
  canManageAccess?: boolean;
  accessSources?: { kind: string; name?: string }[];
  accessMemberCount?: number;
  automationCount?: number;
  appCount?: number;
  parameterTableCount?: number;
  documentCount?: number;
  myPermissions?: string[];
  myLevel?: string;
  clone?: { phase: string; issues: number };
  archived: boolean;
}

export const FAKE_PROJECT_NAME_MAX_LENGTH = 200;
export const FAKE_PROJECT_DESCRIPTION_MAX_LENGTH = 500;

type Checked<Value> = { value: Value } | { error: Response };

function checkName(value: unknown): Checked<string> {
  if (typeof value !== 'string' || value.trim() === '') return { error: apiError(400, 'PROJECT_NAME_REQUIRED', 'A project needs a name') };
  if (/[\r\n\u2028\u2029]/.test(value)) return { error: apiError(400, 'PROJECT_NAME_MULTILINE', 'The name must be one line') };
  const name = value.trim();
  if (name.length > FAKE_PROJECT_NAME_MAX_LENGTH) {
    return { error: apiError(400, 'PROJECT_NAME_TOO_LONG', 'The name is too long', { max: FAKE_PROJECT_NAME_MAX_LENGTH }) };
  }
  return { value: name };
}

function checkDescription(value: unknown): Checked<string | null> {
  if (value === null || value === undefined) return { value: null };
  if (typeof value !== 'string') return { error: apiError(400, 'PROJECT_DESCRIPTION_NOT_TEXT', 'The description must be text') };
  if (value.length > FAKE_PROJECT_DESCRIPTION_MAX_LENGTH) {
    return { error: apiError(400, 'PROJECT_DESCRIPTION_TOO_LONG', 'The description is too long', { max: FAKE_PROJECT_DESCRIPTION_MAX_LENGTH }) };
  }
  const description = value.trim();
  return { value: description === '' ? null : description };
}

function readAppearance(value: unknown): FakeProjectAppearance | null {
  if (typeof value !== 'object' || value === null) return null;
  const { type, value: iconValue, color } = value as Record<string, unknown>;
  return typeof type === 'string' && typeof iconValue === 'string' ? { type, value: iconValue, color: typeof color === 'string' ? color : 'default' } : null;
}

/** The areas that hold a project's inventory, which a project record counts. */
type InventoryServer = FakeServer & {
  readonly projectAutomations: FakeProjectAutomations;
  readonly projectApps: FakeProjectApps;
  readonly documents: FakeDocuments;
};

export class FakeProjects implements FakeServerArea {
  /** Every organization's projects by id, archived ones included. */
  readonly projects = new Map<string, FakeProject>();
  /** When each user pinned each project: user id → project id → time. */
  readonly pins = new Map<string, Map<string, string>>();
  /** When set, a project's creation is answered 201 with this text in place of the project's record. */
  creationAnswerText: string | null = null;
  /**
   * Whether a project's record carries the inventory counts the test did not set, counted from the
   * records the other areas hold at the time; when false it carries only those the test set.
   */
  carriesInventoryCounts = true;
  private server: InventoryServer | null = null;
  private nextNumber = 1;
  private clock = Date.parse('2025-01-06T09:00:00.000Z');

  /** A later time on every call, so that projects made one after another have distinct creation times. */
  private now(): string {
    this.clock += 60_000;
    return new Date(this.clock).toISOString();
  }

  /** Adds a project owned by the organization; the fields not given take defaults. */
  add(fields: Pick<FakeProject, 'organizationId'> & Partial<FakeProject>): FakeProject {
    const id = fields.id ?? `project-${String(this.nextNumber++)}`;
    const project: FakeProject = {
      id,
      name: `Project ${id}`,
      description: null,
      ownerId: '',
      visibility: 'private',
      createdAt: this.now(),
      appearance: null,
      archived: false,
      ...fields,
    };
    this.projects.set(id, project);
    return project;
  }

  /** The project as the signed-in user sees it. */
  recordFor(project: FakeProject, userId: string): Record<string, unknown> {
    const record: Record<string, unknown> = { ...this.inventoryCounts(project), ...project, pinnedAt: this.pins.get(userId)?.get(project.id) ?? null };
    delete record.archived;
    return record;
  }

  /** How many automations, Apps, published parameter tables and documents the project holds. */
  private inventoryCounts(project: FakeProject): Partial<FakeProject> {
    const server = this.server;
    if (server === null || !this.carriesInventoryCounts) return {};
    return {
      automationCount: server.projectAutomations.automationsByProject.get(project.id)?.length ?? 0,
      appCount: server.projectApps.appsByProject.get(project.id)?.length ?? 0,
      parameterTableCount: server.projectApps.parameterTables.filter((table) => table.projectId === project.id && !table.draft).length,
      documentCount: server.documents.documentsOf(project.id).length,
    };
  }

  /** Projects of the organization, newest first. */
  listOf(organizationId: string, archived: boolean): FakeProject[] {
    return [...this.projects.values()]
      .filter((project) => project.organizationId === organizationId && project.archived === archived)
      .sort((first, second) => second.createdAt.localeCompare(first.createdAt));
  }

  install(server: InventoryServer): void {
    this.server = server;
    type Context = RouteContext;
    const signedIn = (context: Context): FakeSession | Response => context.session ?? apiError(401, 'UNAUTHORIZED', 'Sign in first');
    /** The project of the route in the session's organization, or the answer that refuses. */
    const projectOf = (context: Context): { session: FakeSession; project: FakeProject } | Response => {
      const session = signedIn(context);
      if (session instanceof Response) return session;
      const project = this.projects.get(context.params.projectId ?? '');
      if (!project || project.organizationId !== session.activeOrganizationId) return apiError(404, 'PROJECT_NOT_FOUND', 'No such project');
      return { session, project };
    };
    const manageable = (context: Context) => {
      const found = projectOf(context);
      if (found instanceof Response) return found;
      if (found.project.canManageAccess === false) return apiError(403, 'PROJECT_ADMIN_FORBIDDEN', 'Only an administrator can do this');
      return found;
    };

    server.route('GET', '/me/organizations/for-project/:projectId', ({ session, params }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const project = this.projects.get(params.projectId ?? '');
      const organization = project ? server.organizations.get(project.organizationId) : undefined;
      return organization ? json({ id: organization.id, name: organization.name, slug: organization.slug }) : apiError(404, 'NOT_FOUND', 'No such project');
    });

    server.route('GET', '/projects', (context) => {
      const session = signedIn(context);
      if (session instanceof Response) return session;
      if (session.activeOrganizationId === null) return json([]);
      const archived = context.url.searchParams.get('archived') === 'true';
      return json(this.listOf(session.activeOrganizationId, archived).map((project) => this.recordFor(project, session.userId)));
    });

    server.route('POST', '/projects', (context) => {
      const session = signedIn(context);
      if (session instanceof Response) return session;
      if (session.activeOrganizationId === null) return apiError(400, 'PROJECT_WITHOUT_ORGANIZATION', 'Choose an organization first');
      const body = readBody(context.body) ?? {};
      const name = checkName(body.name);
      if ('error' in name) return name.error;
      const description = checkDescription(body.description);
      if ('error' in description) return description.error;
      const owner = server.users.get(session.userId);
      const project = this.add({
        organizationId: session.activeOrganizationId,
        name: name.value,
        description: description.value,
        appearance: readAppearance(body.appearance),
        ownerId: session.userId,
        ownerName: owner?.name ?? '',
        canManageAccess: true,
        myLevel: 'admin',
        accessSources: [{ kind: 'owner' }],
        accessMemberCount: 1,
      });
      if (this.creationAnswerText !== null) return new Response(this.creationAnswerText, { status: 201, headers: { 'content-type': 'text/plain' } });
      return json(this.recordFor(project, session.userId), { status: 201 });
    });

    server.route('GET', '/projects/:projectId', (context) => {
      const found = projectOf(context);
      return found instanceof Response ? found : json(this.recordFor(found.project, found.session.userId));
    });

    server.route('PATCH', '/projects/:projectId', (context) => {
      const found = manageable(context);
      if (found instanceof Response) return found;
      const body = readBody(context.body) ?? {};
      if (!('name' in body) && !('description' in body) && !('appearance' in body)) {
        return apiError(400, 'PROJECT_EDIT_EMPTY', 'Nothing to change');
      }
      const changes: Partial<FakeProject> = {};
      if ('name' in body) {
        const name = checkName(body.name);
        if ('error' in name) return name.error;
        changes.name = name.value;
      }
      if ('description' in body) {
        const description = checkDescription(body.description);
        if ('error' in description) return description.error;
        changes.description = description.value;
      }
      if ('appearance' in body) changes.appearance = readAppearance(body.appearance);
      Object.assign(found.project, changes);
      return json(this.recordFor(found.project, found.session.userId));
    });

    const setArchived = (archived: boolean) => (context: Context) => {
      const found = manageable(context);
      if (found instanceof Response) return found;
      found.project.archived = archived;
      return new Response(null, { status: 204 });
    };
    server.route('PUT', '/projects/:projectId/archive', setArchived(true));
    server.route('DELETE', '/projects/:projectId/archive', setArchived(false));

    const setPinned = (pinned: boolean) => (context: Context) => {
      const found = projectOf(context);
      if (found instanceof Response) return found;
      const pins = this.pins.get(found.session.userId) ?? new Map<string, string>();
      this.pins.set(found.session.userId, pins);
      if (pinned) pins.set(found.project.id, pins.get(found.project.id) ?? this.now());
      else pins.delete(found.project.id);
      return new Response(null, { status: 204 });
    };
    server.route('PUT', '/projects/:projectId/pin', setPinned(true));
    server.route('DELETE', '/projects/:projectId/pin', setPinned(false));
  }
}
