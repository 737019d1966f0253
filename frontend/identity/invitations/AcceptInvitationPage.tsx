import { RoutePlaceholder } from '../../platform';

export function AcceptInvitationPage() {
  return <RoutePlaceholder name="AcceptInvitationPage" />;
}
