import { RoutePlaceholder } from '../../platform';

export function DesktopLoginPage() {
  return <RoutePlaceholder name="DesktopLoginPage" />;
}
