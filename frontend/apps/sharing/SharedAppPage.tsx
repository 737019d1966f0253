import { RoutePlaceholder } from '../../platform';

export function SharedAppPage() {
  return <RoutePlaceholder name="SharedAppPage" />;
}
