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
  /** The image's bytes; a small drawn square when the test gave none. */
  content?: Uint8Array;
  uploaderId?: string;
}

/** What an asset request carried, for tests that check the session went with it. */
export interface FakeAssetRequest {
  method: string;
  path: string;
  authorization: string | null;
}

const ASSET_TYPES: Readonly<Record<string, string>> = { png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg', webp: 'image/webp', gif: 'image/gif' };

/** A 16×16 PNG in one colour, the picture of a seeded asset. */
const SEEDED_PICTURE = Uint8Array.from(
  atob('iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGNwyztBEmIY1TCqYfhqAACDG3wQPyQlZgAAAABJRU5ErkJggg=='),
  (character) => character.charCodeAt(0),
);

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
  /** Every asset request, in order. */
  readonly assetRequests: FakeAssetRequest[] = [];
  /** Asset uploads larger than this are refused with 413. */
  maxAssetBytes = 5 * 1024 * 1024;
  /** Names whose upload is refused with 400 and this message. */
  readonly invalidAssetNames = new Map<string, string>();
  /** Projects where only the uploader may delete an asset (others get 403). */
  readonly uploaderOnlyProjects = new Set<string>();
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

    const noteAsset = (context: RouteContext) =>
      this.assetRequests.push({ method: context.request.method, path: context.path, authorization: context.request.headers.get('Authorization') });

    server.route('GET', '/projects/:projectId/assets', (context) => {
      noteAsset(context);
      const found = projectOf(context);
      if (found instanceof Response) return found;
      const all = this.assets.get(found.project.id) ?? [];
      const limit = Number(context.url.searchParams.get('limit') ?? '60') || 60;
      const start = Number(context.url.searchParams.get('cursor') ?? '0') || 0;
      const items = all.slice(start, start + limit).map(assetRecord);
      const next = start + limit < all.length ? String(start + limit) : null;
      return json({ items, nextCursor: next });
    });

    server.route(
      'POST',
      '/projects/:projectId/assets',
      async (context) => {
        noteAsset(context);
        const found = projectOf(context);
        if (found instanceof Response) return found;
        let file: FormDataEntryValue | null = null;
        try {
          file = (await context.request.formData()).get('file');
        } catch {
          return json({ message: 'A multipart form with a file is expected.' }, { status: 400 });
        }
        if (file === null || typeof file === 'string') return json({ message: 'A multipart form with a file is expected.' }, { status: 400 });
        const refusal = this.invalidAssetNames.get(file.name);
        if (refusal !== undefined) return json({ message: refusal }, { status: 400 });
        const extension = file.name.includes('.') ? (file.name.split('.').pop() ?? '').toLowerCase() : '';
        const contentType = ASSET_TYPES[extension];
        if (contentType === undefined) return json({ message: 'Unsupported' }, { status: 415 });
        if (file.size > this.maxAssetBytes) return json({ message: 'Too large' }, { status: 413 });
        const list = this.assets.get(found.project.id) ?? [];
        const path = context.url.searchParams.get('path') ?? `assets/${file.name}`;
        const existing = list.find((asset) => asset.path === path);
        const replace = context.url.searchParams.get('replace') === 'true';
        if (existing && !replace) return json({ message: 'Exists' }, { status: 409 });
        const content = new Uint8Array(await file.arrayBuffer());
        const number = this.nextNumber++;
        const asset: FakeAsset = existing ?? { id: `asset-${String(number)}`, path, name: file.name, contentType, bytes: 0, etag: '' };
        Object.assign(asset, { contentType, bytes: file.size, content, etag: `"etag-${String(number)}-${asset.id}"`, uploaderId: found.session.userId });
        if (!existing) list.push(asset);
        this.assets.set(found.project.id, list);
        return json(assetRecord(asset), { status: 201 });
      },
      { rawBody: true },
    );

    server.route('DELETE', '/projects/:projectId/assets/:assetId', (context) => {
      noteAsset(context);
      const found = projectOf(context);
      if (found instanceof Response) return found;
      const list = this.assets.get(found.project.id) ?? [];
      const asset = list.find((item) => item.id === context.params.assetId);
      if (!asset) return json({ message: 'Not found' }, { status: 404 });
      if (this.uploaderOnlyProjects.has(found.project.id) && asset.uploaderId !== found.session.userId) return json({ message: 'Forbidden' }, { status: 403 });
      this.assets.set(found.project.id, list.filter((item) => item !== asset));
      return new Response(null, { status: 204 });
    });

    server.route('GET', '/projects/:projectId/assets/:assetId/content', (context) => {
      noteAsset(context);
      const found = projectOf(context);
      if (found instanceof Response) return found;
      const asset = (this.assets.get(found.project.id) ?? []).find((item) => item.id === context.params.assetId);
      if (!asset) return json({ message: 'Not found' }, { status: 404 });
      const content = asset.content ?? SEEDED_PICTURE;
      return new Response(new Uint8Array(content), { headers: { 'Content-Type': asset.content ? asset.contentType : 'image/png', ETag: asset.etag, 'X-Content-Type-Options': 'nosniff' } });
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

function assetRecord(asset: FakeAsset): Omit<FakeAsset, 'content' | 'uploaderId'> {
  return { id: asset.id, path: asset.path, name: asset.name, contentType: asset.contentType, bytes: asset.bytes, etag: asset.etag };
}
