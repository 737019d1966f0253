import { RoutePlaceholder } from '../../platform';

export function OrganizationRolesPage() {
  return <RoutePlaceholder name="OrganizationRolesPage" />;
}
