import { useActiveOrganization } from './authStores';

/** True exactly when the active organization has its custom project roles switched on. */
export function useCustomRolesEnabled(): boolean {
  const { data: organization } = useActiveOrganization();
  return organization?.customRolesEnabled === true;
}
