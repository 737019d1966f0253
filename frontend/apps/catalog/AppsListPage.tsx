import { RoutePlaceholder } from '../../platform';

export function AppsListPage() {
  return <RoutePlaceholder name="AppsListPage" />;
}
