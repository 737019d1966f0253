import { RoutePlaceholder } from '../../platform';

export function ActivityLogPage() {
  return <RoutePlaceholder name="ActivityLogPage" />;
}
