import { RoutePlaceholder } from '../../platform/routing';

export function AppPage() {
  return <RoutePlaceholder name="AppPage" />;
}
