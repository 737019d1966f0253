import { RoutePlaceholder } from '../../platform';

export function ScheduledPage() {
  return <RoutePlaceholder name="ScheduledPage" />;
}
