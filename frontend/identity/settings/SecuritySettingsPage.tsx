import { RoutePlaceholder } from '../../platform';

export function SecuritySettingsPage() {
  return <RoutePlaceholder name="SecuritySettingsPage" />;
}
