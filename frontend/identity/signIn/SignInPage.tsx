import { RoutePlaceholder } from '../../platform';

export function SignInPage() {
  return <RoutePlaceholder name="SignInPage" />;
}
