import { RoutePlaceholder } from '../../platform';

export function OrganizationMembersPage() {
  return <RoutePlaceholder name="OrganizationMembersPage" />;
}
