import { RoutePlaceholder } from '../../platform';

export function ModelSettingsPage() {
  return <RoutePlaceholder name="ModelSettingsPage" />;
}
