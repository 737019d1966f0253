import { RoutePlaceholder } from '../../platform/routing';

export function ScheduledItemPage() {
  return <RoutePlaceholder name="ScheduledItemPage" />;
}
