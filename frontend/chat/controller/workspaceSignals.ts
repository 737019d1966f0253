// Signals the run controller sends to parts of the workspace whose own modules do not offer them
// yet: each dispatches the window event its listeners follow. The skills refresh does nothing
// until the command menu keeps a store of invocable skills.

/** The signed-in user's project list may have changed. */
export function notifyProjectsChanged(): void {
  window.dispatchEvent(new Event('projects-changed'));
}

/** The organization's chat list may have changed. */
export function notifyChatsChanged(): void {
  window.dispatchEvent(new Event('chats-changed'));
}

/** The project's assets changed. */
export function notifyProjectAssetsChanged(projectId: string): void {
  window.dispatchEvent(new CustomEvent('qnt:project-assets-changed', { detail: { projectId } }));
}

/** The skills the user may invoke changed. */
export function refreshInvocableSkills(): void {
  // No store of invocable skills exists yet.
}
