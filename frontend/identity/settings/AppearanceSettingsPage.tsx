import { RoutePlaceholder } from '../../platform';

export function AppearanceSettingsPage() {
  return <RoutePlaceholder name="AppearanceSettingsPage" />;
}
