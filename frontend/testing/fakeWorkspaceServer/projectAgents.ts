// The fake server's agents of each project.
import { apiError, json, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeAgent {
  id: string;
  name: string;
}

export class FakeProjectAgents implements FakeServerArea {
  readonly agentsByProject = new Map<string, FakeAgent[]>();
  private nextNumber = 1;

  addAgent(projectId: string, fields: Partial<FakeAgent> = {}): FakeAgent {
    const number = this.nextNumber++;
    const agent: FakeAgent = { id: `agent-${String(number)}`, name: `Agent ${String(number)}`, ...fields };
    this.agentsByProject.set(projectId, [...(this.agentsByProject.get(projectId) ?? []), agent]);
    return agent;
  }

  install(server: FakeServer): void {
    server.route('GET', '/projects/:projectId/agents', (context) => {
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      return json(this.agentsByProject.get(context.params.projectId ?? '') ?? []);
    });
  }
}
