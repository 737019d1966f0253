import { RoutePlaceholder } from '../../platform';

export function OrganizationSettingsPage() {
  return <RoutePlaceholder name="OrganizationSettingsPage" />;
}
