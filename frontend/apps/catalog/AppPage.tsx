import { RoutePlaceholder } from '../../platform';

export function AppPage() {
  return <RoutePlaceholder name="AppPage" />;
}
