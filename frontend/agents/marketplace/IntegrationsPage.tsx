import { RoutePlaceholder } from '../../platform/routing';

export function IntegrationsPage() {
  return <RoutePlaceholder name="IntegrationsPage" />;
}
