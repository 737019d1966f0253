import { RoutePlaceholder } from '../../platform';

export function NewChatPage() {
  return <RoutePlaceholder name="NewChatPage" />;
}
