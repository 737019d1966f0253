// The chat's page loads on demand. The new chat page preloads it, so the chat its first message
// creates shows at once; opened directly, the route shows the chat's loading skeleton until the
// page's code is in.
import { useParams } from 'react-router';
import { onDemandModule } from '../../platform/routing';
import { SessionWorkspaceLoadingShell } from './SessionWorkspaceLoadingShell';

export const chatSessionPage = onDemandModule(() => import('./ChatSessionPage'));

function ChatSessionPageLoading() {
  const { chatId = '' } = useParams();
  return <SessionWorkspaceLoadingShell chatId={chatId} />;
}

export const ChatSessionPageOnDemand = chatSessionPage.view(
  (module) => module.ChatSessionPage,
  () => <ChatSessionPageLoading />,
);
