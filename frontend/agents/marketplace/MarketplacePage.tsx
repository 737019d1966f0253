import { RoutePlaceholder } from '../../platform';

export function MarketplacePage() {
  return <RoutePlaceholder name="MarketplacePage" />;
}
