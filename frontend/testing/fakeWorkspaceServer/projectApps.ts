// The fake server's Apps and parameter tables of each project: the Apps list, one App's detail with
// its project bindings, the published tables and the drafts in pages of 200 (403 for a project
// whose drafts the test hides), the member's pinned Apps (newest pin first), renaming and, for the
// App's creator, deleting.
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type RouteContext } from './fakeServerKit';

export interface FakeApp {
  id: string;
  /** The declaration id; empty for an App that has none. */
  appId: string;
  name: string;
  createdBy: string;
  status: string;
  description?: string;
  runtime: string;
  /** The projects the App may run in. */
  bindings: { projectId: string; name: string; status: string }[];
}

export interface FakeParameterTable {
  id: string;
  projectId: string;
  name: string;
  slug: string;
  draft: boolean;
}

const DRAFTS_PAGE_SIZE = 200;

export class FakeProjectApps implements FakeServerArea {
  /** Apps by project; one App may be listed in several projects. */
  readonly appsByProject = new Map<string, FakeApp[]>();
  readonly apps = new Map<string, FakeApp>();
  readonly parameterTables: FakeParameterTable[] = [];
  /** Projects whose drafts are refused with 403. */
  readonly hiddenDrafts = new Set<string>();
  /** The pinned App ids of each user, newest pin first. */
  readonly pinnedByUser = new Map<string, string[]>();
  private nextNumber = 1;

  pin(userId: string, appId: string): void {
    this.pinnedByUser.set(userId, [appId, ...(this.pinnedByUser.get(userId) ?? []).filter((id) => id !== appId)]);
  }

  /** Adds an App to the project (bound to it, available) and answers it. */
  addApp(projectId: string, fields: Partial<FakeApp> = {}): FakeApp {
    const number = this.nextNumber++;
    const app: FakeApp = {
      id: `app-${String(number)}`,
      appId: `app-${String(number)}`,
      name: `App ${String(number)}`,
      createdBy: 'user-1',
      status: 'active',
      runtime: 'executable',
      bindings: [{ projectId, name: projectId, status: 'available' }],
      ...fields,
    };
    this.apps.set(app.id, app);
    this.appsByProject.set(projectId, [...(this.appsByProject.get(projectId) ?? []), app]);
    return app;
  }

  addParameterTable(projectId: string, fields: Partial<FakeParameterTable> = {}): FakeParameterTable {
    const number = this.nextNumber++;
    // The server names tables by UUID, as the client requires of a table's surface.
    const id = `00000000-0000-4000-a000-${String(number).padStart(12, '0')}`;
    const table: FakeParameterTable = { id, projectId, name: `Table ${String(number)}`, slug: `table-${String(number)}`, draft: false, ...fields };
    this.parameterTables.push(table);
    return table;
  }

  install(server: FakeServer): void {
    const signedIn = (context: RouteContext): Response | null => (context.session ? null : apiError(401, 'UNAUTHORIZED', 'Sign in first'));
    const tablesOf = (projectId: string, draft: boolean) =>
      this.parameterTables.filter((table) => table.projectId === projectId && table.draft === draft).map(({ id, name, slug }) => ({ id, name, slug }));

    server.route('GET', '/projects/:projectId/apps', (context) => {
      const refused = signedIn(context);
      if (refused) return refused;
      const apps = this.appsByProject.get(context.params.projectId ?? '') ?? [];
      return json(apps.map(summary));
    });
    const summary = ({ id, appId, name, createdBy, status, description }: FakeApp) => ({ id, appId: appId === '' ? null : appId, name, createdBy, status, description });
    const pinRoute = (pinned: boolean) => (context: RouteContext) => {
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const appId = context.params.appId ?? '';
      if (!this.apps.has(appId)) return apiError(404, 'NOT_FOUND', 'No such app');
      const userId = context.session.userId;
      if (pinned) this.pin(userId, appId);
      else this.pinnedByUser.set(userId, (this.pinnedByUser.get(userId) ?? []).filter((id) => id !== appId));
      return new Response(null, { status: 204 });
    };
    server.route('PUT', '/apps/:appId/pin', pinRoute(true));
    server.route('DELETE', '/apps/:appId/pin', pinRoute(false));
    server.route('PATCH', '/apps/:appId', (context) => {
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const app = this.apps.get(context.params.appId ?? '');
      if (!app) return apiError(404, 'NOT_FOUND', 'No such app');
      const name = readBody(context.body)?.name;
      if (typeof name !== 'string' || name.trim() === '') return apiError(400, 'INVALID_NAME', 'The app name cannot be empty.');
      app.name = name.trim();
      return json(summary(app));
    });
    server.route('DELETE', '/apps/:appId', (context) => {
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const app = this.apps.get(context.params.appId ?? '');
      if (!app) return apiError(404, 'NOT_FOUND', 'No such app');
      if (app.createdBy !== context.session.userId) return apiError(403, 'FORBIDDEN', 'Only the creator can delete this app');
      this.apps.delete(app.id);
      for (const [projectId, apps] of this.appsByProject) this.appsByProject.set(projectId, apps.filter((entry) => entry.id !== app.id));
      for (const [userId, ids] of this.pinnedByUser) this.pinnedByUser.set(userId, ids.filter((id) => id !== app.id));
      return new Response(null, { status: 204 });
    });
    server.route('GET', '/apps/:appId', (context) => {
      const refused = signedIn(context);
      if (refused) return refused;
      const app = this.apps.get(context.params.appId ?? '');
      if (!app) return apiError(404, 'NOT_FOUND', 'No such app');
      return json({ id: app.id, name: app.name, bindings: app.bindings, runtime: app.runtime });
    });
    server.route('GET', '/projects/:projectId/parameter-tables', (context) => {
      const refused = signedIn(context);
      return refused ?? json(tablesOf(context.params.projectId ?? '', false));
    });
    server.route('GET', '/projects/:projectId/parameter-tables/drafts', (context) => {
      const refused = signedIn(context);
      if (refused) return refused;
      const projectId = context.params.projectId ?? '';
      if (this.hiddenDrafts.has(projectId)) return apiError(403, 'FORBIDDEN', 'Not allowed');
      const offset = Math.max(0, Number(context.url.searchParams.get('offset') ?? '0') || 0);
      return json(tablesOf(projectId, true).slice(offset, offset + DRAFTS_PAGE_SIZE));
    });
    // A later route wins: the fixed "pinned" path comes after the App-id pattern.
    server.route('GET', '/apps/pinned', (context) => {
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const ids = this.pinnedByUser.get(context.session.userId) ?? [];
      return json(ids.flatMap((id) => {
        const app = this.apps.get(id);
        return app ? [summary(app)] : [];
      }));
    });
  }
}
