// Where the sidebar puts the focus when the row that held it goes away.

/** The element id of the Projects section's "Go to Projects" link. */
export const GO_TO_PROJECTS_ID = 'sidebar-projects-go';

/** Moves the focus to "Go to Projects" (after a pinned project left the Pinned list from its own menu). */
export function focusGoToProjects(): void {
  document.getElementById(GO_TO_PROJECTS_ID)?.focus({ preventScroll: true });
}
