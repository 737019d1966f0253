import { ChatPartsContext, ChatWorkspaceHostsContext } from '../chat';
import { SessionGate, useAuthSession } from '../identity';
import { SurfacePoolProvider } from '../platform';
import { ResourceSwitch } from '../workspace';
import { CHAT_PARTS } from './chatParts';
import { CHAT_WORKSPACE_HOSTS } from './chatWorkspaceHosts';
import { ProjectOrganizationFollower } from './ProjectOrganizationFollower';
import { WorkspaceProviders } from './WorkspaceProviders';
import { signedInAreaKey } from './workspaceScope';

/**
 * The element of the signed-in pages. Everything below the surface pool is built anew when the
 * signed-in user or the active organization changes, so no surface or page outlives the account
 * it was opened under.
 */
export function SignedInArea() {
  const { data } = useAuthSession();
  const areaKey = signedInAreaKey(data?.user.id, data?.session.activeOrganizationId);
  return (
    <SessionGate>
      <WorkspaceProviders>
        <ProjectOrganizationFollower>
          <SurfacePoolProvider key={areaKey}>
            <ChatWorkspaceHostsContext.Provider value={CHAT_WORKSPACE_HOSTS}>
              <ChatPartsContext.Provider value={CHAT_PARTS}>
                <ResourceSwitch />
              </ChatPartsContext.Provider>
            </ChatWorkspaceHostsContext.Provider>
          </SurfacePoolProvider>
        </ProjectOrganizationFollower>
      </WorkspaceProviders>
    </SessionGate>
  );
}
