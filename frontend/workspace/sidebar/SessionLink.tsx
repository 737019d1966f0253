import type { MouseEvent } from 'react';
import type { Location } from 'react-router';
import { routePath } from '../../platform/routing';
import { parseWorkspaceLocation } from '../surfaces/workspaceLocation';
import { sessionCollectionMemory, type SidebarCollection } from './currentNavigation';
import { RowLink, type RowLinkProps } from './RowLink';

export interface SessionLinkProps extends Omit<RowLinkProps, 'to' | 'onNavigate'> {
  sessionId: string;
  collection: SidebarCollection;
}

/** A link to a session that remembers from which sidebar collection the member chose it. */
export function SessionLink({ sessionId, collection, ...props }: SessionLinkProps) {
  const onNavigate = (event: MouseEvent<HTMLAnchorElement>, here: Location) => {
    const current = parseWorkspaceLocation(here);
    if (current.kind === 'session' && current.sessionId === sessionId) event.preventDefault();
    sessionCollectionMemory.remember({ sessionId, collection });
  };
  return <RowLink to={routePath('chat', { chatId: sessionId })} onNavigate={onNavigate} {...props} />;
}
