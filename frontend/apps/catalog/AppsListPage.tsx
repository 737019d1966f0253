import { RoutePlaceholder } from '../../platform/routing';

export function AppsListPage() {
  return <RoutePlaceholder name="AppsListPage" />;
}
