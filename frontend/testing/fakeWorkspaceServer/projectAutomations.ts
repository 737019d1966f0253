// The fake server's automations of each project, listed with their summaries.
import { apiError, json, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeAutomation {
  id: string;
  name: string;
  description: string;
  lifecycle: string;
  enabled: boolean;
  nodeCount: number;
}

export class FakeProjectAutomations implements FakeServerArea {
  readonly automationsByProject = new Map<string, FakeAutomation[]>();
  private nextNumber = 1;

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
  }
}
