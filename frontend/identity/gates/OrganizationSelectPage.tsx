import { RoutePlaceholder } from '../../platform';

export function OrganizationSelectPage() {
  return <RoutePlaceholder name="OrganizationSelectPage" />;
}
