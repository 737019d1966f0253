// What the composer's menus read: the skills each user may invoke, the user's saved prompts, the
// prompts the organization shares (each with this user's preference), and the agents resolved for
// the organization and for each project. Each read has a failure switch.
import { apiError, json, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeInvocableSkill {
  id: string;
  name: string;
  description?: string;
  origin: 'quarlent' | 'user' | 'organization';
  argumentHint?: string;
}

export interface FakePrompt {
  id: string;
  name: string;
  description: string | null;
  body: string;
  visibility?: string;
  ownerName?: string;
  enabled?: boolean;
}

export interface FakeAgentArtifact {
  artifactId: string;
  name: string;
  kind: string;
}

export const SEEDED_INVOCABLE_SKILLS: readonly FakeInvocableSkill[] = [
  { id: 'system:skill-creator', name: 'skill-creator', description: 'Write a new skill with the agent', origin: 'quarlent' },
  { id: 'user:month-close', name: 'month-close', description: 'Close the month for one entity', origin: 'user', argumentHint: '<entity>' },
];

export class FakeComposerCatalogs implements FakeServerArea {
  skills: FakeInvocableSkill[] = [...SEEDED_INVOCABLE_SKILLS];
  userPrompts: FakePrompt[] = [];
  orgPrompts: FakePrompt[] = [];
  /** Agents by project id; the key "" holds the organization's own. */
  readonly agentArtifacts = new Map<string, FakeAgentArtifact[]>();
  /** Failure switches: the next reads answer 500 while set. */
  failing = { skills: false, userPrompts: false, orgPrompts: false, agentArtifacts: false };
  readonly reads = { skills: 0, userPrompts: 0, orgPrompts: 0, agentArtifacts: 0 };

  addAgentArtifact(projectId: string | null, artifact: FakeAgentArtifact): void {
    const key = projectId ?? '';
    this.agentArtifacts.set(key, [...(this.agentArtifacts.get(key) ?? []), artifact]);
  }

  install(server: FakeServer): void {
    const read = (kind: keyof FakeComposerCatalogs['failing'], answer: (url: URL) => unknown) =>
      server.route('GET', kindPath[kind], (context) => {
        if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
        this.reads[kind] += 1;
        if (this.failing[kind]) return apiError(500, 'INTERNAL_ERROR', 'The catalogue is unavailable');
        return json(answer(context.url));
      });
    read('skills', () => ({ skills: this.skills }));
    read('userPrompts', () => ({ prompts: this.userPrompts }));
    read('orgPrompts', () => ({ prompts: this.orgPrompts }));
    read('agentArtifacts', (url) => [{ artifacts: this.agentArtifacts.get(url.searchParams.get('projectId') ?? '') ?? [] }]);
  }
}

const kindPath: Record<keyof FakeComposerCatalogs['failing'], string> = {
  skills: '/skills/invocable',
  userPrompts: '/user-prompts',
  orgPrompts: '/org-prompts',
  agentArtifacts: '/agent-artifacts/resolved',
};
