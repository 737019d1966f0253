// The fake server's project clones and project assets. A clone start makes the new project at
// once (with the same clone key, the same one again) in the phase the test chose; the test moves
// each clone along (`advance`, `fail`, `complete`) and every change is announced as
// "project-clones" on the organization-wide invalidation stream. Assets are listed page by page.
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type RouteContext } from './fakeServerKit';
import type { FakeProjects } from './projects';
import type { WorkspaceEventHub } from './workspaceEvents';

type CloneServer = FakeServer & { readonly projects: FakeProjects; readonly workspaceEvents: WorkspaceEventHub };

export interface FakeCloneStatus {
  phase: string;
  stage: 'automations' | 'apps' | 'data' | null;
  automations: { done: number; total: number };
  apps: { done: number; total: number };
  datasets: { done: number; total: number };
  inputs: { automationId: string; nodeId: string; name: string; done: number; total: number }[];
  issues: { automationId: string; automationName: string; inputName: string; message: string; failedFiles: number }[];
  editable: boolean;
  error: { stage: string | null; message: string; retryable: boolean } | null;
}

export interface FakeAsset {
  id: string;
  path: string;
  name: string;
  contentType: string;
  bytes: number;
  etag: string;
}

function startingStatus(phase: string): FakeCloneStatus {
  const none = { done: 0, total: 0 };
  return { phase, stage: null, automations: none, apps: none, datasets: none, inputs: [], issues: [], editable: phase === 'complete', error: null };
}

export class FakeProjectClones implements FakeServerArea {
  /** The clone status of each project made by a clone. */
  readonly statuses = new Map<string, FakeCloneStatus>();
  /** The new project of each clone key. */
  readonly byKey = new Map<string, string>();
  /** The phase a new clone is answered with. */
  startPhase = 'materializing';
  /** Each project's assets, in order. */
  readonly assets = new Map<string, FakeAsset[]>();
  private server: CloneServer | null = null;
  private nextNumber = 1;

  private get world(): CloneServer {
    if (!this.server) throw new Error('The project clones area is not installed');
    return this.server;
  }

  /** Changes the clone's status and announces it. */
  update(projectId: string, changes: Partial<FakeCloneStatus>): FakeCloneStatus {
    const status = { ...(this.statuses.get(projectId) ?? startingStatus('materializing')), ...changes };
    this.statuses.set(projectId, status);
    const project = this.world.projects.projects.get(projectId);
    if (project) project.clone = { phase: status.phase, issues: status.issues.length };
    this.world.workspaceEvents.announce('project-clones');
    return status;
  }

  /** Moves the clone to "filling" with the inputs loading. */
  advance(projectId: string, changes: Partial<FakeCloneStatus> = {}): FakeCloneStatus {
    return this.update(projectId, { phase: 'filling', stage: 'data', editable: false, ...changes });
  }

  fail(projectId: string, message = 'The source data could not be read', retryable = true): FakeCloneStatus {
    return this.update(projectId, { phase: 'failed', error: { stage: 'data', message, retryable } });
  }

  complete(projectId: string, issues: FakeCloneStatus['issues'] = []): FakeCloneStatus {
    return this.update(projectId, { phase: 'complete', stage: null, editable: true, issues, error: null });
  }

  install(server: FakeServer): void {
    this.server = server as CloneServer;
    const world = this.server;
    const projectOf = (context: RouteContext) => {
      const session = context.session;
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const project = world.projects.projects.get(context.params.projectId ?? '');
      if (!project || project.organizationId !== session.activeOrganizationId) return apiError(404, 'PROJECT_NOT_FOUND', 'No such project');
      return { session, project };
    };

    server.route('POST', '/projects/:projectId/clone', (context) => {
      const found = projectOf(context);
      if (found instanceof Response) return found;
      const key = readBody(context.body)?.cloneKey;
      const known = typeof key === 'string' ? this.byKey.get(key) : undefined;
      const existing = known === undefined ? undefined : world.projects.projects.get(known);
      const clone =
        existing ??
        world.projects.add({
          ...found.project,
          id: `${found.project.id}-copy-${String(this.nextNumber++)}`,
          name: `${found.project.name} (copy)`,
          ownerId: found.session.userId,
          canManageAccess: true,
          clone: { phase: this.startPhase, issues: 0 },
        });
      if (typeof key === 'string') this.byKey.set(key, clone.id);
      if (!existing) this.statuses.set(clone.id, startingStatus(this.startPhase));
      return json({ projectId: clone.id, name: clone.name, phase: this.statuses.get(clone.id)?.phase ?? this.startPhase });
    });

    server.route('GET', '/projects/:projectId/clone-status', (context) => {
      const found = projectOf(context);
      if (found instanceof Response) return found;
      const status = this.statuses.get(found.project.id);
      return status ? json(status) : apiError(404, 'CLONE_NOT_FOUND', 'No clone');
    });

    server.route('POST', '/projects/:projectId/clone/retry', (context) => {
      const found = projectOf(context);
      if (found instanceof Response) return found;
      if (!this.statuses.has(found.project.id)) return apiError(404, 'CLONE_NOT_FOUND', 'No clone');
      return json(this.update(found.project.id, { phase: 'materializing', stage: null, error: null, issues: [] }));
    });

    server.route('POST', '/projects/:projectId/clone/discard', (context) => {
      const found = projectOf(context);
      if (found instanceof Response) return found;
      this.statuses.delete(found.project.id);
      world.projects.projects.delete(found.project.id);
      return new Response(null, { status: 204 });
    });

    server.route('GET', '/projects/:projectId/assets', (context) => {
      const found = projectOf(context);
      if (found instanceof Response) return found;
      const all = this.assets.get(found.project.id) ?? [];
      const limit = Number(context.url.searchParams.get('limit') ?? '60') || 60;
      const start = Number(context.url.searchParams.get('cursor') ?? '0') || 0;
      const items = all.slice(start, start + limit);
      const next = start + limit < all.length ? String(start + limit) : null;
      return json({ items, nextCursor: next });
    });
  }

  /** Adds images to the project's assets. */
  addAssets(projectId: string, paths: readonly string[]): void {
    const list = this.assets.get(projectId) ?? [];
    for (const path of paths) {
      const id = `asset-${String(this.nextNumber++)}`;
      list.push({ id, path, name: path.split('/').pop() ?? path, contentType: 'image/png', bytes: 1024, etag: `"${id}"` });
    }
    this.assets.set(projectId, list);
  }
}
