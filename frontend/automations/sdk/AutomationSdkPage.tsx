import { RoutePlaceholder } from '../../platform';

export function AutomationSdkPage() {
  return <RoutePlaceholder name="AutomationSdkPage" />;
}
