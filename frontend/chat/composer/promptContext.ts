// The prompt context of a composer: the chat's project name and the automations a prompt's
// "reconciliation" variable offers. Kept apart from the "/" menu, which loads on demand, since the
// chat pages build it as they open.

export interface PromptContext {
  projectName: string | null;
  automations: { id: string; name: string }[];
}

export function promptContextForProject({
  projects,
  projectId,
  automations,
}: {
  projects: readonly { id: string; name: string }[];
  projectId?: string | null;
  automations: readonly { id: string; name: string; projectId?: string | null }[];
}): PromptContext {
  return {
    projectName: (projectId ? projects.find((project) => project.id === projectId)?.name : undefined) ?? null,
    automations: automations.filter((automation) => !projectId || automation.projectId === projectId).map(({ id, name }) => ({ id, name })),
  };
}
