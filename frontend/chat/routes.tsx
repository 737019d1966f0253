// The chat pages. The new chat is where "/" leads, so it comes with the start bundle; the others
// load on demand.
import { LegacyRedirect, ROUTE_PATHS, onDemand, type RouteRow } from '../platform/routing';
import { NewChatPage } from './conversation/NewChatPage';
import { ChatSessionPageOnDemand } from './sessions/chatSessionPageOnDemand';

export const CHAT_ROUTES: readonly RouteRow[] = [
  { path: ROUTE_PATHS.sharedArtifact, access: 'open', element: onDemand(() => import('./conversation/SharedArtifactPage'), (m) => m.SharedArtifactPage) },
  { path: ROUTE_PATHS.legacyNewChat, access: 'open', element: <LegacyRedirect to={ROUTE_PATHS.newChat} /> },
  { path: ROUTE_PATHS.newChat, access: 'signed-in', element: <NewChatPage /> },
  { path: ROUTE_PATHS.chat, access: 'signed-in', element: <ChatSessionPageOnDemand /> },
  { path: ROUTE_PATHS.sessions, access: 'signed-in', element: onDemand(() => import('./sessions/SessionsPage'), (m) => m.SessionsPage) },
];
