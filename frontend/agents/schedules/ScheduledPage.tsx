import { RoutePlaceholder } from '../../platform/routing';

export function ScheduledPage() {
  return <RoutePlaceholder name="ScheduledPage" />;
}
