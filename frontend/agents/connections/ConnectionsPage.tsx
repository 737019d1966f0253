import { RoutePlaceholder } from '../../platform/routing';

export function ConnectionsPage() {
  return <RoutePlaceholder name="ConnectionsPage" />;
}
