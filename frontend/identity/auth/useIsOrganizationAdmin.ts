import { useActiveOrganization, useAuthSession } from './authStores';
import { isAdminRole } from './organizationRoles';

/** True when the signed-in user's membership of the active organization makes an administrator. */
export function useIsOrganizationAdmin(): boolean {
  const { data: session } = useAuthSession();
  const { data: organization } = useActiveOrganization();
  const userId = session?.user.id;
  if (!userId || !organization) return false;
  const member = organization.members.find((candidate) => candidate.userId === userId);
  return member ? isAdminRole(member.role) : false;
}
