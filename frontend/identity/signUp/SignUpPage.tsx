import { RoutePlaceholder } from '../../platform';

export function SignUpPage() {
  return <RoutePlaceholder name="SignUpPage" />;
}
