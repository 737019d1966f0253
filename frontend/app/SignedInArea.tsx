import { SessionGate, useAuthSession } from '../identity';
import { SurfacePoolProvider } from '../platform/routing';
import { ResourceWorkspaceSwitch } from '../workspace';
import { ProjectOrganizationFollower } from './ProjectOrganizationFollower';
import { SubsystemSlots } from './subsystemSlots';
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
      {/* The slots hold the sidebar too (pinned Apps and automations), so they enclose the frame. */}
      <SubsystemSlots>
        <WorkspaceProviders>
          <ProjectOrganizationFollower>
            <SurfacePoolProvider key={areaKey}>
              <ResourceWorkspaceSwitch />
            </SurfacePoolProvider>
          </ProjectOrganizationFollower>
        </WorkspaceProviders>
      </SubsystemSlots>
    </SessionGate>
  );
}
