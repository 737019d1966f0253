import { RoutePlaceholder } from '../../platform/routing';

export function SharedAppPage() {
  return <RoutePlaceholder name="SharedAppPage" />;
}
