// The fake server's automations of each project, listed with their summaries (lifecycle, version,
// compile errors, last run); the member's pinned automations (newest pin first, each with its
// project) and the change of a name or description.
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type RouteContext } from './fakeServerKit';

export interface FakeAutomation {
  id: string;
  name: string;
  description: string;
  lifecycle: string;
  enabled: boolean;
  nodeCount: number;
  /** The published version of an automation in production. */
  productionVersion?: number;
  /** How many compile errors an automation that needs attention has. */
  compileErrors?: number;
  lastRun?: { startedAt: string } | null;
}

export class FakeProjectAutomations implements FakeServerArea {
  readonly automationsByProject = new Map<string, FakeAutomation[]>();
  /** The pinned automations of each user as "<projectId>/<automationId>", newest pin first. */
  readonly pinnedByUser = new Map<string, string[]>();
  private nextNumber = 1;

  pin(userId: string, projectId: string, automationId: string): void {
    const key = `${projectId}/${automationId}`;
    this.pinnedByUser.set(userId, [key, ...(this.pinnedByUser.get(userId) ?? []).filter((entry) => entry !== key)]);
  }

  private find(projectId: string, automationId: string): FakeAutomation | undefined {
    return this.automationsByProject.get(projectId)?.find((automation) => automation.id === automationId);
  }

  addAutomation(projectId: string, fields: Partial<FakeAutomation> = {}): FakeAutomation {
    const number = this.nextNumber++;
    const automation: FakeAutomation = {
      id: `00000000-0000-4000-a000-${String(number).padStart(12, '0')}`,
      name: `Automation ${String(number)}`,
      description: '',
      lifecycle: 'production',
      enabled: true,
      nodeCount: 3,
      ...fields,
    };
    this.automationsByProject.set(projectId, [...(this.automationsByProject.get(projectId) ?? []), automation]);
    return automation;
  }

  install(server: FakeServer): void {
    server.route('GET', '/projects/:projectId/automations', (context) => {
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      return json(this.automationsByProject.get(context.params.projectId ?? '') ?? []);
    });
    server.route('GET', '/automations/pinned', (context) => {
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const keys = this.pinnedByUser.get(context.session.userId) ?? [];
      return json(keys.flatMap((key) => {
        const [projectId = '', automationId = ''] = key.split('/');
        const automation = this.find(projectId, automationId);
        return automation ? [{ ...automation, projectId }] : [];
      }));
    });
    const pinRoute = (pinned: boolean) => (context: RouteContext) => {
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const projectId = context.params.projectId ?? '';
      const automationId = context.params.automationId ?? '';
      if (!this.find(projectId, automationId)) return apiError(404, 'NOT_FOUND', 'No such automation');
      const userId = context.session.userId;
      if (pinned) this.pin(userId, projectId, automationId);
      else this.pinnedByUser.set(userId, (this.pinnedByUser.get(userId) ?? []).filter((key) => key !== `${projectId}/${automationId}`));
      return new Response(null, { status: 204 });
    };
    server.route('PUT', '/projects/:projectId/automations/:automationId/pin', pinRoute(true));
    server.route('DELETE', '/projects/:projectId/automations/:automationId/pin', pinRoute(false));
    server.route('PATCH', '/projects/:projectId/automations/:automationId', (context) => {
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const automation = this.find(context.params.projectId ?? '', context.params.automationId ?? '');
      if (!automation) return apiError(404, 'NOT_FOUND', 'No such automation');
      const body = readBody(context.body) ?? {};
      if (typeof body.name !== 'string' || body.name.trim() === '') return apiError(400, 'INVALID_NAME', 'The name cannot be empty.');
      automation.name = body.name.trim();
      if (typeof body.description === 'string') automation.description = body.description;
      return json({ ...automation, projectId: context.params.projectId });
    });
  }
}
