// The "@" menu's catalogue for a list of projects: every project's automations, Apps, agents and
// first 100 documents, and the organization's own agents, read in parallel whenever the list
// changes. A failed read counts as empty; a new list or leaving aborts the reads. The catalogue of
// the same projects shows at once when the menu opens again, and is read anew.
import { defineResource, useResource } from '../../platform/cache';
import { fetchProjectApps } from '../../apps/contracts';
import { fetchProjectAutomations } from '../../automations/contracts';
import { fetchProjectDocuments } from '../../workspace/contracts';
import { fetchAgentArtifacts } from '../sources/agentArtifacts';
import { EMPTY_MENTION_CATALOG, mergeMentionResource, type MentionCatalog, type MentionProject, type SharedMentionResource } from './resourceMentions';

const DOCUMENTS_SHOWN = 100;

const orEmpty = <Item>(read: Promise<Item[]>): Promise<Item[]> => read.catch(() => []);

export async function loadMentionCatalog(projects: readonly MentionProject[], signal: AbortSignal): Promise<MentionCatalog> {
  const organizationAgents = orEmpty(fetchAgentArtifacts(null, signal));
  const perProject = projects.map((project) =>
    Promise.all([
      orEmpty(fetchProjectAutomations(project.id, signal)),
      orEmpty(fetchProjectApps(project.id, signal)),
      orEmpty(fetchAgentArtifacts(project.id, signal)),
      orEmpty(fetchProjectDocuments(project.id, { limit: DOCUMENTS_SHOWN }, signal).then((page) => page.items)),
    ]),
  );
  const [ownAgents, answers] = await Promise.all([organizationAgents, Promise.all(perProject)]);
  const apps = new Map<string, SharedMentionResource>();
  const agents = new Map<string, SharedMentionResource>();
  const documents = new Map<string, SharedMentionResource>();
  mergeMentionResource(agents, ownAgents.map((agent) => ({ id: agent.artifactId, name: agent.name })), null);
  const automations = answers.flatMap(([projectAutomations], index) =>
    projectAutomations.map((automation) => ({ id: automation.id, name: automation.name, projectId: projects[index]?.id ?? '' })),
  );
  answers.forEach(([, projectApps, projectAgents, projectDocuments], index) => {
    const projectId = projects[index]?.id ?? null;
    mergeMentionResource(apps, projectApps.filter((app) => app.status !== 'disabled'), projectId);
    mergeMentionResource(agents, projectAgents.map((agent) => ({ id: agent.artifactId, name: agent.name })), projectId);
    mergeMentionResource(documents, projectDocuments.map((document) => ({ id: document.id, name: document.path })), projectId);
  });
  return { automations, apps: [...apps.values()], agents: [...agents.values()], documents: [...documents.values()] };
}

const MENTION_CATALOG_RESOURCE = defineResource<readonly MentionProject[], MentionCatalog>({
  key: (projects) => `mention-catalog:${JSON.stringify(projects.map((project) => project.id))}`,
  load: (projects, signal) => loadMentionCatalog(projects, signal),
  revalidate: true,
});

export function useMentionCatalog(projects: readonly MentionProject[]): MentionCatalog {
  const { state } = useResource(MENTION_CATALOG_RESOURCE, projects);
  return state.status === 'ready' ? state.data : EMPTY_MENTION_CATALOG;
}
