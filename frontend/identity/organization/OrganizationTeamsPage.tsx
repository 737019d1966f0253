import { RoutePlaceholder } from '../../platform';

export function OrganizationTeamsPage() {
  return <RoutePlaceholder name="OrganizationTeamsPage" />;
}
