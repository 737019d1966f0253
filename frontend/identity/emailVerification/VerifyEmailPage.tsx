import { RoutePlaceholder } from '../../platform';

export function VerifyEmailPage() {
  return <RoutePlaceholder name="VerifyEmailPage" />;
}
