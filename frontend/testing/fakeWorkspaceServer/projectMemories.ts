// Each project's shared memory on the fake server: the entries (corrected and forgotten only while
// the version and content hash the client names are current, else 409), entries saved by members
// who manage the project, and the agent's proposals, confirmed into the memory or rejected while
// their version is current.
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type RouteContext } from './fakeServerKit';
import { contentHashOf } from './personalMemories';
import type { FakeProject, FakeProjects } from './projects';

type MemoryServer = FakeServer & { readonly projects: FakeProjects };

export interface FakeProjectMemory {
  id: string;
  projectId: string;
  content: string;
  kind: string;
  origin: string;
  confirmation: string;
  status: string;
  version: number;
  contentHash: string;
}

export interface FakeMemoryProposal {
  id: string;
  projectId: string;
  content: string;
  kind: string;
  version: number;
  status: 'pending' | 'confirmed' | 'rejected';
}

const MAX_CONTENT = 12000;

function publicMemory({ id, content, kind, origin, confirmation, status, version, contentHash }: FakeProjectMemory) {
  return { id, content, kind, origin, confirmation, status, version, contentHash };
}

export class FakeProjectMemories implements FakeServerArea {
  readonly memories: FakeProjectMemory[] = [];
  readonly proposals: FakeMemoryProposal[] = [];
  private nextNumber = 1;

  addMemory(projectId: string, fields: Partial<Omit<FakeProjectMemory, 'projectId'>> = {}): FakeProjectMemory {
    const content = fields.content ?? `Project memory ${String(this.nextNumber)}`;
    const memory: FakeProjectMemory = {
      id: `project-memory-${String(this.nextNumber++)}`,
      projectId,
      content,
      kind: 'decision',
      origin: 'manual',
      confirmation: 'explicit',
      status: 'active',
      version: 1,
      contentHash: contentHashOf(content),
      ...fields,
    };
    this.memories.push(memory);
    return memory;
  }

  addProposal(projectId: string, fields: Partial<Omit<FakeMemoryProposal, 'projectId'>> = {}): FakeMemoryProposal {
    const proposal: FakeMemoryProposal = {
      id: `memory-proposal-${String(this.nextNumber++)}`,
      projectId,
      content: `Proposed memory ${String(this.nextNumber)}`,
      kind: 'decision',
      version: 1,
      status: 'pending',
      ...fields,
    };
    this.proposals.push(proposal);
    return proposal;
  }

  activeOf(projectId: string): FakeProjectMemory[] {
    return this.memories.filter((memory) => memory.projectId === projectId && memory.status === 'active');
  }

  install(server: FakeServer): void {
    const world = server as MemoryServer;
    const projectOf = (context: RouteContext): FakeProject | Response => {
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const project = world.projects.projects.get(context.params.projectId ?? '');
      if (!project || project.organizationId !== context.session.activeOrganizationId) return apiError(404, 'PROJECT_NOT_FOUND', 'No such project');
      return project;
    };
    const manageable = (context: RouteContext): FakeProject | Response => {
      const project = projectOf(context);
      if (project instanceof Response) return project;
      return project.canManageAccess === false ? apiError(403, 'PROJECT_ADMIN_FORBIDDEN', 'Only the owner or an administrator can change memory') : project;
    };
    const contentOf = (body: Record<string, unknown> | null): string | Response => {
      const content = typeof body?.content === 'string' ? body.content.trim() : '';
      return content === '' || content.length > MAX_CONTENT ? apiError(400, 'INVALID_REQUEST', 'A memory needs a content of at most 12000 characters') : content;
    };
    const BASE = '/projects/:projectId/memories';

    server.route('GET', BASE, (context) => {
      const project = projectOf(context);
      return project instanceof Response ? project : json(this.activeOf(project.id).map(publicMemory));
    });

    server.route('POST', BASE, (context) => {
      const project = manageable(context);
      if (project instanceof Response) return project;
      const content = contentOf(readBody(context.body));
      if (content instanceof Response) return content;
      return json(publicMemory(this.addMemory(project.id, { content })), { status: 201 });
    });

    server.route('PATCH', `${BASE}/:id`, (context) => {
      const project = manageable(context);
      if (project instanceof Response) return project;
      const memory = this.activeOf(project.id).find((entry) => entry.id === context.params.id);
      if (!memory) return apiError(404, 'MEMORY_NOT_FOUND', 'No such memory');
      const body = readBody(context.body);
      const content = contentOf(body);
      if (content instanceof Response) return content;
      if (body?.expectedVersion !== memory.version) return apiError(409, 'MEMORY_CHANGED', 'The memory changed');
      Object.assign(memory, { content, version: memory.version + 1, contentHash: contentHashOf(content), confirmation: 'explicit' });
      return json(publicMemory(memory));
    });

    server.route('DELETE', `${BASE}/:id`, (context) => {
      const project = manageable(context);
      if (project instanceof Response) return project;
      const memory = this.activeOf(project.id).find((entry) => entry.id === context.params.id);
      if (!memory) return apiError(404, 'MEMORY_NOT_FOUND', 'No such memory');
      if (readBody(context.body)?.contentHash !== memory.contentHash) return apiError(409, 'MEMORY_CHANGED', 'The memory changed');
      memory.status = 'forgotten';
      return new Response(null, { status: 204 });
    });

    server.route('GET', '/projects/:projectId/memory-proposals', (context) => {
      const project = manageable(context);
      if (project instanceof Response) return project;
      return json(
        this.proposals
          .filter((proposal) => proposal.projectId === project.id)
          .map(({ id, content, version, status }) => ({ id, content, version, status })),
      );
    });

    for (const decision of ['confirm', 'reject'] as const) {
      server.route('POST', `/projects/:projectId/memory-proposals/:id/${decision}`, (context) => {
        const project = manageable(context);
        if (project instanceof Response) return project;
        const proposal = this.proposals.find((entry) => entry.projectId === project.id && entry.id === context.params.id && entry.status === 'pending');
        if (!proposal) return apiError(404, 'MEMORY_PROPOSAL_NOT_FOUND', 'No such proposal');
        if (readBody(context.body)?.expectedVersion !== proposal.version) return apiError(409, 'MEMORY_PROPOSAL_CHANGED', 'The proposal changed');
        proposal.status = decision === 'confirm' ? 'confirmed' : 'rejected';
        if (decision === 'confirm') this.addMemory(project.id, { content: proposal.content, kind: proposal.kind, origin: 'agent_proposal', confirmation: 'explicit' });
        return json({ ok: true });
      });
    }
  }
}
