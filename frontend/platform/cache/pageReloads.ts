// The page events after which a store that is no resource reads again: the window regaining
// focus, the network coming back, the window events that announce a change of its records, and an
// organization change (what it holds belongs to the previous organization). A resource names the
// same events in its `invalidatedBy`; a plain store, or a hook whose reload the kit cannot express,
// follows them here.
import { ORGANIZATION_CHANGED_EVENT, onWindowEvent, type WindowEventName } from '../events/windowEvents';

export interface PageReloads {
  /** The window regained focus. */
  focus?: () => void;
  /** The browser is back online. */
  online?: () => void;
  /** The page became visible again (another tab or a minimised window came back). */
  visible?: () => void;
  /** The window events that announce a change of the store's records. */
  events?: readonly WindowEventName[];
  /** Hears each of `events`. */
  changed?: (event: Event) => void;
  /** The organization changed. */
  organizationChanged?: (event: Event) => void;
}

/** Follows the page events of the reloads; answers the function that stops following them all. */
export function followPageReloads({ focus, online, visible, events = [], changed, organizationChanged }: PageReloads): () => void {
  const stops: (() => void)[] = [];
  if (organizationChanged) stops.push(onWindowEvent(ORGANIZATION_CHANGED_EVENT, organizationChanged));
  for (const [name, heard] of [['focus', focus], ['online', online]] as const) {
    if (!heard) continue;
    const listener = () => heard();
    window.addEventListener(name, listener);
    stops.push(() => window.removeEventListener(name, listener));
  }
  if (visible) {
    const listener = () => {
      if (document.visibilityState === 'visible') visible();
    };
    document.addEventListener('visibilitychange', listener);
    stops.push(() => document.removeEventListener('visibilitychange', listener));
  }
  if (changed) for (const name of events) stops.push(onWindowEvent(name, changed));
  return () => {
    for (const stop of stops.splice(0)) stop();
  };
}
