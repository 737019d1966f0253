import { RoutePlaceholder } from '../../platform';

export function ScheduledItemPage() {
  return <RoutePlaceholder name="ScheduledItemPage" />;
}
