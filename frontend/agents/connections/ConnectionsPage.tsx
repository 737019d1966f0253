import { RoutePlaceholder } from '../../platform';

export function ConnectionsPage() {
  return <RoutePlaceholder name="ConnectionsPage" />;
}
