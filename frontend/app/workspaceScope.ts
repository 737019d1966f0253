// What the signed-in providers derive from the current address, beside the frame's own path rules.
export { isInProject, projectIdFromPath, workspaceScopeFor } from '../workspace/contracts';

/** The scope of the annotation session: the workspace scope, narrowed to a thread when one is open. */
export function annotationScopeFor(workspaceScope: string, search: string): string {
  const thread = new URLSearchParams(search).get('thread');
  return thread !== null ? `${workspaceScope}:${thread}` : workspaceScope;
}

/** "<userId>:<activeOrganizationId>", each part empty when absent. */
export function signedInAreaKey(userId: string | null | undefined, activeOrganizationId: string | null | undefined): string {
  return `${userId ?? ''}:${activeOrganizationId ?? ''}`;
}
