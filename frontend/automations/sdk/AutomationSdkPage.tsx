import { RoutePlaceholder } from '../../platform/routing';

export function AutomationSdkPage() {
  return <RoutePlaceholder name="AutomationSdkPage" />;
}
