// "projects-changed": the signed-in user's project list may have changed, so the project list
// loads again. Cloning, the agent's project tools and the project invalidation hooks announce it.
import { PROJECTS_CHANGED_EVENT, dispatchWindowEvent, onWindowEvent } from '../../platform/events';

/** Announces the change on the target (the window by default). */
export function notifyProjectsChanged(target: EventTarget = window): void {
  if (target === window) dispatchWindowEvent(PROJECTS_CHANGED_EVENT);
  else target.dispatchEvent(new Event(PROJECTS_CHANGED_EVENT));
}

/** Calls back on each announcement on the target; answers the function that stops listening. */
export function onProjectsChanged(target: EventTarget, callback: () => void): () => void {
  return onWindowEvent(PROJECTS_CHANGED_EVENT, () => callback(), { target });
}
