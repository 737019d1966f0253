import { RoutePlaceholder } from '../../platform';

export function NotificationSettingsPage() {
  return <RoutePlaceholder name="NotificationSettingsPage" />;
}
