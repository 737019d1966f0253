import { RoutePlaceholder } from '../../platform/routing';

export function MyConnectionsPage() {
  return <RoutePlaceholder name="MyConnectionsPage" />;
}
