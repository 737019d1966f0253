import { RoutePlaceholder } from '../../platform';

export function GeneralSettingsPage() {
  return <RoutePlaceholder name="GeneralSettingsPage" />;
}
