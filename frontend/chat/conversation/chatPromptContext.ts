// The prompt context of a chat's composer: the project's name and the automations a prompt's
// "reconciliation" variable offers, those of the chat's project or, for a chat without one, those
// of every project of the member. Each project's list is read under the key the workspace keeps it
// by, so a list already read costs nothing, and again when it changes; a list that cannot be read
// offers nothing.
import { useMemo } from 'react';
import { RESOURCE_STALE_TIME_MS, defineResource, loadCachedResource, pageEventFor, useResource } from '../../platform/cache';
import { AUTOMATIONS_CHANGED_EVENT } from '../../platform/events';
import { fetchProjectAutomations, projectAutomationsKey } from '../../automations/contracts';
import { promptContextForProject } from '../composer/promptContext';
import type { PromptContextSlot } from '../runtime/threadSlots';
import { useChatProjectChoices } from '../sessions/chatWorkspaceHosts';

interface ProjectAutomation {
  id: string;
  name: string;
  projectId: string;
}

function automationsOf(projectId: string): Promise<ProjectAutomation[]> {
  // Not aborted with the view: another view may be waiting for the same answer.
  return loadCachedResource(projectAutomationsKey(projectId), () => fetchProjectAutomations(projectId), { staleTimeMs: RESOURCE_STALE_TIME_MS }).then(
    (automations) => automations.map(({ id, name }) => ({ id, name, projectId })),
    () => [],
  );
}

const PROMPT_AUTOMATIONS = defineResource<readonly string[], ProjectAutomation[]>({
  key: (projectIds) => `prompt-automations:${JSON.stringify(projectIds)}`,
  load: async (projectIds) => (await Promise.all(projectIds.map(automationsOf))).flat(),
  revalidate: true,
  invalidatedBy: {
    events: [pageEventFor(AUTOMATIONS_CHANGED_EVENT, (projectIds: readonly string[], event) => projectIds.includes(event.detail.projectId))],
  },
});

const NO_AUTOMATIONS: readonly ProjectAutomation[] = Object.freeze([]);

/** The composer's prompt context for a chat of this project, or of none; no automations while they load. */
export function useChatPromptContext(project: { id: string; name?: string | undefined } | null): PromptContextSlot {
  const { projects } = useChatProjectChoices();
  const projectId = project?.id ?? null;
  const projectIds = useMemo(() => (projectId !== null ? [projectId] : (projects ?? []).map(({ id }) => id)), [projectId, projects]);
  const { state } = useResource(PROMPT_AUTOMATIONS, projectIds.length > 0 ? projectIds : null);
  const automations = state.status === 'ready' ? state.data : NO_AUTOMATIONS;
  const context = promptContextForProject({ projects: projects ?? [], projectId, automations });
  const projectName = project?.name ?? context.projectName;
  return { ...(projectName ? { projectName } : {}), automations: context.automations };
}
