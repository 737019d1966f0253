import type { ComponentPropsWithRef, MouseEvent } from 'react';
import { Link, useLocation } from 'react-router';
import { routePath } from '../../platform';
import { parseWorkspaceLocation } from '../surfaces/workspaceLocation';
import { sessionCollectionMemory, type SidebarCollection } from './currentNavigation';

export interface SessionLinkProps extends Omit<ComponentPropsWithRef<typeof Link>, 'to'> {
  sessionId: string;
  collection: SidebarCollection;
}

/** True for a click that the browser handles itself: another button, a modifier or another target. */
export function isPlainLinkClick(event: MouseEvent<HTMLAnchorElement>, target: string | undefined): boolean {
  return (
    event.defaultPrevented ||
    event.button !== 0 ||
    event.metaKey ||
    event.ctrlKey ||
    event.shiftKey ||
    event.altKey ||
    (target !== undefined && target !== '_self')
  );
}

/** A link to a session that remembers from which sidebar collection the member chose it. */
export function SessionLink({ sessionId, collection, onClick, target, ...props }: SessionLinkProps) {
  const location = useLocation();
  const handleClick = (event: MouseEvent<HTMLAnchorElement>) => {
    onClick?.(event);
    if (isPlainLinkClick(event, target)) return;
    const current = parseWorkspaceLocation(location);
    if (current.kind === 'session' && current.sessionId === sessionId) event.preventDefault();
    sessionCollectionMemory.remember({ sessionId, collection });
  };
  return <Link to={routePath('chat', { chatId: sessionId })} target={target} onClick={handleClick} {...props} />;
}
