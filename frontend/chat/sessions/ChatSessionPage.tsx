import { RoutePlaceholder } from '../../platform';

export function ChatSessionPage() {
  return <RoutePlaceholder name="ChatSessionPage" />;
}
