import { RoutePlaceholder } from '../../platform';

export function MyConnectionsPage() {
  return <RoutePlaceholder name="MyConnectionsPage" />;
}
