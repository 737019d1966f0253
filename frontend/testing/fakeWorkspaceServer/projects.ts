// The fake server's projects: which organization owns each project, and the look-up of that owner
// that the signed-in area makes when a project of another organization is opened.
import { apiError, json, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeProject {
  id: string;
  name: string;
  organizationId: string;
}

export class FakeProjects implements FakeServerArea {
  /** Projects by id. */
  readonly projects = new Map<string, FakeProject>();

  /** Adds a project owned by the organization. */
  add(fields: Pick<FakeProject, 'id' | 'organizationId'> & Partial<FakeProject>): FakeProject {
    const project: FakeProject = { name: `Project ${fields.id}`, ...fields };
    this.projects.set(project.id, project);
    return project;
  }

  install(server: FakeServer): void {
    server.route('GET', '/me/organizations/for-project/:projectId', ({ session, params }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const project = this.projects.get(params.projectId ?? '');
      const organization = project ? server.organizations.get(project.organizationId) : undefined;
      return organization ? json({ id: organization.id, name: organization.name, slug: organization.slug }) : apiError(404, 'NOT_FOUND', 'No such project');
    });
  }
}
