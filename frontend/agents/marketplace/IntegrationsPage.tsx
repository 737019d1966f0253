import { RoutePlaceholder } from '../../platform';

export function IntegrationsPage() {
  return <RoutePlaceholder name="IntegrationsPage" />;
}
