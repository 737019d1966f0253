// The clone progress of the projects this page knows. Cloning is not built yet: the store stays
// empty, so no project has a clone status and the permission checks never lock.

/** What the permission checks read of a project's clone status. */
export interface CloneStatus {
  /** False while the new project is still being filled. */
  editable: boolean;
}

const projectCloneStates = new Map<string, CloneStatus>();

/** The stored clone status of the project, or null when it has none. */
export function useCloneStatus(projectId: string | null | undefined): CloneStatus | null {
  return projectId ? (projectCloneStates.get(projectId) ?? null) : null;
}
