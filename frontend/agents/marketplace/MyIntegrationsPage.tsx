import { RoutePlaceholder } from '../../platform';

export function MyIntegrationsPage() {
  return <RoutePlaceholder name="MyIntegrationsPage" />;
}
