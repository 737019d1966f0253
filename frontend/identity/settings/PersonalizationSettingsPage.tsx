import { RoutePlaceholder } from '../../platform';

export function PersonalizationSettingsPage() {
  return <RoutePlaceholder name="PersonalizationSettingsPage" />;
}
