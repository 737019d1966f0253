import { RoutePlaceholder } from '../../platform/routing';

export function MarketplacePage() {
  return <RoutePlaceholder name="MarketplacePage" />;
}
