import { RoutePlaceholder } from '../../platform';

export function SessionsListPage() {
  return <RoutePlaceholder name="SessionsListPage" />;
}
