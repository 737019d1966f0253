// The fake server's automation inputs that can receive files, per project, answered in one of the
// three shapes the client reads (a list, {items} or {integrations}), with a failure switch.
import { apiError, json, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeAutomationTarget {
  automationId?: string;
  nodeId: string;
  label: string;
  event?: string;
}

export type FakeAutomationTargetsShape = 'list' | 'items' | 'integrations';

export class FakeAutomationIntegrations implements FakeServerArea {
  readonly targetsByProject = new Map<string, FakeAutomationTarget[]>();
  shape: FakeAutomationTargetsShape = 'list';
  /** Answer every request with 500. */
  failing = false;
  /** How many requests arrived. */
  requests = 0;

  install(server: FakeServer): void {
    server.route('GET', '/projects/:projectId/automation-integrations', (context) => {
      this.requests += 1;
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      if (this.failing) return apiError(500, 'INTERNAL', 'The automation inputs could not be listed');
      const targets = this.targetsByProject.get(context.params.projectId ?? '') ?? [];
      if (this.shape === 'items') return json({ items: targets });
      if (this.shape === 'integrations') return json({ integrations: targets });
      return json(targets);
    });
  }
}
