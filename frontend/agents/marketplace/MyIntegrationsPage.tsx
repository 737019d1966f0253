import { RoutePlaceholder } from '../../platform/routing';

export function MyIntegrationsPage() {
  return <RoutePlaceholder name="MyIntegrationsPage" />;
}
