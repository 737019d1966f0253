// The "@" menu's items: projects, Apps, automations, agents (where offered) and documents, with
// labels cut to 30 characters, the projects each belongs to, and the two filters (the query typed
// after "@" and the menu's own search, where "documents/" searches document paths).
import type { MentionItem } from './mentionMarkup';

export interface MentionProject {
  id: string;
  name: string;
}
export interface MentionAutomation {
  id: string;
  name: string;
  projectId: string;
}
/** An App, an agent or a document with the projects that list it (a document's name is its path). */
export interface SharedMentionResource {
  id: string;
  name: string;
  projectIds: string[];
}

export interface MentionCatalog {
  automations: MentionAutomation[];
  apps: SharedMentionResource[];
  agents: SharedMentionResource[];
  documents: SharedMentionResource[];
}

export const EMPTY_MENTION_CATALOG: MentionCatalog = { automations: [], apps: [], agents: [], documents: [] };

const LABEL_MAX = 30;
export const DOCUMENTS_PREFIX = 'documents/';

export function truncateMentionLabel(name: string): string {
  return name.length > LABEL_MAX ? `${name.slice(0, LABEL_MAX)}…` : name;
}

export function projectNamesLabel(projectIds: readonly string[], projects: readonly MentionProject[]): string {
  const names = projects.filter((project) => projectIds.includes(project.id)).map((project) => project.name);
  if (names.length > 0) return names.join(', ');
  return projectIds.length > 0 ? 'Project unavailable' : 'No project';
}

export interface ResourceMentionSources extends MentionCatalog {
  projects: readonly MentionProject[];
  showAgents?: boolean;
}

export function resourceMentionItems({ projects, automations, apps, agents, documents, showAgents = false }: ResourceMentionSources): MentionItem[] {
  const named = (type: string, id: string, name: string, description?: string): MentionItem => ({
    id,
    type,
    label: truncateMentionLabel(name),
    ...(description !== undefined ? { description } : {}),
    metadata: { fullLabel: name },
  });
  return [
    ...projects.map((project) => named('project', project.id, project.name)),
    ...apps.map((app) => named('app', app.id, app.name, projectNamesLabel(app.projectIds, projects))),
    ...automations.map((automation) => named('automation', automation.id, automation.name, projectNamesLabel([automation.projectId], projects))),
    ...(showAgents ? agents.map((agent) => named('agent', agent.id, agent.name, projectNamesLabel(agent.projectIds, projects))) : []),
    ...documents.map((document) => {
      const fileName = document.name.split('/').pop() ?? document.name;
      return {
        id: document.id,
        type: 'document',
        label: truncateMentionLabel(fileName),
        description: DOCUMENTS_PREFIX + document.name,
        metadata: { fullLabel: fileName, path: document.name, displayDescription: projectNamesLabel(document.projectIds, projects) },
      };
    }),
  ];
}

const metadataText = (item: MentionItem, key: string): string => {
  const value = item.metadata?.[key];
  return typeof value === 'string' ? value : '';
};

/** The items matching the typed query (id, label or description) and the search field's text. */
export function filterResourceMentions(items: readonly MentionItem[], typedQuery: string, search: string): MentionItem[] {
  const typed = typedQuery.toLowerCase();
  const field = search.trim().toLowerCase();
  return items.filter((item) => {
    if (typed !== '' && ![item.id, item.label, item.description ?? ''].some((text) => text.toLowerCase().includes(typed))) return false;
    if (field === '') return true;
    if (field.startsWith(DOCUMENTS_PREFIX)) return item.type === 'document' && metadataText(item, 'path').toLowerCase().startsWith(field.slice(DOCUMENTS_PREFIX.length));
    return [metadataText(item, 'path'), item.label, metadataText(item, 'fullLabel'), item.description ?? ''].some((text) => text.toLowerCase().includes(field));
  });
}

export const RESOURCE_GROUP_LABELS: Readonly<Record<string, string>> = {
  project: 'Projects',
  app: 'Apps',
  automation: 'Automations',
  agent: 'Agents',
  document: 'Documents',
};

/** Merges one project's list into resources by id, each with every project that listed it. */
export function mergeMentionResource(merged: Map<string, SharedMentionResource>, items: readonly { id: string; name: string }[], projectId: string | null): void {
  for (const item of items) {
    const known = merged.get(item.id);
    if (known === undefined) merged.set(item.id, { id: item.id, name: item.name, projectIds: projectId === null ? [] : [projectId] });
    else if (projectId !== null && !known.projectIds.includes(projectId)) known.projectIds.push(projectId);
  }
}
