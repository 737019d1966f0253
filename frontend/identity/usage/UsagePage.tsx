import { RoutePlaceholder } from '../../platform';

export function UsagePage() {
  return <RoutePlaceholder name="UsagePage" />;
}
