// Who may use an organization administration page: "loading" while the session or the active
// organization is still read, then "admin" for an admin or the owner, else "denied".
import { useActiveOrganization, useAuthSession, type Organization } from '../auth/authStores';
import { isAdminRole } from '../auth/organizationRoles';

export type AdminAccess = { status: 'loading' } | { status: 'denied' } | { status: 'admin'; organization: Organization };

export function useAdminAccess(): AdminAccess {
  const session = useAuthSession();
  const organization = useActiveOrganization();
  if ((session.isPending && session.data === null) || (organization.isPending && organization.data === null)) return { status: 'loading' };
  const userId = session.data?.user.id;
  const member = organization.data?.members.find((candidate) => candidate.userId === userId);
  if (organization.data === null || member === undefined || !isAdminRole(member.role)) return { status: 'denied' };
  return { status: 'admin', organization: organization.data };
}
