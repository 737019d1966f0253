// The fake server's Apps and parameter tables of each project: the Apps list, one App's detail with
// its project bindings, the published tables and the drafts in pages of 200 (403 for a project
// whose drafts the test hides).
import { apiError, json, type FakeServer, type FakeServerArea, type RouteContext } from './fakeServerKit';

export interface FakeApp {
  id: string;
  /** The declaration id; empty for an App that has none. */
  appId: string;
  name: string;
  createdBy: string;
  status: string;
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
  private nextNumber = 1;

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
    const table: FakeParameterTable = { id: `table-${String(number)}`, projectId, name: `Table ${String(number)}`, slug: `table-${String(number)}`, draft: false, ...fields };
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
      return json(apps.map(({ id, appId, name, createdBy, status }) => ({ id, appId: appId === '' ? null : appId, name, createdBy, status })));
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
  }
}
